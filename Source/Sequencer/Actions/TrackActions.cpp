/*
 * Turns placement edits on a track into undoable actions over one payload: a clip uid and two
 * doubles whose meaning each subclass picks. Adding and removing use them as start and length,
 * moving and resizing as old and new value. The remove, move and resize constructors read the old
 * state from the track, so they must run before the edit does.
 */
#include "Sequencer/Actions/TrackActions.h"

#include "Sequencer/Track.h"

namespace Tonvia::Sequencer
{
TrackAction::TrackAction (Track& track, unsigned int clip, double firstValue, double secondValue, const ActionContext& contextOfEdit)
    : OwnerAction<Track> (track, contextOfEdit), clipUid (clip), first (firstValue), second (secondValue)
{
}

TrackAddClipAction::TrackAddClipAction (Track& track, unsigned int clip, double start, double length, const ActionContext& contextOfEdit)
    : TrackAction (track, clip, start, length, contextOfEdit)
{
}

bool TrackAddClipAction::perform()
{
    // Perform and undo hand over the same record, so what one call leaves in it is there for the
    // next through repeated undo and redo.
    return withOwner ([this] (Track& track) { track.addClip (context, clipUid, first, second, &record); });
}

bool TrackAddClipAction::undo()
{
    return withOwner ([this] (Track& track) { track.removeClip (context, clipUid, &record); });
}

TrackRemoveClipAction::TrackRemoveClipAction (Track& track, unsigned int clip, const ActionContext& contextOfEdit)
    : TrackAction (track, clip, track.getClipStart (clip), track.getClipLength (clip), contextOfEdit)
{
}

bool TrackRemoveClipAction::perform()
{
    return withOwner ([this] (Track& track) { track.removeClip (context, clipUid); });
}

bool TrackRemoveClipAction::undo()
{
    return withOwner ([this] (Track& track) { track.addClip (context, clipUid, first, second); });
}

// For a move from 4.0 to 10.0, first is 4.0 and second is 10.0. Both are absolute positions, so
// repeated undo and redo cannot accumulate drift.
TrackMoveClipAction::TrackMoveClipAction (Track& track, unsigned int clip, double newStart, const ActionContext& contextOfEdit)
    : TrackAction (track, clip, track.getClipStart (clip), newStart, contextOfEdit)
{
}

bool TrackMoveClipAction::perform()
{
    return withOwner ([this] (Track& track) { track.moveClip (context, clipUid, second); });
}

bool TrackMoveClipAction::undo()
{
    return withOwner ([this] (Track& track) { track.moveClip (context, clipUid, first); });
}

TrackResizeClipAction::TrackResizeClipAction (Track& track, unsigned int clip, double newLength, const ActionContext& contextOfEdit)
    : TrackAction (track, clip, track.getClipLength (clip), newLength, contextOfEdit)
{
}

bool TrackResizeClipAction::perform()
{
    return withOwner ([this] (Track& track) { track.resizeClip (context, clipUid, second); });
}

bool TrackResizeClipAction::undo()
{
    return withOwner ([this] (Track& track) { track.resizeClip (context, clipUid, first); });
}
} // namespace Tonvia::Sequencer
