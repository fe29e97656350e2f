/*
 * Builds a rhythm phrase from the slice's own notes: each playable event copies the note at its
 * index and takes its pitch, velocity and timing from the event and the set. Snapshot::playPhrase
 * and Transform::applyExpressionTransform share playRhythm; the first lends it the workspace's
 * pool, the second a buffer local to the call. The slice is read throughout the loop and
 * overwritten last, so the output buffer must be a separate vector.
 */
#include "Sequencer/Transforms/Rhythms.h"

#include <cmath>

namespace Tonvia::Sequencer::Expression::Rhythms
{
namespace
{
bool isPlayable (const Data::ExpressionEvent& event, size_t notes)
{
    return event.noteIndex >= 0 && static_cast<size_t> (event.noteIndex) < notes && event.duration != 0;
}

// The phrase over the slice, built in `output`; the slice is replaced only on success.
bool playRhythm (std::vector<TransformedNote>& slice, const Data::ExpressionSet& set, double speedFactor, std::vector<TransformedNote>& output)
{
    const auto& events = set.expressionsData.events;
    const auto notes = slice.size();
    const auto step = 960.0 / speedFactor;

    // A factor of 0 gives an infinite step and a negative one a negative step. Either fails only
    // if some event would have played; otherwise the phrase is silent and the slice is emptied.
    if (! (step > 0.0) || ! std::isfinite (step))
    {
        if (std::any_of (events.begin(), events.end(), [notes] (const auto& event) { return isPlayable (event, notes); }))
            return false;

        slice.clear();
        return true;
    }

    const auto ticksPerBeat = set.expressionsData.metaData.ticksPerBeat;
    // Widened before the sum so that a large octaveDiff cannot overflow int. With octaveDiff 0,
    // key 60 sounds at 72.
    const auto transposition = 12 * (static_cast<long long> (set.octaveDiff) + 1);
    output.clear();

    for (const auto& event : events)
    {
        if (! isPlayable (event, notes))
            continue;

        if (ticksPerBeat <= 0)
            return false;

        const auto& source = slice[static_cast<size_t> (event.noteIndex)];
        const auto pitch = source.noteKey + transposition;

        if (pitch < 0 || pitch > 127)
            continue;

        auto& note = output.emplace_back (source);
        note.noteKey = static_cast<unsigned char> (pitch);
        note.noteVelocity = ExpressionTransform::getExpressionVelocity (source.noteVelocity, event.velocity);
        // At 480 ticks per beat, position 480 lands on 960 with a speed factor of 1 and on 480
        // with a factor of 2.
        note.timeStart = event.position * step / ticksPerBeat;
        note.timeLength = event.duration * step / ticksPerBeat;
    }

    slice.assign (output.begin(), output.end());
    return true;
}
} // namespace

bool Snapshot::playPhrase (std::vector<TransformedNote>& slice, const Phrase& phrase, MotionTransform::Workspace& workspace) const
{
    return playRhythm (slice, *phrase.set, speedFactor, workspace.pool);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : ExpressionTransform (uid, owner, manager, serialise, pattern)
{
}

bool Transform::applyExpressionTransform (std::vector<TransformedNote>& slice,
                                          const std::shared_ptr<const Data::ExpressionSet>& set,
                                          const std::shared_ptr<Chord>&,
                                          double speedFactor) const
{
    if (set == nullptr)
        return false;

    std::vector<TransformedNote> output;
    return playRhythm (slice, *ExpressionSnapshot::getPlayedSet (set, slice.size()), speedFactor, output);
}

Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.prepare (readMotionSettings(), getExpressionSet(), getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal))));
    return snapshot;
}
} // namespace Tonvia::Sequencer::Expression::Rhythms
