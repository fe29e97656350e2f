#pragma once

#include "Data/ExpressionSets.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Properties.h"
#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Transforms
{
/** A hidden 16-byte choice over the texts, keyed by each text's index (intToBig), starting at
    `value`; its property is an int. */
ParameterManager::ParamData makeChoiceParameter (const juce::String& name,
                                                 const juce::String& identifier,
                                                 const juce::StringArray& texts,
                                                 int value,
                                                 std::function<ParameterManager::BigValue (const std::any&)> toBig,
                                                 std::function<std::any (const ParameterManager::BigValue&)> fromBig);

/** makeChoiceParameter with the choice conversions of the enumeration T. */
template <class T>
ParameterManager::ParamData makeChoiceParameter (const juce::String& name, const juce::String& identifier, const juce::StringArray& texts, int value)
{
    return makeChoiceParameter (name, identifier, texts, value, choiceDataToBig<T>, bigToChoiceData<T>);
}

/** A hidden 16-byte choice over the expression sets, keyed by each set's UUID bytes and named
    after the set (a UUID met twice keeps its first place), starting at `value`; its property is
    a UUID. */
ParameterManager::ParamData makeExpressionSetParameter (const juce::String& name,
                                                        const juce::String& identifier,
                                                        const Data::ExpressionSets::SetList& sets,
                                                        const juce::Uuid& value);

/** A hidden whole-number parameter from `start` to `end` in steps of 1, starting at `value`;
    its property is an int. */
ParameterManager::ParamData makeIntParameter (const juce::String& name, const juce::String& identifier, int start, int end, int value);

/** A hidden real-number parameter over the range, starting at `value`; its property is a float. */
ParameterManager::ParamData makeFloatParameter (const juce::String& name,
                                                const juce::String& identifier,
                                                juce::NormalisableRange<float> range,
                                                float value);

/** The stored float of the key, or the fallback when it is absent, of another type or not finite. */
float getFiniteFloat (const Properties& properties, std::string_view key, float fallback);

/** The stored int of the key when it lies in [lowest, highest], else the fallback. */
int getIntInRange (const Properties& properties, std::string_view key, int lowest, int highest, int fallback);
} // namespace Tonvia::Sequencer::Transforms
