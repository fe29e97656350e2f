#include "State/CreateArrangementManager.h"

namespace Tonvia::State
{
CreateArrangementManager::CreateArrangementManager (Create& create, bool flag)
{
    juce::ignoreUnused (create, flag);
}

void CreateArrangementManager::initArrangements (const std::shared_ptr<Sequencer::Arrangement>& mainArrangement,
                                                 const std::shared_ptr<Sequencer::Arrangement>& scaleChordSetArrangement,
                                                 const std::unordered_map<unsigned int, std::shared_ptr<Sequencer::Arrangement>>& projectArrangements,
                                                 const std::string& instrumentId)
{
    juce::ignoreUnused (projectArrangements);
    setArrangement (Group::Progression, 0, mainArrangement);
    setArrangement (Group::Progression, 2, scaleChordSetArrangement);
    instrument = instrumentId;
}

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
