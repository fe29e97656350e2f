// The handlers of the circle-of-fifths, modulation, modal, mediant, neo-Riemannian and Explore rows.
#include "State/CreateArrangementManager.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Track.h"
#include "State/StateHost.h"
#include "State/Utils.h"

#include <algorithm>

namespace Tonvia::State
{
namespace
{
// The chords of a set repeat in order until this many slots are filled: a set of 5 gives three
// full rounds and then its first chord again in slot 15.
constexpr int exploreRowLength = 16;
// Used for both pathway rows and for the destination chords row.
constexpr int pathwayOctave = -1;
// Shared by the pre-dominant and the dominant row, in spite of its name.
constexpr int secondaryDominantOctave = -2;

// The chord a sequence's notes sound, voiced on those notes: the recognised chord is the catalogue's,
// which carries no notes of its own. Null without a chord or notes.
CreateArrangementManager::ChordPtr soundingChordOf (const Sequencer::NoteSequence& sequence)
{
    const auto chord = sequence.getChord();
    const auto internal = chord != nullptr ? chord->getInternalChord (false) : nullptr;
    std::vector<int> notes;

    for (const auto& note : sequence.getModelNotes())
        notes.push_back (note->noteKey);

    // The notes must not be empty here, because front() is read below to find the octave.
    if (internal == nullptr || internal->getRoot() == nullptr || notes.empty())
        return nullptr;

    // Sorting puts the lowest note in front, and the octave comes from it: note 60 gives 156 / 12
    // - 10 = 3. Adding 96 before the division keeps the dividend positive, so notes below 24 round
    // down too: note 23 gives 119 / 12 - 10 = -1, where (23 - 24) / 12 would truncate to 0.
    std::sort (notes.begin(), notes.end());
    // Works on a copy, so that setting the octave and the notes leaves the recognised chord
    // untouched.
    auto voiced = std::make_shared<MusicTheory::Chord> (*internal);
    // The octave whose C lies at or below the lowest note (octave o starts at MIDI note 24 + 12 o).
    voiced->setOctave ((notes.front() + 96) / 12 - 10);
    Utils::applyMidiNotesToChord (voiced, notes);
    return voiced;
}

// The sounding chord of the row's first clip, by start.
CreateArrangementManager::ChordPtr firstChordOf (const CreateArrangementManager::ArrangementRef& row)
{
    // Each step falls through to null or an empty list, so an expired row, a row without clips and
    // a clip without a sequence all end in a null result. The locked pointer keeps the arrangement
    // alive while its clip is read.
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    const auto uids = track != nullptr ? track->getClips() : std::vector<unsigned int>();
    const auto clip = uids.empty() ? nullptr : arrangement->getClip (uids.front());
    return clip != nullptr && clip->getNoteSequence() != nullptr ? soundingChordOf (*clip->getNoteSequence()) : nullptr;
}

// Turns a read-only chord into one the caller may change; null stays null.
CreateArrangementManager::ChordPtr copyOf (const std::shared_ptr<const MusicTheory::Chord>& chord)
{
    return chord != nullptr ? std::make_shared<MusicTheory::Chord> (*chord) : nullptr;
}
} // namespace

// The parameter value is cut to an integer. Callers add 3 to it before they ask for chords.
int CreateArrangementManager::getSecondaryVoicing() const
{
    return static_cast<int> (host.getParameterManager().getValue ("sec_scale_voicing"));
}

// Call this once the row is completely written, since observers may read its clips at once. An
// expired row has no uid to report, so nobody is told.
void CreateArrangementManager::notifyAllClipsAttached (const ArrangementRef& row)
{
    if (const auto arrangement = row.lock())
        notify<Observer> ([uid = arrangement->getUid()] (Observer* observer) { observer->allClipsAttached (uid); });
}

//==============================================================================
void CreateArrangementManager::selectedCO5ScaleChanged (ScalePtr selected, ScalePtr browse)
{
    // The lock stops only this scale-driven fill; the suggestions and search rows are still
    // refilled. The Browse scale is required but does not affect which chords are chosen.
    if (circleOfFifthsLock || browse == nullptr || selected == nullptr)
        return;

    std::vector<ChordPtr> kept;

    // Catalogue chords are shared by every instance and read-only: the row gets copies at octave 2.
    for (const auto& chord : MusicTheory::ChordsData::get().getChords (selected->getNote()))
    {
        // Keeps the chords whose type agrees with the scale on being minor: a minor scale keeps
        // minor types, any other scale the rest. A chord without a type cannot be judged and is
        // left out.
        if (chord->getChordType() == nullptr || chord->getChordType()->isMinor != selected->isMinor())
            continue;

        auto copy = copyOf (chord);

        if (copy->getOctave() != 2)
            copy->setOctave (2);

        kept.push_back (std::move (copy));
    }

    refillCircleOfFifthsRow (CircleOfFifths, kept, false);
}

// The three circle-of-fifths rows share this path, with the enum value as the array index. An
// empty chord list still clears the row and still tells the observers, so they learn that it is
// now empty.
void CreateArrangementManager::refillCircleOfFifthsRow (CO5ArrangementType type, const std::vector<ChordPtr>& chords, bool eachNotifying)
{
    const auto& row = arrangements.circleOfFifths[type];

    // Leaves before the notification, so no observer hears of a row that is gone.
    if (row.expired())
        return;

    clearClips (row);
    writeList (row, chords, eachNotifying);
    notifyAllClipsAttached (row);
}

// Asks for notification on each clip, unlike the scale and search fills, which pass false.
void CreateArrangementManager::setSuggestionsForChord (const ChordPtr& chord)
{
    refillCircleOfFifthsRow (ChordSuggestions, Utils::getRelatedChords (chord), true);
}

void CreateArrangementManager::updateSearchResultsCO5 (const std::vector<ChordPtr>& chords)
{
    refillCircleOfFifthsRow (SearchChords, chords, false);
}

void CreateArrangementManager::selectedCO5DestinationScaleChanged (ScalePtr destination, ScalePtr browse)
{
    if (destination == nullptr || browse == nullptr)
        return;

    // Both rows are emptied before the progression is looked at, so a project with no main chords
    // does not keep showing chords of the previous destination.
    const auto& scaleChordsRow = arrangements.progression[ProgressionScaleChords];
    const auto& destinationRow = arrangements.secondaryScale[SecondaryDestinationChords];
    clearClips (scaleChordsRow);
    clearClips (destinationRow);

    const auto main = arrangements.progression[MainProgression].lock();
    const auto mainTrack = main != nullptr ? main->getMasterTrack() : nullptr;

    if (mainTrack == nullptr || mainTrack->getClips().empty())
        return;

    // A new destination brings other pathways, so the page starts again at 0.
    updateModPathways (destination, browse, true);

    if (scaleChordsRow.expired())
        return;

    // In time order: the clip table is keyed by uid, and a moved clip would scramble the row.
    std::vector<ChordPtr> progression;

    for (const auto uid : mainTrack->getClips())
    {
        const auto clip = main->getClip (uid);
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

        // A sequence without the isChord property counts as no chord, so plain note clips of the
        // main track do not enter the row.
        if (sequence == nullptr || ! sequence->properties.getOrDefault ("isChord", false))
            continue;

        // A clip whose chord is not recognised, or that has no notes, adds no entry to the list.
        if (auto chord = soundingChordOf (*sequence))
            progression.push_back (std::move (chord));
    }

    // Moved into the destination, the chords are named as it spells them.
    writeList (scaleChordsRow, Utils::getTransposedChords (progression, browse, destination), false, destination);

    if (destinationRow.expired())
        return;

    const auto chords = Utils::getSecondaryScaleChords (browse, destination, getSecondaryVoicing() + 3, 3);
    const auto arrangement = destinationRow.lock();

    for (size_t index = 0; index < chords.size(); ++index)
    {
        // Only the last clip of the batch uses batchEnd: with four chords, clips 0 to 2 are
        // written with InvisibleUpdate and clip 3 announces the row.
        const auto context = index + 1 == chords.size() ? batchEnd : Sequencer::InvisibleUpdate;
        // The new clip's uid goes straight into the octave change, and both steps use the same
        // context.
        setOctaveTransform (arrangement, createAndAttachClip (destinationRow, chords[index], destination, static_cast<int> (index), context),
                            pathwayOctave, context);
    }

    // The stored index may be unchanged while the destination is new, so the dominant and
    // pre-dominant rows are refilled here directly.
    selectedSecScaleIndexChanged (destination, browse, create.getSecScaleIndex());
}

void CreateArrangementManager::updateModPathways (const ScalePtr& destination, const ScalePtr& origin, bool reset)
{
    const auto& rowA = arrangements.progression[ProgressionModulationPathway];
    const auto& rowB = arrangements.secondaryScale[SecondaryModulationPathway];

    // Both rows are written in step, so if either is gone the other is left as it is.
    if (rowA.expired() || rowB.expired())
        return;

    clearClips (rowA);
    clearClips (rowB);

    // The model's notifications come back here: the pathways are computed once per change.
    const juce::ScopedValueSetter<bool> once (updatingPathways, true);
    // The guard above stays set until this method returns, by any path, and so covers both model
    // calls below. Without it, selectedModPathwayPageChanged would start a second rebuild inside
    // this one.
    const auto pathways = Utils::getAllSuggestedChords (origin, destination, 3);
    const auto count = static_cast<int> (pathways.size());
    createModel.setNumModPathwayPages (count);

    // Without a pathway the rows stay empty and the model holds a page count of 0. Leaving here
    // also keeps count - 1 from becoming -1 as a page.
    if (count == 0)
        return;

    // The stored page may lie past the end of a shorter list: page 4 with 3 pathways becomes page
    // 2.
    const auto page = reset ? 0 : juce::jmin (create.getModPathwayPage(), count - 1);
    const auto& pathway = pathways[static_cast<size_t> (page)];
    const auto arrangementA = rowA.lock();
    const auto arrangementB = rowB.lock();

    for (size_t index = 0; index < pathway.size(); ++index)
    {
        const auto context = index + 1 == pathway.size() ? batchEnd : Sequencer::InvisibleUpdate;
        const auto position = static_cast<int> (index);
        setOctaveTransform (arrangementA, createAndAttachClip (rowA, pathway[index], nullptr, position, context), pathwayOctave, context);
        setOctaveTransform (arrangementB, createAndAttachClip (rowB, pathway[index], nullptr, position, context), pathwayOctave, context);
    }

    // A reset stores page 0 in any case; otherwise the model is written only when the page had to
    // be lowered.
    if (reset || page != create.getModPathwayPage())
        createModel.setSelectedModPathwayPage (page);
}

void CreateArrangementManager::selectedModPathwayPageChanged (int)
{
    // The page argument is not used, as the rebuild reads the page from the model. While a rebuild
    // is running, the notification is its own and is dropped.
    if (! updatingPathways)
        updateModPathways (create.getDestinationScale(), getBrowseScale(), false);
}

void CreateArrangementManager::selectedSecScaleIndexChanged (ScalePtr destination, ScalePtr origin, int index)
{
    if (destination == nullptr || origin == nullptr)
        return;

    const auto& preDominantRow = arrangements.secondaryScale[SecondaryPreDominantChords];
    const auto& dominantRow = arrangements.secondaryScale[SecondaryDominantChords];
    // Clearing comes before the index test, so a negative index leaves both rows empty.
    clearClips (preDominantRow);
    clearClips (dominantRow);

    // A negative index must stop here: cast to size_t below, it would become a huge number.
    if (preDominantRow.expired() || dominantRow.expired() || index < 0)
        return;

    // Writes one chord, picked by index, into slot 0: index 2 puts the third chord of each list at
    // the start of its row. Each list is checked against its own length, so one row may be filled
    // while the other stays empty.
    const auto write = [this, index] (const ArrangementRef& row, const std::vector<ChordPtr>& chords)
    {
        if (static_cast<size_t> (index) < chords.size())
            setOctaveTransform (row.lock(), createAndAttachClip (row, chords[static_cast<size_t> (index)], nullptr, 0, batchEnd),
                                secondaryDominantOctave, batchEnd);
    };

    // The voicing parameter affects the pre-dominant chords only.
    write (preDominantRow, Utils::getAllTwoChords (destination, getSecondaryVoicing() + 3, 3));
    write (dominantRow, Utils::getAllFiveChords (destination, 3));
}

void CreateArrangementManager::modealInterchangeVoicingChanged (int)
{
    // The voicing is read from the model during the rebuild, not from the argument.
    updateModalInterchange (getBrowseScale());
}

void CreateArrangementManager::updateModalInterchange (const ScalePtr& scale)
{
    // Without a scale the rows keep their present chords.
    if (scale == nullptr)
        return;

    const auto groups = Utils::fetchChordsGroupFromMusicData (scale, create.getModalVoicing());
    // Group and mode are paired by index, and only the group count is tested below. The modes must
    // therefore keep the order of the groups and be at least as many.
    const auto modes = Utils::getModesInGroupOrder (scale);

    // Rows past the family's modes are emptied: they would still show, and bind, the last scale's chords.
    // Each row's chords are borrowed from its mode and spelled as that mode spells them.
    for (size_t index = 0; index < arrangements.modalInterchange.size(); ++index)
    {
        const auto& row = arrangements.modalInterchange[index];
        // Clearing stands outside the size test on purpose: with five groups, rows 5 and 6 are
        // emptied and not refilled.
        clearClips (row);

        if (index < groups.size())
            writeList (row, groups[index], false, modes[index]);
    }
}

void CreateArrangementManager::selectedScaleChanged (ScalePtr scale)
{
    // While another tab is open only the latest scale is remembered, so several changes in a row
    // cost one rebuild.
    if (static_cast<int> (host.getParameterManager().getValue ("main_tabs")) != 1)
    {
        pendingScale = scale;
        return;
    }

    // This rebuild replaces any scale put off earlier, which must not be applied over it later.
    pendingScale = nullptr;
    updateModalInterchange (scale);

    // Passing the stored lock value changes no setting; it fits the Explore row to the new scale,
    // by transposing it when locked and reloading its chord set when not. Only an adopted row
    // during a restore is spared.
    if (! (keepingAdoptedRows && exploreAdopted))
        exploreLockToggle (create.getExploreScaleLock());

    // The selections in rows 0 to 2 belong to chords that are replaced or emptied below.
    for (auto row = 0; row < 3; ++row)
        createModel.setMediantsSelectedRow (row, -1);

    clearClips (arrangements.mediants[Mediant1]);

    // Only the first group of the scale's family feeds the top mediant row; without groups it
    // stays empty.
    if (const auto groups = Utils::fetchChordsGroupFromMusicData (scale, 3); ! groups.empty())
        writeList (arrangements.mediants[Mediant1], groups.front(), false);

    for (const auto type : { Mediant2, Mediant3, Mediant4, LastPlayedChords })
        clearClips (arrangements.mediants[type]);

    // Each Colors row is written once: the plain chords only where no colour rewrites the row (no
    // colour, or a generator that leaves the row alone), as writing them first would be undone at once.
    for (auto row = 0; row < Create::numColorsRows; ++row)
    {
        if (keepingAdoptedRows && colorsAdopted[static_cast<size_t> (row)])
            continue;

        const auto& colorsRow = arrangements.colors[static_cast<size_t> (row)];
        const auto arrangement = colorsRow.lock();
        const auto settings = create.getColourSettings (row);
        // applyColourSettings returns nothing, so the write counter shows whether it rewrote the
        // row: 7 before and 8 after skips the plain chords, 7 and 7 writes them.
        const auto writesBefore = colourRowWrites;

        if (arrangement != nullptr && settings.category != ColourCategory::None)
            applyColourSettings (arrangement->getUid(), settings);

        if (colourRowWrites != writesBefore)
            continue;

        clearClips (colorsRow);

        if (scale != nullptr)
            writeList (colorsRow, scale->getDiatonicChords (create.getColorsOctave (row)), false);
    }
}

//==============================================================================
void CreateArrangementManager::updateMediantsArrangement (MediantArrangementType row, const ChordPtr& chord)
{
    // The getter returns by value; binding the result to a const reference keeps it alive to the
    // end of the method.
    const auto& target = getMediantArrangement (row);
    clearClips (target);

    // Rows below were built from a chord of the row being replaced, so they are emptied. For
    // Mediant2 the loop clears Mediant3 and Mediant4 and resets selections 1 and 2, since row next
    // is filled by the pick in row next - 1.
    if (row == Mediant2 || row == Mediant3)
    {
        for (auto next = static_cast<int> (row) + 1; next <= Mediant4; ++next)
        {
            clearClips (arrangements.mediants[static_cast<size_t> (next)]);
            createModel.setMediantsSelectedRow (next - 1, -1);
        }
    }

    writeList (target, Utils::getAllMediantsChords (chord, 2), true);
}

void CreateArrangementManager::updateMediantsLastPlayedChords (const ChordPtr& chord)
{
    const auto& row = arrangements.mediants[LastPlayedChords];
    const auto track = row.lock() != nullptr ? row.lock()->getMasterTrack() : nullptr;

    if (track == nullptr || chord == nullptr)
        return;

    // The clip count is also the next free slot: with three clips in slots 0 to 2, the new one
    // goes to slot 3.
    const auto count = track->getClips().size();

    // The clip holds a chord rebuilt from its notes, never the object played: compare with the last
    // object written here instead.
    if (count > 0 && lastPlayedChord.lock() == chord)
        return;

    // The chord is remembered only if a clip was made, so a failed write does not block another
    // try. The reference is weak: once the chord is destroyed it locks to null and matches no
    // later chord. After the row is cleared, the count of 0 lets the same object in again.
    if (createAndAttachClip (row, chord, nullptr, static_cast<int> (count), batchEnd) != 0)
        lastPlayedChord = chord;
}

void CreateArrangementManager::clearMediantsArrangements() const
{
    // The first mediant row keeps its chords, as they come from the scale and not from a picked
    // chord.
    for (const auto type : { Mediant2, Mediant3, Mediant4, LastPlayedChords })
        clearClips (arrangements.mediants[type]);
}

void CreateArrangementManager::updateNeoRiemannianArrangement (int row, const ChordPtr& chord) const
{
    const auto& target = getNeoRiemannianArrangement (row);

    if (target.expired())
        return;

    // The chord must already be in the caller's hands, because clearing deletes the clip it may
    // have been read from.
    clearClips (target);
    const auto minimise = host.getParameterManager().getValue ("neo_riemannian_minimize_movement") != 0.0f;
    const auto transforms = Utils::getAllNeoRiemannianChords (chord);

    // The transforms are fitted to the notes of the source chord, so this step needs a chord that
    // carries notes.
    if (minimise && chord != nullptr && ! chord->getMidiNotes().empty())
        for (const auto& transform : transforms)
            Utils::preserveVoices2 (chord, transform);

    // The source chord takes slot 0 and announces itself. Slot 1 stays empty as the gap, and
    // transform 0 goes to slot 2, transform 4 to slot 6.
    createAndAttachClip (target, chord, nullptr, 0, batchEnd);

    for (size_t index = 0; index < transforms.size(); ++index)
        createAndAttachClip (target, transforms[index], nullptr, static_cast<int> (index) + 2,
                             index + 1 == transforms.size() ? batchEnd : Sequencer::InvisibleUpdate);
}

void CreateArrangementManager::neoRiemannianSelected (const ChordPtr& chord, int row) const
{
    // The last row has no row after it to fill, and -1 names no row. A pick in row 1 refills row
    // 2.
    if (row == -1 || row == numNeoRiemannianRows - 1 || chord == nullptr)
        return;

    updateNeoRiemannianArrangement (row + 1, chord);
}

void CreateArrangementManager::neoRiemannianMinimizeMovement() const
{
    for (auto row = 0; row < numNeoRiemannianRows; ++row)
    {
        const auto& target = arrangements.neoRiemannian[static_cast<size_t> (row)];

        if (target.expired())
            return;

        // The source chord is the first clip by start, in slot 0. It is read before the update
        // clears the row.
        const auto chord = firstChordOf (target);

        // Rows are filled from the top by picks, so the first empty row ends the work.
        if (chord == nullptr)
            return;

        updateNeoRiemannianArrangement (row, chord);
    }
}

void CreateArrangementManager::clearNeoRiemannianArrangements() const
{
    for (const auto& row : arrangements.neoRiemannian)
        clearClips (row);
}

//==============================================================================
void CreateArrangementManager::writeExploreSet (const Browse::ChordSetPtr& set) const
{
    // The set must not be null; both callers test it first.
    const auto chords = set->getChords (3);
    const auto& row = arrangements.explore;
    clearClips (row);

    // Also protects the modulo below from a division by zero.
    if (chords.empty())
        return;

    // The index wraps round the set: with 4 chords, slot 5 takes chord 1.
    for (auto index = 0; index < exploreRowLength; ++index)
        createAndAttachClip (row, chords[static_cast<size_t> (index) % chords.size()], nullptr, index, batchEnd);
}

void CreateArrangementManager::exploreChordSetChange (juce::Uuid uuid)
{
    if (arrangements.explore.expired() || uuid.isNull() || keepingAdoptedExplore)
        return;

    // An unknown uuid writes nothing, but the lock is still applied below. With the lock on, the
    // chords just written are then transposed to the Browse scale.
    if (const auto set = host.getTonviaData().chordSets.getExploreChordSet (uuid))
        writeExploreSet (set);

    exploreLockToggle (create.getExploreScaleLock());
}

void CreateArrangementManager::exploreLockToggle (bool lock)
{
    // Stored before the row is checked, so the setting is kept even when there is no Explore row.
    createModel.setExploreScaleLock (lock);

    if (arrangements.explore.expired())
        return;

    if (lock)
    {
        transposeArrangement (arrangements.explore);
        return;
    }

    // Unlocking rebuilds the row from its chord set, which brings back the untransposed chords.
    // Without a chosen or known set the row stays as it is.
    const auto uuid = create.getExploreChordSetUuid();

    if (const auto set = uuid.isNull() ? nullptr : host.getTonviaData().chordSets.getExploreChordSet (uuid))
        writeExploreSet (set);
}

void CreateArrangementManager::transposeExploreArrangement (int semitones) const
{
    // A shared pointer with a semitone count selects the overload that shifts by a given amount;
    // the one used for the lock works out the shift from the Browse scale.
    transposeArrangement (arrangements.explore.lock(), semitones);
}

void CreateArrangementManager::exploreUpdateDynamicScale (const ScalePtr& scale) const
{
    const auto arrangement = arrangements.explore.lock();

    // The null test on the scale also covers exploreResetChordScales, which passes the Browse
    // scale on unchecked.
    if (arrangement == nullptr || scale == nullptr)
        return;

    forEachNoteSequence (*arrangement, [&scale] (Sequencer::NoteSequence& sequence) { sequence.setScale (scale->getScaleId(), false); });
}

void CreateArrangementManager::exploreResetChordScales() const
{
    exploreUpdateDynamicScale (getBrowseScale());
}

void CreateArrangementManager::setDynamicScaleLock (bool lock)
{
    // Only the model is told; unlike exploreLockToggle, this rewrites no row itself.
    createModel.setDynamicScaleLock (lock);
}
} // namespace Tonvia::State
