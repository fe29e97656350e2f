/*
 * Exposes the project's add and remove operations for arrangements and transforms as undoable
 * actions, with perform and undo as exact mirrors. Each action passes the same shared pointer in
 * both directions, so undo and redo bring back the identical object rather than a rebuilt one. The
 * project is reached only through withOwner, whose result becomes the result of the action.
 */
#include "Sequencer/Actions/ProjectActions.h"

#include "Sequencer/Project.h"

namespace Tonvia::Sequencer
{
ProjectAddArrangementAction::ProjectAddArrangementAction (Project& target, std::shared_ptr<Arrangement> added, const ActionContext& contextOfEdit)
    : ProjectAction (target, contextOfEdit), arrangement (std::move (added))
{
}

bool ProjectAddArrangementAction::perform()
{
    return withOwner ([this] (Project& project) { project.addArrangement (context, arrangement); });
}

bool ProjectAddArrangementAction::undo()
{
    return withOwner ([this] (Project& project) { project.removeArrangement (context, arrangement); });
}

ProjectAddTransformAction::ProjectAddTransformAction (Project& target, std::shared_ptr<Transform> added, const ActionContext& contextOfEdit)
    : ProjectAction (target, contextOfEdit), transform (std::move (added))
{
}

bool ProjectAddTransformAction::perform()
{
    return withOwner ([this] (Project& project) { project.addTransform (context, transform); });
}

bool ProjectAddTransformAction::undo()
{
    return withOwner ([this] (Project& project) { project.removeTransform (context, transform); });
}

ProjectRemoveTransformAction::ProjectRemoveTransformAction (Project& target, std::shared_ptr<Transform> removed, const ActionContext& contextOfEdit)
    : ProjectAction (target, contextOfEdit), transform (std::move (removed))
{
}

bool ProjectRemoveTransformAction::perform()
{
    return withOwner ([this] (Project& project) { project.removeTransform (context, transform); });
}

// The action's own shared pointer is what keeps the transform available here after the project has
// let go of it.
bool ProjectRemoveTransformAction::undo()
{
    return withOwner ([this] (Project& project) { project.addTransform (context, transform); });
}
} // namespace Tonvia::Sequencer
