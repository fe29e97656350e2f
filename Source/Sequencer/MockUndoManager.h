#pragma once

#include "Sequencer/UndoManager.h"

namespace Tonvia::Sequencer
{
/** An undo manager whose history nobody reads: objects outside the project's registry are
    built on it, so nothing they record reaches the project's history. It performs every
    action at once and keeps none, because one instance lives as long as the process and
    the framework would keep every joining action of its one open transaction. */
class MockUndoManager : public UndoManager
{
public:
    MockUndoManager() : UndoManager (0, 0) {}

private:
    ScopedSuspend recordingSuspended { *this };
};
} // namespace Tonvia::Sequencer
