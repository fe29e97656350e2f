#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <variant>

/** A parameter value: a float, a 16-byte value (an identifier such as a UUID) or an int. */
using ParamValue = std::variant<float, std::array<uint8_t, 16>, int>;

/** The owner of the plug-in's parameters. */
class ParameterManager
{
public:
    /** The one description of a value the user can set; a plain value type, copied freely,
        each copy independent of the one it came from. */
    struct ParamData
    {
        /** The kind of the value. */
        enum class Type : int32_t
        {
            Bool = 0,
            Int = 1,
            Float = 2,
            Choice = 3,
            Big = 4
        };

        /** A host-visible, automatable float parameter from 0 to 1 with default 0. */
        ParamData();

        /** Kind of the value. */
        Type type = Type::Float;

        /** Display name. */
        juce::String name;

        /** Identifier; for a transform also the key of the property it writes. */
        juce::String paramID;

        /** Unit text. */
        juce::String label;

        /** Range of the int and float kinds. */
        juce::NormalisableRange<float> range { 0.0f, 1.0f };

        /** Default of the bool, int, float and choice kinds. */
        float defaultValue = 0.0f;

        /** Default of the 16-byte kind. */
        std::array<uint8_t, 16> defaultBigValue {};

        /** False for a hidden parameter held by the manager. */
        bool isHostParameter = true;

        /** Given to the host parameter's attributes. */
        bool isAutomatable = true;

        /** Run with the current value after the parameter changed; may be empty. */
        std::function<void (float)> parameterCallback;

        /** A property value of the sequencer model as this parameter's value; may be empty. */
        std::function<float (const std::any&)> dataValueToFloat;

        /** This parameter's value as a property value; may be empty. */
        std::function<std::any (float)> floatToDataValue;

        /** As dataValueToFloat for the 16-byte kind; all zero by default. */
        std::function<std::array<uint8_t, 16> (const std::any&)> dataValueToBig;

        /** As floatToDataValue for the 16-byte kind; an empty value by default. */
        std::function<std::any (const std::array<uint8_t, 16>&)> bigToDataValue;

        /** Current value kept with this copy. */
        float value = 0.0f;

        /** Current 16-byte value kept with this copy. */
        std::array<uint8_t, 16> bigValue {};
    };
};
