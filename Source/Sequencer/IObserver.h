#pragma once

namespace Tonvia::Sequencer
{
/** Common base of every subject's nested Observer interface; a subject keeps its observers
    as pointers to this base and hands them back as its own interface. */
class IObserver
{
};
} // namespace Tonvia::Sequencer
