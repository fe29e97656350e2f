/*
 * Builds the parameter descriptions that transforms expose and reads stored properties back with
 * validation. Each public builder starts from one hidden description, then adds a default, an
 * equal current value and a pair of conversions between the property's type and the parameter's.
 * Choices and expression sets share the 16-byte route, while ints and floats use the float route.
 * The two getters at the end work on the property bag alone and replace unusable values with a
 * fallback.
 */
#include "Sequencer/Transforms/TransformParameters.h"

#include <cmath>

namespace Tonvia::Sequencer::Transforms
{
namespace
{
// Every transform parameter lives in the transform's property bag, never in the host's list.
ParameterManager::ParamData makeHiddenParameter (ParameterManager::ParamData::Type type, const juce::String& name, const juce::String& identifier)
{
    ParameterManager::ParamData description;
    description.type = type;
    description.name = name;
    description.paramID = identifier;
    description.isHostParameter = false;
    return description;
}

// The default and the current value start equal. No choices are filled in here, so callers add
// them under keys encoded the same way as the value, or the value would match none of them.
ParameterManager::ParamData makeBigParameter (const juce::String& name,
                                              const juce::String& identifier,
                                              const ParameterManager::BigValue& value,
                                              std::function<ParameterManager::BigValue (const std::any&)> toBig,
                                              std::function<std::any (const ParameterManager::BigValue&)> fromBig)
{
    auto description = makeHiddenParameter (ParameterManager::ParamData::Type::Big, name, identifier);
    description.defaultBigValue = value;
    description.bigValue = value;
    description.dataValueToBig = std::move (toBig);
    description.bigToDataValue = std::move (fromBig);
    return description;
}
} // namespace

ParameterManager::ParamData makeChoiceParameter (const juce::String& name,
                                                 const juce::String& identifier,
                                                 const juce::StringArray& texts,
                                                 int value,
                                                 std::function<ParameterManager::BigValue (const std::any&)> toBig,
                                                 std::function<std::any (const ParameterManager::BigValue&)> fromBig)
{
    auto description = makeBigParameter (name, identifier, intToBig (value), std::move (toBig), std::move (fromBig));

    // Keys are positions in the list: with three texts the keys are intToBig of 0, 1 and 2, and a
    // value of 1 starts on texts[1]. Reordering the texts therefore changes what an already stored
    // index means.
    for (int index = 0; index < texts.size(); ++index)
        description.bigChoices[intToBig (index)] = texts[index];

    return description;
}

ParameterManager::ParamData makeExpressionSetParameter (const juce::String& name,
                                                        const juce::String& identifier,
                                                        const Data::ExpressionSets::SetList& sets,
                                                        const juce::Uuid& value)
{
    // One encoding serves the starting value, the stored property and the choice keys below, which
    // is what lets a stored UUID find its set.
    auto description = makeBigParameter (name, identifier, dataValueUuidToBig (value), dataValueUuidToBig, bigToUuidChoiceData);

    // try_emplace leaves an existing key alone, where operator[] would let a later duplicate
    // rename the choice. The list's entries are dereferenced unchecked, so none may be null.
    for (const auto& set : sets)
        description.bigChoices.try_emplace (dataValueUuidToBig (set->uuid), set->name);

    return description;
}

ParameterManager::ParamData makeIntParameter (const juce::String& name, const juce::String& identifier, int start, int end, int value)
{
    auto description = makeHiddenParameter (ParameterManager::ParamData::Type::Int, name, identifier);
    // The bounds pass through float, which holds whole numbers exactly only up to 16777216 in
    // magnitude.
    description.range = { static_cast<float> (start), static_cast<float> (end), 1.0f };
    description.defaultValue = static_cast<float> (value);
    description.value = description.defaultValue;
    description.dataValueToFloat = intDataToFloat;
    description.floatToDataValue = floatToIntData;
    return description;
}

ParameterManager::ParamData makeFloatParameter (const juce::String& name,
                                                const juce::String& identifier,
                                                juce::NormalisableRange<float> range,
                                                float value)
{
    auto description = makeHiddenParameter (ParameterManager::ParamData::Type::Float, name, identifier);
    description.range = range;
    description.defaultValue = value;
    description.value = value;
    description.dataValueToFloat = floatDataToFloat;
    description.floatToDataValue = floatTofloatData;
    return description;
}

float getFiniteFloat (const Properties& properties, std::string_view key, float fallback)
{
    const auto value = properties.getOrDefault (key, fallback);
    // Catches a stored NaN or infinity, which would otherwise spread through later arithmetic. The
    // fallback is returned unchecked, so it should itself be finite.
    return std::isfinite (value) ? value : fallback;
}

int getIntInRange (const Properties& properties, std::string_view key, int lowest, int highest, int fallback)
{
    const auto value = properties.getOrDefault (key, fallback);
    // Out-of-range values are replaced, not clamped: with limits 0 to 10 and fallback 4, a stored
    // 12 gives 4, not 10. Both limits are accepted values, and the fallback may lie outside them,
    // for instance to mark an unset property.
    return value >= lowest && value <= highest ? value : fallback;
}
} // namespace Tonvia::Sequencer::Transforms
