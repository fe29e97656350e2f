/*
 * Hands out descriptions by index and substitutes a fallback for an index outside the list, so
 * defining or reading with a bad index stays within valid memory.
 */
#include "Parameters/ParamSet.h"

namespace Tonvia::Parameters
{
ParamSet::ParamSet (std::size_t count) : params (count)
{
}

const ParameterManager::ParamData& ParamSet::getParam (int index) const
{
    // A negative index is rejected too: contains casts it to an unsigned type, where -1 becomes a
    // huge number.
    return contains (index) ? params[static_cast<std::size_t> (index)] : fallback;
}

ParameterManager::ParamData& ParamSet::_getParam (int index)
{
    // Shared by all sets and separate from the fallback member that getParam returns.
    static ParameterManager::ParamData sharedFallback;
    return contains (index) ? params[static_cast<std::size_t> (index)] : sharedFallback;
}

ParameterManager::ParamData& ParamSet::define (int index, const juce::String& paramID, const juce::String& name)
{
    auto& description = _getParam (index);
    description.paramID = paramID;
    description.name = name;
    return description;
}

void ParamSet::setParameterCallback (int index, std::function<void (float)> callback)
{
    _getParam (index).parameterCallback = std::move (callback);
}
} // namespace Tonvia::Parameters
