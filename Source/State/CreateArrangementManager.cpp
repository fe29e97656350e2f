#include "State/CreateArrangementManager.h"

namespace Tonvia::State
{
void CreateArrangementManager::setArrangement (Group group, int index, std::weak_ptr<Sequencer::Arrangement> arrangement)
{
    if (index >= 0 && index < getNumRows (group))
        rows[static_cast<size_t> (group)][static_cast<size_t> (index)] = std::move (arrangement);
}

std::weak_ptr<Sequencer::Arrangement> CreateArrangementManager::find (Group group, int index) const
{
    if (index < 0 || index >= getNumRows (group))
        return {};

    return rows[static_cast<size_t> (group)][static_cast<size_t> (index)];
}
} // namespace Tonvia::State
