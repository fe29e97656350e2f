#pragma once

#include "Sequencer/UndoManager.h"

namespace Tonvia::Sequencer
{
/** An undo manager whose history nobody reads: objects outside the project's registry are
    built on it, so nothing they record reaches the project's history. Recording stays
    suspended for its whole life, so it never holds actions either (a process-wide instance
    would otherwise keep them past the end of the program's leak checks). */
class MockUndoManager : public UndoManager
{
public:
    MockUndoManager() : UndoManager (0, 0) {}

private:
    ScopedSuspend neverRecord { *this };
};
} // namespace Tonvia::Sequencer
