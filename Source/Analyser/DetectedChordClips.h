#pragma once

#include "Sequencer/ActionContext.h"

#include <memory>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Sequencer
{
class Arrangement;
}

namespace Tonvia::Analysis
{
/** How detected chords are written: one-bar chord clips laid end to end on the master track
    of the target arrangement, each edit a user edit of its own. */
class DetectedChordClips
{
public:
    /** Every edit records, notifies, updates and begins its own step (unless a scope is open). */
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    /** One bar of 4/4 at 960 ticks per quarter note. */
    static constexpr double barLength = 3840.0;

    /** Deletes every clip on every track of the arrangement. */
    static void deleteAll (Sequencer::Arrangement& arrangement);

    /** Creates a chord clip, attaches it to the master track at (clips already there) × one
        bar and gives it `chord`; returns its uid, 0 when the arrangement has no master track. */
    static unsigned int append (Sequencer::Arrangement& arrangement, const std::shared_ptr<MusicTheory::Chord>& chord);

    /** As append, for a chord recognised from exactly its own MIDI notes: the clip is named and
        given the chord as it was recognised, without recognising its notes again. */
    static unsigned int appendRecognised (Sequencer::Arrangement& arrangement, const std::shared_ptr<const MusicTheory::Chord>& chord);

    /** Gives the clip a chord recognised from exactly its own MIDI notes and names it after
        the chord, when the clip still holds a note sequence. */
    static void setChord (Sequencer::Arrangement& arrangement, unsigned int clipUid, const std::shared_ptr<const MusicTheory::Chord>& chord);
};
} // namespace Tonvia::Analysis
