#pragma once

#include "Sequencer/Actions/OwnerAction.h"
#include "Sequencer/Track.h"

namespace Tonvia::Sequencer
{

/** Base of the placement actions: the track, the clip uid and two values. */
class TrackAction : public OwnerAction<Track>
{
public:
    TrackAction (Track& track, unsigned int clipUid, double first, double second, const ActionContext& context);

protected:
    unsigned int clipUid;
    double first, second;
};

/** perform places the clip at (start, length), undo takes it off with the transforms the
    placement made, and a redo gives the same transforms back. */
class TrackAddClipAction : public TrackAction
{
public:
    TrackAddClipAction (Track& track, unsigned int clipUid, double start, double length, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    Track::PlacementRecord record;
};

/** perform takes the clip off, undo places it back where it was. */
class TrackRemoveClipAction : public TrackAction
{
public:
    TrackRemoveClipAction (Track& track, unsigned int clipUid, const ActionContext& context);
    bool perform() override;
    bool undo() override;
};

/** perform moves the clip to the new start, undo back to the old one. */
class TrackMoveClipAction : public TrackAction
{
public:
    TrackMoveClipAction (Track& track, unsigned int clipUid, double newStart, const ActionContext& context);
    bool perform() override;
    bool undo() override;
};

/** perform gives the clip the new length, undo the old one. */
class TrackResizeClipAction : public TrackAction
{
public:
    TrackResizeClipAction (Track& track, unsigned int clipUid, double newLength, const ActionContext& context);
    bool perform() override;
    bool undo() override;
};
} // namespace Tonvia::Sequencer
