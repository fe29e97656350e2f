#pragma once

#include <memory>

namespace pluginmanager
{
class PluginManager;
}

namespace Tonvia
{
class KeyboardStateManager;
}

namespace Tonvia::Sequencer
{
class Arrangement;
}

namespace Tonvia::Playback
{
/** What the playback engines use of the processor that owns them. The processor implements
    it; tests hand the engines a small double. */
class EngineHost
{
public:
    virtual ~EngineHost() = default;

    /** The list and factory of hosted plug-ins. */
    virtual pluginmanager::PluginManager& getPluginManager() = 0;

    /** The main arrangement, whose tracks the engines play. */
    virtual std::shared_ptr<Sequencer::Arrangement> getArrangement() const = 0;

    /** The on-screen keyboard's state store, lit by the engines for the notes they sound. */
    virtual KeyboardStateManager& getKeyboardState() = 0;
};
} // namespace Tonvia::Playback
