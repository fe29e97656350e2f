#pragma once

#include "Sequencer/Actions/OwnerAction.h"

#include <memory>

namespace Tonvia::Sequencer
{
class Arrangement;
class Project;
class Transform;

/** Base of the actions on a project's tables; each keeps its object alive while it sits in the history. */
class ProjectAction : public OwnerAction<Project>
{
public:
    using OwnerAction<Project>::OwnerAction;
};

/** perform adds the arrangement, undo removes it. */
class ProjectAddArrangementAction : public ProjectAction
{
public:
    ProjectAddArrangementAction (Project& project, std::shared_ptr<Arrangement> arrangement, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Arrangement> arrangement;
};

/** perform adds the transform, undo removes it. */
class ProjectAddTransformAction : public ProjectAction
{
public:
    ProjectAddTransformAction (Project& project, std::shared_ptr<Transform> transform, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Transform> transform;
};

/** perform removes the transform, undo adds it back. */
class ProjectRemoveTransformAction : public ProjectAction
{
public:
    ProjectRemoveTransformAction (Project& project, std::shared_ptr<Transform> transform, const ActionContext& context);
    bool perform() override;
    bool undo() override;

private:
    std::shared_ptr<Transform> transform;
};
} // namespace Tonvia::Sequencer
