#pragma once

#include "Sequencer/UndoManager.h"

namespace Tonvia::Sequencer
{
/** An undo manager whose history nobody reads: objects outside the project's registry are
    built on it, so nothing they record reaches the project's history. */
class MockUndoManager : public UndoManager
{
public:
    MockUndoManager() : UndoManager (0, 0) {}
};
} // namespace Tonvia::Sequencer
