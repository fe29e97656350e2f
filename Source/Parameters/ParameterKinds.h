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

/** Makes the description a switch; `texts`, where given, name off and on. */
inline void setBool (ParameterManager::ParamData& description, float defaultValue, const juce::StringArray& texts = {})
{
    description.type = ParameterManager::ParamData::Bool;
    description.choices = texts;
    description.defaultValue = defaultValue;
}
} // namespace Tonvia::Parameters
