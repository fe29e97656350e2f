/*
 * Clones transforms by serialising a prototype, building a blank one of the same type through the
 * project's type table, and deserialising the prototype's data into it. The factory's own save and
 * restore go through the same tree, nested under "transforms".
 */
#include "Sequencer/Transforms/TransformFactory.h"

#include "Sequencer/Project.h"

namespace Tonvia::Sequencer
{
MockUndoManager& TransformFactory::mockUndoManager()
{
    static MockUndoManager manager;
    return manager;
}

TransformFactory::TransformFactory (Project& owner, Configure configureFunction, std::shared_ptr<Transform> prototypeTransform)
    : project (owner), configure (std::move (configureFunction)), prototype (std::move (prototypeTransform))
{
}

// The unnamed project argument is ignored: the copy belongs to the factory's own project and uses
// its undo manager.
std::shared_ptr<Transform> TransformFactory::createTransform (Project&, unsigned int uid, bool serialise) const
{
    if (prototype == nullptr)
        return {};

    const auto data = prototype->serialize();
    const auto typeName = data.getOrDefault ("transformType", std::string {});
    auto transform = Project::createTransformUnmanaged (project, project.getUndoManager(), typeName, InvalidUid, juce::Uuid::null(), serialise);

    if (transform == nullptr)
        return {};

    // Overriding "uid" before deserialising gives the copy the requested uid instead of the
    // prototype's; configure runs last so that the restored properties cannot overwrite its
    // changes.
    auto withUid = data;
    withUid.set ("uid", uid);
    transform->deserialize (withUid);

    if (configure)
        configure (transform);

    return transform;
}

SerializedData TransformFactory::serialize() const
{
    SerializedData data;

    if (prototype != nullptr)
        data.set ("transforms", prototype->serialize());

    return data;
}

void TransformFactory::deserialize (const SerializedData& data)
{
    const auto tree = data.getOrDefault ("transforms", SerializedData {});
    const auto typeName = tree.getOrDefault ("transformType", std::string {});

    if (typeName.empty())
        return;

    // An unknown type leaves the current prototype in place.
    if (auto restored = Project::createTransformUnmanaged (project, mockUndoManager(), typeName, InvalidUid, juce::Uuid::null(), true))
    {
        restored->deserialize (tree);
        prototype = std::move (restored);
    }
}
} // namespace Tonvia::Sequencer
