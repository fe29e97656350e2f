// The Colors rows and the Browse scale-chords row: the Browse scale's chords coloured by a setting.
#include "State/CreateArrangementManager.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Project.h"
#include "State/StateHost.h"
#include "State/Utils.h"

#include <array>

namespace Tonvia::State
{
namespace
{
// How an extension choice builds its row: the chord size asked of the scale, and whether the
// chords are then swapped for suspended ones.
struct ExtensionRecipe
{
    // From SixthsAndSevenths on, the group fetched with this size is only tested for being empty;
    // the chords themselves come from a voicing set.
    int notesPerChord;
    bool suspended;
};

// Indexed by the numeric value of ExtensionSubcategory, so the order here must follow that enum.
// Value 1 gives four-note chords, and value 5 gives triads that are then suspended.
constexpr std::array<ExtensionRecipe, 9> extensionRecipes { { { 3, false },
                                                              { 4, false },
                                                              { 5, false },
                                                              { 6, false },
                                                              { 7, false },
                                                              { 3, true },
                                                              { 3, false },
                                                              { 4, false },
                                                              { 5, false } } };

// The suspended chord on the chord's root that stays in the key: sus2, else sus4, else the chord itself
// (a plain sus2 on every degree would put E sus2 and B sus2 into C major).
CreateArrangementManager::ChordPtr suspendedInScale (const CreateArrangementManager::ChordPtr& chord, const MusicTheory::Scale& scale)
{
    const auto& catalogue = MusicTheory::ChordsData::get();

    // The order sets the preference. In C major, E sus2 needs F sharp and fails, so E sus4 (E A B)
    // is taken. On B, sus2 and sus4 both need F sharp, so B keeps its own chord.
    for (const auto* type : { "sus2", "sus4" })
    {
        auto suspended = catalogue.getChordFromName (chord->getRoot()->getName(), type);

        // A name the catalogue can't resolve comes back null and is passed over like a chord
        // outside the key.
        if (suspended != nullptr && scale.containsChord (suspended))
            return suspended;
    }

    return chord;
}

// The inverted sets hold the scale's own chords, one per degree in degree order: each is named as the
// chord of its degree when it holds that chord's notes, though its bass would suggest another.
std::vector<CreateArrangementManager::ChordPtr> namedByDegree (std::vector<CreateArrangementManager::ChordPtr> chords,
                                                               const MusicTheory::Scale& scale)
{
    const auto& degreeNotes = scale.getNotes();

    // Position in the list stands for the degree, so the loop stops at the shorter of the two
    // lists and any chords beyond the scale's notes keep their names.
    for (size_t degree = 0; degree < chords.size() && degree < degreeNotes.size(); ++degree)
    {
        auto& chord = chords[degree];
        // The degree's chord is built with as many notes as the voiced one, so a triad is compared
        // with a triad and a seventh with a seventh.
        const auto size = static_cast<int> (chord->getNotes().size());
        const auto own = scale.getChordForNNotes (degreeNotes[degree], size, chord->getOctave());

        // E G C in first place in C major is read against the C triad, not as a chord on E. When
        // there is no such chord or the reading fails, the entry stays as it was. A match replaces
        // the pointer with a new chord and leaves the old object unaltered.
        if (const auto named = own != nullptr ? MusicTheory::ChordsData::get().readChordOnMidiNotes (*own, chord->getMidiNotes()) : nullptr)
            chord = std::make_shared<MusicTheory::Chord> (named);
    }

    return chords;
}

// The mode of that name on the scale's root, as its own scale.
CreateArrangementManager::ScalePtr modeOnRoot (const MusicTheory::Scale& scale, const char* modeName)
{
    // The lookup key is the root's name, a space and the mode's name: a scale on A with "Dorian
    // mode" asks for "A Dorian mode".
    return MusicTheory::ScalesData::get().getScaleFromName (scale.getNote()->getName() + " " + modeName);
}
} // namespace

bool CreateArrangementManager::isScaleChordsArrangement (unsigned int arrangementUid) const
{
    const auto scaleChords = host.getScaleChordSetArrangement();
    // With no scale-chords arrangement the answer is false, so callers go on to treat the uid as
    // that of a Colors row.
    return scaleChords != nullptr && scaleChords->getUid() == arrangementUid;
}

int CreateArrangementManager::getRowOctave (unsigned int arrangementUid) const
{
    // The octave has two homes: the Browse state for the scale-chords row, and a per-row value for
    // the Colors rows. setColorsOctaveForUid writes to the same two.
    return isScaleChordsArrangement (arrangementUid) ? host.getBrowseState().getMainScaleOctave()
                                                     : create.getColorsOctave (getColorsIndexFromArrangementUid (arrangementUid));
}

int CreateArrangementManager::getColorsIndexFromArrangementUid (unsigned int arrangementUid) const
{
    // The rows are held weakly, so one that no longer exists fails to lock and is skipped. The
    // index found is also the row number under which createModel keeps settings and octave.
    for (size_t index = 0; index < arrangements.colors.size(); ++index)
        if (const auto row = arrangements.colors[index].lock(); row != nullptr && row->getUid() == arrangementUid)
            return static_cast<int> (index);

    return -1;
}

// The last step of the setColors methods for the five categories: it replaces the row's whole
// content. An empty chord list therefore leaves the row empty, so a caller that wants to keep the
// old clips must return before calling this.
void CreateArrangementManager::writeColourRow (unsigned int arrangementUid, const std::vector<ChordPtr>& chords, const ScalePtr& scale) const
{
    const ArrangementRef row = host.getProject().getArrangement (arrangementUid);
    // Counts rewrites, including those with no chords.
    ++colourRowWrites;
    clearClips (row);

    // A chord's place in the list becomes its clip's place in the row.
    for (size_t index = 0; index < chords.size(); ++index)
        createAndAttachClip (row, chords[index], scale, static_cast<int> (index), batchEnd);
}

std::vector<CreateArrangementManager::ChordPtr> CreateArrangementManager::getVoicingSetChords (const ColourSettings::Subcategory& subcategory,
                                                                                               int octave, bool& found) const
{
    // The found flag separates a subcategory that has no voicing set, whether absent from the map
    // or mapped to a negative index, from a set that yields no chords. Callers keep the row as it
    // is in the first case.
    const auto entry = ColourSettings::voicingIndexMap.find (subcategory);
    found = entry != ColourSettings::voicingIndexMap.end() && entry->second >= 0;
    return found ? Utils::getVoicingChords (host.getTonviaData(), getBrowseScale(), entry->second, octave).first : std::vector<ChordPtr>();
}

// Stores the setting first, then recolours the row from it. The order matters because the setting
// is kept even when it is invalid or its category is None, and in both cases the existing clips
// stay.
void CreateArrangementManager::applyColourSettings (unsigned int arrangementUid, const ColourSettings& settings)
{
    if (isScaleChordsArrangement (arrangementUid))
    {
        host.getBrowseState().setMainScaleColourSettings (settings);
    }
    else
    {
        const auto row = getColorsIndexFromArrangementUid (arrangementUid);

        // A uid that belongs to neither kind of row stores nothing and writes nothing.
        if (row < 0)
            return;

        createModel.setColourSettings (row, settings);
    }

    // A restored setting may pair a category with another's subcategory: it colours nothing.
    if (! settings.isValid())
        return;

    // Each std::get throws if the variant holds another category's subcategory, so this switch
    // relies on the validity check above it.
    switch (settings.category)
    {
        case ColourCategory::Extension: setColorsExtension (arrangementUid, std::get<ExtensionSubcategory> (settings.subcategory)); break;
        case ColourCategory::Voicing: setColorsVoicing (arrangementUid, std::get<VoicingSubcategory> (settings.subcategory)); break;
        case ColourCategory::Variation: setColorsVariation (arrangementUid, std::get<VariationSubcategory> (settings.subcategory)); break;
        case ColourCategory::Substitution: setColorsSubstitution (arrangementUid, std::get<SubstitutionSubcategory> (settings.subcategory)); break;
        case ColourCategory::Inversion: setColorsInversion (arrangementUid, std::get<InversionSubcategory> (settings.subcategory)); break;
        case ColourCategory::None: break;
    }
}

void CreateArrangementManager::setColorsExtension (unsigned int arrangementUid, ExtensionSubcategory subcategory)
{
    const auto scale = getBrowseScale();
    // A negative value would wrap to a huge index here, so the single upper bound test below
    // covers both ends of the table.
    const auto recipeIndex = static_cast<size_t> (subcategory);

    if (scale == nullptr || recipeIndex >= extensionRecipes.size() || host.getProject().getArrangement (arrangementUid) == nullptr)
        return;

    const auto recipe = extensionRecipes[recipeIndex];
    const auto octave = getRowOctave (arrangementUid);
    const auto groups = Utils::fetchChordsGroupFromMusicData (scale, recipe.notesPerChord);

    // Guards the front() call below. It also applies to subcategories that take their chords from
    // a voicing set, so an empty result stops those too.
    if (groups.empty())
        return;

    auto chords = groups.front();

    // The comparison relies on enum order: SixthsAndSevenths and whatever follows it must be
    // backed by a voicing set, and what precedes it by the scale's own groups.
    if (subcategory >= ExtensionSubcategory::SixthsAndSevenths)
    {
        auto found = false;
        chords = getVoicingSetChords (subcategory, octave, found);

        if (! found)
            return;
    }

    // Unlike the inversion and substitution paths, an empty result here keeps the row's present
    // clips.
    if (chords.empty())
        return;

    for (auto& chord : chords)
    {
        chord->setOctave (octave);

        if (recipe.suspended)
            chord = suspendedInScale (chord, *scale);
    }

    writeColourRow (arrangementUid, chords);
}

void CreateArrangementManager::setColorsInversion (unsigned int arrangementUid, InversionSubcategory subcategory)
{
    const auto scale = getBrowseScale();

    if (scale == nullptr)
        return;

    const auto octave = getRowOctave (arrangementUid);
    auto chords = Utils::getInversionChords (scale, subcategory, octave);

    // From SeventhsInverted on, the chords computed above are discarded for those of a voicing
    // set, so this too depends on the order of the enum.
    if (subcategory >= InversionSubcategory::SeventhsInverted)
    {
        auto found = false;
        // When no set is found the list passed on is empty and namedByDegree has nothing to do,
        // which is why the flag can be tested afterwards.
        chords = namedByDegree (getVoicingSetChords (subcategory, octave, found), *scale);

        if (! found)
            return;
    }

    writeColourRow (arrangementUid, chords);
}

void CreateArrangementManager::setColorsVariation (unsigned int arrangementUid, VariationSubcategory degree)
{
    // Without a Browse scale the row is left untouched.
    if (const auto scale = getBrowseScale())
        writeColourRow (arrangementUid, Utils::getVariationChords (scale, degree, getRowOctave (arrangementUid)));
}

void CreateArrangementManager::setColorsSubstitution (unsigned int arrangementUid, SubstitutionSubcategory subcategory)
{
    const auto scale = getBrowseScale();

    if (scale == nullptr)
        return;

    const auto octave = getRowOctave (arrangementUid);
    // The named mode on the Browse root: mode groups counted from the current mode would make "SUB:
    // Dorian" Locrian on a minor scale.
    ScalePtr mode;
    // The mode is captured by reference so that it outlives the call: the modal cases leave it set
    // for the write at the end, while Parallel, NegativeHarmony, Dominant and Subdominant leave it
    // null.
    const auto modal = [&scale, &mode, octave] (const char* modeName)
    {
        mode = modeOnRoot (*scale, modeName);
        return Utils::getModalChords (mode, octave, 0);
    };
    std::vector<ChordPtr> chords;

    switch (subcategory)
    {
        case SubstitutionSubcategory::Parallel: chords = Utils::getParallelChords (scale, octave); break;
        case SubstitutionSubcategory::NegativeHarmony: chords = Utils::getNegativeHarmonyChords (scale, octave); break;
        case SubstitutionSubcategory::Dominant: chords = Utils::getDominantChords (scale, octave); break;
        case SubstitutionSubcategory::Subdominant: chords = Utils::getSubdominantChords (scale, octave); break;
        case SubstitutionSubcategory::Dorian: chords = modal ("Dorian mode"); break;
        case SubstitutionSubcategory::Phrygian: chords = modal ("Phrygian mode"); break;
        case SubstitutionSubcategory::Lydian: chords = modal ("Lydian mode"); break;
        case SubstitutionSubcategory::Mixolydian: chords = modal ("Mixolydian mode"); break;
        case SubstitutionSubcategory::Locrian: chords = modal ("Locrian mode"); break;
    }

    // A mode's chords are borrowed from it and spelled as it spells them.
    writeColourRow (arrangementUid, chords, mode);
}

void CreateArrangementManager::setColorsVoicing (unsigned int arrangementUid, VoicingSubcategory subcategory)
{
    auto found = false;
    const auto chords = getVoicingSetChords (subcategory, getRowOctave (arrangementUid), found);

    // A subcategory without a voicing set keeps the row's clips.
    if (found)
        writeColourRow (arrangementUid, chords);
}

// Moves the chords already in the row instead of rebuilding it from its colour setting, so chords
// edited since then are kept.
void CreateArrangementManager::setColorsOctaveForUid (unsigned int arrangementUid, int octave)
{
    const auto arrangement = host.getProject().getArrangement (arrangementUid);

    if (arrangement == nullptr)
        return;

    // Clamped before use, so the clips and the stored octave get the same value.
    octave = clampOctave (octave);

    forEachNoteSequence (*arrangement,
                         [octave] (Sequencer::NoteSequence& sequence)
                         {
                             const auto transformed = sequence.getTransformedChord();
                             const auto internal = transformed != nullptr ? transformed->getInternalChord (true) : nullptr;

                             // A sequence without a readable chord is skipped and the rest still
                             // move.
                             if (internal == nullptr)
                                 return;

                             // The octave is set on a copy, so other holders of the original chord
                             // don't see it move.
                             auto moved = std::make_shared<MusicTheory::Chord> (*internal);
                             moved->setOctave (octave);
                             sequence.setChord (moved, batchEnd);
                         });

    // Storing the octave lets the next recolouring, which reads it through getRowOctave, land
    // where the clips are now.
    if (isScaleChordsArrangement (arrangementUid))
        host.getBrowseState().setMainScaleOctave (octave);
    else if (const auto row = getColorsIndexFromArrangementUid (arrangementUid); row >= 0)
        createModel.setColorsOctave (row, octave);
}
} // namespace Tonvia::State
