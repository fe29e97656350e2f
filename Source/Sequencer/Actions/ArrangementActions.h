#pragma once

#include "Sequencer/Actions/OwnerAction.h"

#include <memory>

namespace Tonvia::Sequencer
{
class Arrangement;
class Clip;
class Track;

/** Base of the actions on an arrangement's clips and tracks; each keeps its object alive. */
class ArrangementAction : public OwnerAction<Arrangement>
{
public:
    using OwnerAction<Arrangement>::OwnerAction;
};

/** perform adds the clip, undo removes it. */
class ArrangementAddClipAction : public ArrangementAction
{
public:
    ArrangementAddClipAction (Arrangement& arrangement, std::shared_ptr<Clip> clip, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Clip> clip;
};

/** perform removes the clip, undo adds it back. */
class ArrangementRemoveClipAction : public ArrangementAction
{
public:
    ArrangementRemoveClipAction (Arrangement& arrangement, std::shared_ptr<Clip> clip, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Clip> clip;
};

/** perform inserts the track after the stored uid, undo removes it. */
class ArrangementAddTrackAction : public ArrangementAction
{
public:
    ArrangementAddTrackAction (Arrangement& arrangement, std::shared_ptr<Track> track, unsigned int afterUid, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Track> track;
    unsigned int afterUid;
};

/** perform inserts the track first, undo removes it. */
class ArrangementAddTrackAtBeginAction : public ArrangementAction
{
public:
    ArrangementAddTrackAtBeginAction (Arrangement& arrangement, std::shared_ptr<Track> track, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Track> track;
};

/** perform removes the track, undo puts it back where it was. */
class ArrangementRemoveTrackAction : public ArrangementAction
{
public:
    ArrangementRemoveTrackAction (Arrangement& arrangement, std::shared_ptr<Track> track, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Track> track;
    unsigned int beforeUid;
};
} // namespace Tonvia::Sequencer
