/*
 * Carries property values between their std::any storage and the two forms a parameter works with,
 * a float or a 16-byte key. Reading a std::any checks the stored type without throwing, so a
 * mismatch falls back to zero. Both directions must agree on the exact type: a stored int is not
 * read as a float.
 */
#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Transforms
{
namespace
{
template <class T>
float numberToFloat (const std::any& value)
{
    const auto* stored = std::any_cast<T> (&value);
    return stored != nullptr ? static_cast<float> (*stored) : 0.0f;
}
} // namespace

float boolDataToFloat (const std::any& value)
{
    const auto* stored = std::any_cast<bool> (&value);
    return stored != nullptr && *stored ? 1.0f : 0.0f;
}

std::any floatToBoolData (float value)
{
    return value != 0.0f;
}

float intDataToFloat (const std::any& value)
{
    return numberToFloat<int> (value);
}

std::any floatToIntData (float value)
{
    return static_cast<int> (value);
}

float floatDataToFloat (const std::any& value)
{
    return numberToFloat<float> (value);
}

std::any floatTofloatData (float value)
{
    return value;
}

std::array<uint8_t, 16> intToBig (int value)
{
    std::array<uint8_t, 16> bytes {};
    // Shifting the unsigned form keeps negative values exact: 300 fills bytes 0 and 1 with 44 and
    // 1, and -1 fills bytes 0 to 3 with 255.
    const auto bits = static_cast<uint32_t> (value);

    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t> (bits >> (8 * i));

    return bytes;
}

int bigToInt (const std::array<uint8_t, 16>& bytes)
{
    uint32_t bits = 0;

    for (size_t i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t> (bytes[i]) << (8 * i);

    return static_cast<int> (bits);
}

std::array<uint8_t, 16> dataValueUuidToBig (const std::any& value)
{
    std::array<uint8_t, 16> bytes {};

    if (const auto* uuid = std::any_cast<juce::Uuid> (&value))
        std::memcpy (bytes.data(), uuid->getRawData(), bytes.size());

    return bytes;
}

std::any bigToUuidChoiceData (const std::array<uint8_t, 16>& bytes)
{
    return juce::Uuid (bytes.data());
}
} // namespace Tonvia::Sequencer::Transforms
