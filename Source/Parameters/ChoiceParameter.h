#pragma once

#include "Plugin/ParameterManager.h"

namespace Tonvia::Parameters
{
/** Makes the description a choice among `choices` with the default index `defaultIndex`, its range
    running over the indices. */
inline void setChoices (ParameterManager::ParamData& description, const juce::StringArray& choices, int defaultIndex)
{
    description.type = ParameterManager::ParamData::Choice;
    description.choices = choices;
    description.range = { 0.0f, static_cast<float> (choices.size() - 1), 0.0f, 1.0f };
    description.defaultValue = static_cast<float> (defaultIndex);
}
} // namespace Tonvia::Parameters
