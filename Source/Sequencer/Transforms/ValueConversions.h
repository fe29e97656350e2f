#pragma once

#include <juce_core/juce_core.h>

#include <any>
#include <array>
#include <cstdint>
#include <cstring>

/** Conversions between a stored property value and a parameter's float or 16-byte value.
    A choice is always stored as an int, whatever enumeration it stands for. */
namespace Tonvia::Sequencer::Transforms
{
/** 1 for true, 0 for false or a value of another type. */
float boolDataToFloat (const std::any& value);

/** True when the float is not 0 (a NaN counts as not 0). */
std::any floatToBoolData (float value);

/** The int as a float; 0 for a value of another type. */
float intDataToFloat (const std::any& value);

/** The float truncated toward zero, as an int. */
std::any floatToIntData (float value);

/** The float unchanged; 0 for a value of another type. */
float floatDataToFloat (const std::any& value);

/** The float. */
std::any floatTofloatData (float value);

/** A 16-byte key holding the int little-endian in bytes 0 to 3 and zeros after. */
std::array<uint8_t, 16> intToBig (int value);

/** Bytes 0 to 3 of a key read as a little-endian int. */
int bigToInt (const std::array<uint8_t, 16>& bytes);

/** A stored choice (an int) as a 16-byte key; 16 zero bytes for a value of another type.
    T only names the enumeration. */
template <class T>
std::array<uint8_t, 16> choiceDataToBig (const std::any& value)
{
    const auto* index = std::any_cast<int> (&value);
    return index != nullptr ? intToBig (*index) : std::array<uint8_t, 16> {};
}

/** The int of a 16-byte choice key, as a stored value. T only names the enumeration. */
template <class T>
std::any bigToChoiceData (const std::array<uint8_t, 16>& bytes)
{
    return bigToInt (bytes);
}

/** A stored UUID's 16 raw bytes; the null UUID for a value of another type. */
std::array<uint8_t, 16> dataValueUuidToBig (const std::any& value);

/** A UUID made from 16 raw bytes. */
std::any bigToUuidChoiceData (const std::array<uint8_t, 16>& bytes);
} // namespace Tonvia::Sequencer::Transforms
