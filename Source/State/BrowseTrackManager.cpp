/*
 * Fills one preview track with chord clips laid end to end, taken either from the Browse model's
 * chord set or from its scale. Browse callbacks store the new selection and rebuild the row; a
 * duration change only sets atomics, which a timer polls before it rebuilds. A rebuild clears the
 * row, then creates, fills and attaches one clip per chord; the scale row may then be coloured and
 * raised by octaves. The track is held weakly, so the helpers lock it each time and write nothing
 * once it is gone.
 */
#include "State/BrowseTrackManager.h"

#include "Analysis/Analyse.h"
#include "Data/ChordSet.h"
#include "Data/ChordSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Scale.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "State/CreateArrangementManager.h"
#include "State/StateHost.h"

#include <algorithm>

namespace Tonvia::State
{
namespace
{
// Shown and derived, never recorded: a preview row is no undo step.
constexpr Sequencer::ActionContext preview { false, true, true, false };
constexpr double ticksPerQuarterNote = 960.0;
constexpr int durationPollMs = 40;
// Bounds the loop in liftLowestNotes, so a clip that stays below the floor cannot keep it running.
constexpr int maxOctaveRaises = 3;
// Lies outside the MIDI key range of 0 to 127, so an empty sequence can be told from one with a
// lowest key.
constexpr int noNote = 255;

int lowestNote (const Sequencer::NoteSequence& sequence)
{
    // Read after the transforms, so a changed "octave" property shows in the next call;
    // liftLowestNotes depends on that.
    const auto notes = sequence.getTransformedChordNotesSorted();
    return notes.empty() ? noNote : notes.front().noteKey;
}
} // namespace

BrowseTrackManager::BrowseTrackManager (StateHost& stateHost, std::weak_ptr<Sequencer::Track> trackToFill, Browse& browseState, bool chordSetRow,
                                        Start start)
    : host (stateHost), track (std::move (trackToFill)), browse (browseState), chordSetFlag (chordSetRow)
{
    browse.addListener (this);
    // Must be stored before the first fill, because clip lengths and positions come from it.
    chordDuration.store (host.getChordDurationInPpq());
    chordSet = browse.getChordSet();
    scale = browse.getScale();

    // An expired track counts as empty too; the updates then have no row to write to. Both updates
    // are called because each one returns early on the other kind of row.
    if (start == Start::fill || holdsNoClips())
    {
        updateChordSetTrack();
        updateScaleTrack();
    }

    startTimer (durationPollMs);
}

BrowseTrackManager::~BrowseTrackManager()
{
    // Stopped while the members its callback reads still exist.
    stopTimer();
    browse.removeListener (this);
}

void BrowseTrackManager::setChordDurationInPpq (float quarterNotes) noexcept
{
    // No async update: posting a message locks and allocates on Linux. The timer picks the flag up.
    chordDuration.store (quarterNotes);
    // Set after the value, so a callback that sees the flag also sees this duration or a later
    // one.
    durationChanged.store (true);
}

void BrowseTrackManager::timerCallback()
{
    // The exchange clears the flag before the rebuild, so a change arriving meanwhile is kept for
    // the next tick, and several changes within one tick cost one rebuild.
    if (! durationChanged.exchange (false))
        return;

    updateScaleTrack();
    updateChordSetTrack();
}

void BrowseTrackManager::chordSetChanged (Browse::ChordSetPtr newChordSet)
{
    chordSet = std::move (newChordSet);
    updateChordSetTrack();
}

void BrowseTrackManager::selectedScaleChanged (Browse::ScalePtr newScale)
{
    scale = std::move (newScale);
    updateScaleTrack();
}

bool BrowseTrackManager::holdsNoClips() const
{
    const auto row = track.lock();
    return row == nullptr || row->getNumClips() == 0;
}

double BrowseTrackManager::getChordLengthInTicks() const noexcept
{
    // A duration of 4 quarter notes gives 3840 ticks.
    return static_cast<double> (chordDuration.load()) * ticksPerQuarterNote;
}

void BrowseTrackManager::clearClips() const
{
    const auto row = track.lock();

    if (row == nullptr)
        return;

    auto& arrangement = row->getArrangement();

    for (const auto uid : row->getClips())
        arrangement.deleteClip (uid, preview);
}

unsigned int BrowseTrackManager::createAndAttachClip (const std::shared_ptr<MusicTheory::Chord>& chord, int index) const
{
    const auto row = track.lock();

    if (row == nullptr || chord == nullptr)
        return 0;

    auto& arrangement = row->getArrangement();
    const auto uid = arrangement.createNoteSequenceClip ("Chord", true, preview);

    if (const auto clip = arrangement.getClip (uid); clip != nullptr && clip->getNoteSequence() != nullptr)
        clip->getNoteSequence()->setChord (chord, Sequencer::InvisibleAction);

    // Slots touch without gaps: at 3840 ticks, index 2 starts at 7680 and ends at 11520.
    const auto length = getChordLengthInTicks();
    row->attachClip (uid, index * length, length, preview);
    return uid;
}

void BrowseTrackManager::updateChordSetTrack() const
{
    if (! chordSetFlag || chordSet == nullptr)
        return;

    clearClips();
    auto chords = chordSet->getChords (3);

    // The analysis sees the chords as written and only its first result counts. Without a scale
    // there, the chords stay in their own key.
    if (host.getParameterManager().getValue ("chord_set_lock") > 0.5f)
    {
        MusicTheory::Analyse analyse;
        analyse.setChords (chords);
        analyse.run();
        const auto results = analyse.getResults();

        // Shown moved from the set's own key into the selected scale.
        if (results != nullptr && ! results->empty() && results->front().getScale() != nullptr)
            chords = Data::ChordSets::getChordsFromChordSetInScale (chordSet, results->front().getScale(), browse.getScale(), 3, true);
    }

    for (size_t index = 0; index < chords.size(); ++index)
        createAndAttachClip (chords[index], static_cast<int> (index));
}

void BrowseTrackManager::updateScaleTrack() const
{
    const auto row = track.lock();

    if (chordSetFlag || scale == nullptr || row == nullptr)
        return;

    clearClips();
    const auto settings = browse.getMainScaleColourSettings();
    const auto chords = scale->getDiatonicChords (browse.getMainScaleOctave());

    for (size_t index = 0; index < chords.size(); ++index)
        createAndAttachClip (chords[index], static_cast<int> (index));

    if (settings.category == ColourCategory::None)
        return;

    // Works on the whole arrangement by uid, so the clips must be attached by now. Lifting follows
    // because it measures the coloured notes.
    if (const auto manager = host.getCreateArrangementManager())
        manager->applyColourSettings (row->getArrangement().getUid(), settings);

    liftLowestNotes();
}

void BrowseTrackManager::liftLowestNotes() const
{
    const auto row = track.lock();

    if (row == nullptr)
        return;

    // The highest lowest note so far. With lowest keys 60, 55 and 64, the first sets 60, the
    // second goes up one octave to 67, and the third, now below 67, goes up to 76.
    auto floor = 0;

    for (const auto uid : row->getClips())
    {
        const auto clip = row->getArrangement().getClip (uid);
        const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
        const auto transform = sequence != nullptr ? sequence->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Octaves), false).lock() : nullptr;

        if (transform == nullptr)
            continue;

        auto raises = 0;
        // Back to zero first, so the measured note holds no earlier raise.
        transform->properties.set<int> ("octave", raises, preview);
        auto lowest = lowestNote (*sequence);

        if (lowest == noNote)
            continue;

        while (lowest < floor && raises < maxOctaveRaises)
        {
            transform->properties.set<int> ("octave", ++raises, preview);
            lowest = lowestNote (*sequence);
        }

        // Takes the larger value, so a clip that ran out of raises does not pull the floor down
        // for the next ones.
        floor = std::max (floor, lowest);
    }
}
} // namespace Tonvia::State
