/*
 * Builds and maintains the arrangements whose clips hold the chords of the Create page.
 * initArrangements comes first: it makes the temporary rows, adopts saved Sketch, Colors and
 * Explore rows from the table and creates those still absent. After that a chord becomes a clip on
 * its row's master track, placed at its index times the chord duration, and a change of duration
 * lays the rows out again by the same rule. Rows are held as weak references, so code that uses
 * one locks it and does nothing when it is gone. Saved page states are read with flags raised for
 * the length of the load, which mark adopted rows as ones to keep.
 */
#include "State/CreateArrangementManager.h"

#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Project.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/UndoManager.h"
#include "State/StateHost.h"
#include "Utilities/Constants.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace Tonvia::State
{
namespace
{
constexpr double ticksPerQuarterNote = 960.0;
// Four quarter notes of 960 ticks; a rest chord is created with this length whatever the chord
// duration is.
constexpr double restChordLength = 3840.0;

// Lets the getters accept any index: one out of range gives an empty reference, which locks to
// null just as a deleted row does.
template <class Array>
CreateArrangementManager::ArrangementRef refAt (const Array& group, int index)
{
    return index >= 0 && index < static_cast<int> (group.size()) ? group[static_cast<size_t> (index)] : CreateArrangementManager::ArrangementRef();
}

// The row number n in "<prefix>n" (the prefix is seven characters long), when the whole rest is a
// number from 1 to count.
std::optional<int> numberedRow (const juce::String& identifier, int count)
{
    const auto rest = identifier.substring (7);

    // At most two digits and nothing else, so the conversion can neither overflow nor stop at
    // trailing text: "Sketch 3" passes, "Sketch 3b" and "Sketch 123" do not.
    if (rest.isEmpty() || ! rest.containsOnly ("0123456789") || rest.length() > 2)
        return std::nullopt;

    const auto number = rest.getIntValue();
    // Names count from 1 and rows from 0: with a count of 5, "Colors 5" gives row 4, while "Colors
    // 0" and "Colors 6" give none.
    return number >= 1 && number <= count ? std::optional<int> (number - 1) : std::nullopt;
}

// Null both for a row that is gone and for one without a master track, so a caller needs a single
// test.
std::shared_ptr<Sequencer::Track> masterTrackOf (const CreateArrangementManager::ArrangementRef& row)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

} // namespace

CreateArrangementManager::CreateArrangementManager (StateHost& stateHost, Create& createState, bool co5Lock)
    : host (stateHost), createObservation (*this, createState), create (createState), createModel (createState), circleOfFifthsLock (co5Lock)
{
    // The rows are not built here but in initArrangements. The Browse state is given a plain
    // pointer to this object, hence the removal in the destructor.
    host.getBrowseState().addListener (this);
}

CreateArrangementManager::~CreateArrangementManager()
{
    // Needs the host's Browse state to be still alive, so the host must outlive this manager.
    host.getBrowseState().removeListener (this);
}

// Ids without a clip and clips without a note sequence are skipped, so the visitor can use its
// argument untested.
void CreateArrangementManager::forEachNoteSequence (Sequencer::Arrangement& arrangement, const std::function<void (Sequencer::NoteSequence&)>& visit)
{
    for (const auto& track : arrangement.getTracks())
        for (const auto uid : track->getClips())
            if (const auto clip = arrangement.getClip (uid); clip != nullptr && clip->getNoteSequence() != nullptr)
                visit (*clip->getNoteSequence());
}

// The track takes the arrangement's identifier. For a saved row that text is also what
// adoptPersistedRows matches in a later session, so changing it would cut existing sessions off
// from their rows.
CreateArrangementManager::ArrangementRef CreateArrangementManager::createRow (const std::string& identifier, bool persisted,
                                                                              const std::string& instrumentId) const
{
    const auto row = host.getProject().createArrangement ({ "", identifier, persisted, true }, all);

    if (const auto arrangement = row.lock())
        arrangement->createTrackAtEnd ({ true, identifier, instrumentId, false }, all);

    return row;
}

void CreateArrangementManager::initArrangements (const ArrangementPtr& mainArrangement, const ArrangementPtr&,
                                                 const ArrangementTable& table, const std::string& instrumentId)
{
    // With undo suspended, building the rows leaves no step in the history that could take them
    // away again.
    const Sequencer::UndoManager::ScopedSuspend suspend (host.getUndoManager());
    // Rows are temporary unless asked otherwise; the Colors, Sketch and Explore rows are the ones
    // made to be saved.
    const auto make = [this, &instrumentId] (const juce::String& identifier, bool persisted = false)
    { return createRow (identifier.toStdString(), persisted, instrumentId); };

    // The order in these lists is the type number the getters take: getCircleOfFifthsArrangement
    // (1) returns "Circle of Fifths". Reordering them would hand callers the wrong row.
    arrangements.circleOfFifths = { make ("Chord Suggestions"), make ("Circle of Fifths"), make ("Search Chords") };
    // The main arrangement is referred to, not created: it belongs to the caller's project and
    // takes the first slot.
    arrangements.progression = { mainArrangement, make ("Progression Modulation Pathway"), make ("Progression Scale Chords") };
    arrangements.secondaryScale = { make ("Secondary Scale Modulation Pathway"), make ("Secondary Scale Dominant Chords"),
                                    make ("Secondary Scale Pre-Dominant Chords"), make ("Secondary Scale Destination Chords") };

    for (auto index = 0; index < numModalInterchangeRows; ++index)
        arrangements.modalInterchange[static_cast<size_t> (index)] = make ("Modal Interchange " + juce::String (index + 1));

    for (auto index = 0; index < 4; ++index)
        arrangements.mediants[static_cast<size_t> (index)] = make ("Mediant " + juce::String (index + 1));

    arrangements.mediants[LastPlayedChords] = make ("Last Played Chords");

    for (auto index = 0; index < numNeoRiemannianRows; ++index)
        arrangements.neoRiemannian[static_cast<size_t> (index)] = make ("Neo Riemannian " + juce::String (index + 1));

    // Emptied before the adoption, so that an expired slot below means "not in this table" even
    // when the manager is initialised a second time.
    arrangements.explore = {};
    arrangements.colors = {};
    arrangements.sketch = {};
    adoptPersistedRows (table);

    // Fills the gaps alone: if the table held just "Colors 2", the rows 1, 3, 4 and 5 are created
    // and the saved one is left untouched.
    for (auto index = 0; index < Create::numColorsRows; ++index)
        if (arrangements.colors[static_cast<size_t> (index)].expired())
            arrangements.colors[static_cast<size_t> (index)] = make ("Colors " + juce::String (index + 1), true);

    for (auto index = 0; index < Create::numSketchRows; ++index)
        if (arrangements.sketch[static_cast<size_t> (index)].expired())
            arrangements.sketch[static_cast<size_t> (index)] = make ("Sketch " + juce::String (index + 1), true);

    // An adopted Explore row keeps the content it was saved with; choosing the default set is for
    // a new row.
    if (! arrangements.explore.expired())
        return;

    // The space at the end belongs to the name: adoptPersistedRows looks for "Explore " with it
    // and would not find the row otherwise.
    arrangements.explore = make ("Explore ", true);
    // The model tells this manager, which fills the row.
    createModel.setExploreChordSetUuid (Constants::DEFAULT_EXPLORE_CHORD_SET_UUID);
}

// When two arrangements carry the same row number, the later one in the table's order takes the
// slot.
void CreateArrangementManager::adoptPersistedRows (const ArrangementTable& table)
{
    for (const auto& [uid, arrangement] : table)
    {
        if (arrangement == nullptr)
            continue;

        const juce::String identifier (arrangement->getIdentifier());

        // The match may lie anywhere in the name, but numberedRow reads from the eighth character
        // on, so "Old Sketch 2" is refused there. Both numbered prefixes must stay seven
        // characters long.
        if (identifier.contains ("Sketch "))
        {
            if (const auto row = numberedRow (identifier, Create::numSketchRows))
                arrangements.sketch[static_cast<size_t> (*row)] = arrangement;
        }
        else if (identifier.contains ("Colors "))
        {
            if (const auto row = numberedRow (identifier, Create::numColorsRows))
                arrangements.colors[static_cast<size_t> (*row)] = arrangement;
        }
        else if (identifier.contains ("Explore "))
        {
            // This row has no number to check; the last match in the table wins.
            arrangements.explore = arrangement;
        }
    }

    // Recorded before the missing rows are created, since afterwards an adopted row and a new one
    // look alike.
    exploreAdopted = ! arrangements.explore.expired();

    for (auto index = 0; index < Create::numColorsRows; ++index)
        colorsAdopted[static_cast<size_t> (index)] = ! arrangements.colors[static_cast<size_t> (index)].expired();
}

double CreateArrangementManager::getChordDurationInTicks() const
{
    // Asked of the host at each call: new clips follow a changed duration at once, existing ones
    // when chordDurationChanged runs.
    return static_cast<double> (host.getChordDurationInPpq()) * ticksPerQuarterNote;
}

CreateArrangementManager::ScalePtr CreateArrangementManager::getBrowseScale() const
{
    return host.getBrowseState().getScale();
}

// Returns the new clip's id, or 0 when no usable clip came about. The chord is set before the clip
// is attached, so the track does not receive an empty one.
unsigned int CreateArrangementManager::createAndAttachClip (const ArrangementRef& row, const ChordPtr& chord, const ScalePtr& scale,
                                                            int index, const Sequencer::ActionContext& context) const
{
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Checked first: a clip without a chord would stay in the arrangement on no track, and saved rows
    // would collect more of them with every rebuild.
    if (chord == nullptr || track == nullptr)
        return 0;

    const auto uid = arrangement->createNoteSequenceClip ("Chord", true, context);
    const auto clip = arrangement->getClip (uid);

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return 0;

    auto& sequence = *clip->getNoteSequence();

    // A scale given is set first: the chords the sequence derives from the new notes, the named one
    // included, are then all judged and spelled in it.
    if (scale != nullptr)
        sequence.setScale (scale, false);

    sequence.setChord (chord, context);

    // Comes after setChord, unlike a given scale: there was none to judge the new notes in, and C
    // major is added once the chord is in place. If the catalogue lacks it, the sequence keeps the
    // scale it has.
    if (scale == nullptr)
        if (const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"))
            sequence.setScale (cMajor->getScaleId(), true);

    const auto duration = getChordDurationInTicks();
    // With a duration of 1920 ticks, index 2 starts at 3840 and ends at 5760, where index 3
    // begins, so neighbours touch without overlapping.
    track->attachClip (uid, index * duration, duration, context);
    return uid;
}

void CreateArrangementManager::clearClips (const ArrangementRef& row) const
{
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    // A copy of the ids, because the loop deletes the very clips the track lists.
    const auto uids = track->getClips();

    // Just the last deletion carries batchEnd, which closes the row's batch; a row that is already
    // empty sends nothing.
    for (size_t index = 0; index < uids.size(); ++index)
        arrangement->deleteClip (uids[index], index + 1 < uids.size() ? Sequencer::InvisibleUpdate : batchEnd);
}

// Adds to what the row holds, so replacing its content takes a clearClips first. A null chord
// makes no clip but still uses up its index, which leaves a gap of one chord duration.
void CreateArrangementManager::writeList (const ArrangementRef& row, const std::vector<ChordPtr>& chords, bool eachNotifying,
                                          const ScalePtr& scale) const
{
    for (size_t index = 0; index < chords.size(); ++index)
    {
        const auto last = index + 1 == chords.size();
        createAndAttachClip (row, chords[index], scale, static_cast<int> (index), eachNotifying || last ? batchEnd : Sequencer::InvisibleUpdate);
    }
}

void CreateArrangementManager::makeRestChordForArrangement (const ArrangementPtr& arrangement, int pitch,
                                                            const Sequencer::ActionContext& context) const
{
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    const auto uid = arrangement->createNoteSequenceClip ("Chord", true, context);

    if (const auto clip = arrangement->getClip (uid); clip != nullptr && clip->getNoteSequence() != nullptr)
    {
        // The pitch is clamped before the cast: -1 becomes 0, where the cast alone would make it
        // 255.
        auto& sequence = *clip->getNoteSequence();
        // The caller's context: a recorded clip with an unrecorded note would undo into an empty clip.
        sequence.createNote ({ static_cast<unsigned char> (juce::jlimit (0, 127, pitch)), 127, 0.0, 0.0 }, context);

        // With a Browse scale chosen, the sequence's scale is left alone.
        if (getBrowseScale() == nullptr)
            if (const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"))
                sequence.setScale (cMajor->getScaleId(), false);
    }

    // Placed at tick 0 whatever the track holds, so the row should be empty before this call.
    track->attachClip (uid, 0.0, restChordLength, context);
}

void CreateArrangementManager::setOctaveTransform (const ArrangementPtr& arrangement, unsigned int clipUid, int octave,
                                                   const Sequencer::ActionContext& context)
{
    const auto clip = arrangement != nullptr ? arrangement->getClip (clipUid) : nullptr;

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    // Changes a property of the transform and leaves the sequence's notes alone; if no transform
    // is returned, nothing happens.
    if (const auto transform = clip->getNoteSequence()->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Octaves), false).lock())
        transform->properties.set<int> ("octave", octave, context);
}

void CreateArrangementManager::relayRow (const ArrangementRef& row, double duration) const
{
    const auto arrangement = row.lock();

    if (arrangement == nullptr)
        return;

    for (const auto& track : arrangement->getTracks())
    {
        const auto uids = track->getClips();

        // The place in the track's list decides, not the old start: at 960 ticks the third clip
        // starts at 1920. Gaps close, and the list has to be in the order the chords are meant to
        // play.
        for (size_t position = 0; position < uids.size(); ++position)
        {
            track->setClipStart (uids[position], static_cast<double> (position) * duration, Sequencer::InvisibleAction);
            track->setClipLength (uids[position], duration, Sequencer::InvisibleAction);
        }
    }

    // The moves told nobody: the views redraw from the chords.
    forEachNoteSequence (*arrangement, [] (Sequencer::NoteSequence& sequence) { sequence.notifyChordChanged(); });
}

void CreateArrangementManager::chordDurationChanged()
{
    const auto duration = getChordDurationInTicks();
    // The layout follows from a setting, so the moves are kept out of the undo history.
    const Sequencer::UndoManager::ScopedSuspend suspend (host.getUndoManager());
    std::vector<ArrangementRef> rows (arrangements.colors.begin(), arrangements.colors.end());
    rows.push_back (arrangements.explore);

    // Generic because the groups are arrays of different lengths, and so of different types.
    const auto append = [&rows] (const auto& group) { rows.insert (rows.end(), group.begin(), group.end()); };
    append (arrangements.circleOfFifths);
    append (arrangements.secondaryScale);
    append (arrangements.modalInterchange);
    append (arrangements.mediants);
    append (arrangements.neoRiemannian);
    append (arrangements.sketch);
    // The progression group is added by name to leave out its first row, the main arrangement:
    // laying that out again would overwrite the positions and lengths its clips have.
    rows.push_back (arrangements.progression[ProgressionModulationPathway]);
    rows.push_back (arrangements.progression[ProgressionScaleChords]);

    for (const auto& row : rows)
        relayRow (row, duration);
}

// Takes the row's key from the chord of its first clip and moves the whole row by one interval to
// fit the Browse scale. If that clip has no chord with a root and a type, the row stays as it is.
void CreateArrangementManager::transposeArrangement (const ArrangementRef& row) const
{
    const auto scale = getBrowseScale();
    const auto track = masterTrackOf (row);

    if (scale == nullptr || scale->getNotes().empty() || track == nullptr)
        return;

    const auto uids = track->getClips();
    const auto arrangement = row.lock();
    const auto clip = uids.empty() ? nullptr : arrangement->getClip (uids.front());
    const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
    const auto chord = sequence != nullptr ? sequence->getChord() : nullptr;
    const auto internal = chord != nullptr ? chord->getInternalChord (true) : nullptr;

    if (internal == nullptr || internal->getRoot() == nullptr || internal->getChordType() == nullptr)
        return;

    const auto tonic = scale->getNotes().front()->getPitch() % 12;
    const auto root = internal->getRoot()->getPitch() % 12;
    const auto chordMinor = internal->getChordType()->isMinor;
    const auto scaleMinor = scale->isMinor();
    // Where major and minor differ, the target is the relative key: a minor chord goes to the
    // degree three semitones below a major tonic, a major chord to the one three above a minor
    // tonic. An A minor row under C major gives -3 + 0 - 9 + 24 = 12, so it does not move.
    const auto offset = chordMinor == scaleMinor ? 0 : (chordMinor ? -3 : 3);
    // The lowest sum before the 24 is -3 + 0 - 11 = -14; adding it keeps the remainder from
    // turning negative.
    const auto distance = (offset + tonic - root + 24) % 12;
    // Takes the shorter way: from C to G the distance 7 becomes -5, while 6 stays upward. The
    // shift thus lies between -5 and 6 semitones.
    transposeArrangement (arrangement, distance < 7 ? distance : distance - 12);
}

void CreateArrangementManager::transposeArrangement (const ArrangementPtr& arrangement, int semitones)
{
    if (arrangement == nullptr || semitones == 0)
        return;

    // Collected first and changed afterwards, so that one note out of range leaves the whole row
    // as it was and not half transposed. The plain pointers hold because no clip is removed in
    // between.
    std::vector<std::pair<Sequencer::NoteSequence*, std::vector<std::shared_ptr<Sequencer::Note>>>> chords;
    auto fits = true;

    forEachNoteSequence (*arrangement,
                          [&] (Sequencer::NoteSequence& sequence)
                          {
                              // A sequence not marked as a chord is not moved, and its notes
                              // cannot block the others.
                              if (! sequence.properties.getOrDefault ("isChord", false))
                                  return;

                              auto notes = sequence.getModelNotes();

                              for (const auto& note : notes)
                                  fits = fits && juce::isPositiveAndBelow (note->noteKey + semitones, 128);

                              chords.emplace_back (&sequence, std::move (notes));
                          });

    // The key delta wraps as an 8-bit value: a note pushed past either end would come back at the other.
    if (! fits)
        return;

    // A downward shift relies on the same wrapping: -5 is passed as 251, and 60 + 251 = 311 wraps
    // to 55.
    for (const auto& [sequence, notes] : chords)
        sequence->changeDelta (notes, static_cast<unsigned char> (semitones), 0, 0.0, 0.0, notifyOnly);
}

void CreateArrangementManager::update()
{
    // The local copy keeps the scale alive through the call even if pendingScale is replaced
    // meanwhile.
    if (const auto scale = pendingScale)
        selectedScaleChanged (scale);
}

void CreateArrangementManager::readSavedCreateState (juce::ValueTree& state)
{
    // Raised just when initArrangements adopted an Explore row: a newly made one still has to be
    // filled by the chord set this load announces. The previous value returns when the function is
    // left.
    const juce::ScopedValueSetter<bool> keep (keepingAdoptedExplore, exploreAdopted);
    createModel.deserialize (state);
}

void CreateArrangementManager::readSavedBrowseState (juce::ValueTree& state)
{
    // Raised whether or not a row was adopted, and lowered again on leaving, so that later scale
    // choices are handled as usual.
    const juce::ScopedValueSetter<bool> keep (keepingAdoptedRows, true);
    host.getBrowseState().deserialize (state);
}

CreateArrangementManager::ArrangementRef CreateArrangementManager::getCircleOfFifthsArrangement (int type) const
{
    return refAt (arrangements.circleOfFifths, type);
}

// Type 0 is the main arrangement given to initArrangements, not a row made by this class.
CreateArrangementManager::ArrangementRef CreateArrangementManager::getProgressionArrangement (int type) const
{
    return refAt (arrangements.progression, type);
}

CreateArrangementManager::ArrangementRef CreateArrangementManager::getSecondaryScaleArrangement (int type) const
{
    return refAt (arrangements.secondaryScale, type);
}

CreateArrangementManager::ArrangementRef CreateArrangementManager::getModalInterchangeArrangement (int index) const
{
    return refAt (arrangements.modalInterchange, index);
}

CreateArrangementManager::ArrangementRef CreateArrangementManager::getMediantArrangement (int type) const
{
    return refAt (arrangements.mediants, type);
}

CreateArrangementManager::ArrangementRef CreateArrangementManager::getNeoRiemannianArrangement (int index) const
{
    return refAt (arrangements.neoRiemannian, index);
}

// Indices count from 0 and names from 1, so index 0 is "Colors 1".
CreateArrangementManager::ArrangementRef CreateArrangementManager::getColorsArrangement (int index) const
{
    return refAt (arrangements.colors, index);
}

// The reference does not keep the row alive: lock it at each use and allow for null.
CreateArrangementManager::ArrangementRef CreateArrangementManager::getSketchArrangement (int index) const
{
    return refAt (arrangements.sketch, index);
}
} // namespace Tonvia::State
