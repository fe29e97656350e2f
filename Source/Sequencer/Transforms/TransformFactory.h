#pragma once

#include "Sequencer/MockUndoManager.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/Transforms/Transform.h"
#include "Utilities/NonCopyable.h"

#include <functional>
#include <memory>

namespace Tonvia::Sequencer
{
class Project;

/** Makes project transforms that are copies of one configured prototype; a track keeps one as
    its default transform, and it saves and restores itself. */
class TransformFactory : public Serializable,
                         public Utilities::NonCopyable
{
public:
    /** Run on every transform the factory makes. */
    using Configure = std::function<void (std::shared_ptr<Transform>)>;

    /** An empty factory for the project. */
    explicit TransformFactory (Project& project, Configure configure = {}, std::shared_ptr<Transform> prototype = {});

    /** A factory whose prototype is a T with uid 0 on the mock undo manager. */
    template <class T, class... Args>
    static std::unique_ptr<TransformFactory> create (Project& project, bool serialise, Configure configure, Args&&... args)
    {
        auto prototype = Transform::make_shared<T> (InvalidUid, project, mockUndoManager(), serialise, std::forward<Args> (args)...);
        return std::make_unique<TransformFactory> (project, std::move (configure), std::move (prototype));
    }

    /** A new transform of the prototype's type with its properties and the given uid, not
        added to the project; empty without a prototype or for a type the table lacks. */
    std::shared_ptr<Transform> createTransform (Project& project, unsigned int uid, bool serialise) const;

    /** "transforms" holding the prototype's tree, or an empty tree. */
    SerializedData serialize() const override;

    /** Rebuilds the prototype from "transforms" when it names a known type. */
    void deserialize (const SerializedData& data) override;

    /** The prototype, empty when there is none. */
    const std::shared_ptr<Transform>& getPrototype() const noexcept { return prototype; }

    /** The process-wide history nobody reads, for prototypes and unmanaged transforms; made on
        first use, so no static initialisation can reach it unbuilt. */
    static MockUndoManager& mockUndoManager();

private:
    Project& project;
    Configure configure;
    std::shared_ptr<Transform> prototype;
};
} // namespace Tonvia::Sequencer
