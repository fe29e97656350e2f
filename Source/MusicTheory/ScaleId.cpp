/*
 * Converts a scale's identity to text or raw bytes and back, and orders ids so that they can key a
 * sorted map. The text constructors share one dash-stripping helper, while the binary read fills
 * temporaries and commits them only when both are complete.
 */
#include "MusicTheory/ScaleId.h"

#include <array>

namespace Tonvia::MusicTheory
{
namespace
{
juce::Uuid uuidFromText (const juce::String& text)
{
    return juce::Uuid (text.removeCharacters ("-"));
}

bool readUuid (juce::InputStream& in, juce::Uuid& result)
{
    std::array<juce::uint8, 16> bytes {};

    if (in.read (bytes.data(), static_cast<int> (bytes.size())) != static_cast<int> (bytes.size()))
        return false;

    result = juce::Uuid (bytes.data());
    return true;
}
} // namespace

ScaleId::ScaleId (const juce::Uuid& root, const juce::Uuid& type) : rootUuid (root), typeUuid (type) {}

// Without a comma the whole text is taken as the root and the type part is empty.
ScaleId::ScaleId (const juce::String& text)
    : ScaleId (text.upToFirstOccurrenceOf (",", false, false), text.fromFirstOccurrenceOf (",", false, false))
{
}

ScaleId::ScaleId (const juce::String& rootText, const juce::String& typeText)
    : rootUuid (uuidFromText (rootText)), typeUuid (uuidFromText (typeText))
{
}

juce::String ScaleId::toString() const
{
    return rootUuid.toString() + "," + typeUuid.toString();
}

void ScaleId::deserialize (juce::InputStream& in, bool& ok)
{
    juce::Uuid root { juce::Uuid::null() }, type { juce::Uuid::null() };

    // A short first read skips the second. Bytes already consumed are not given back to the
    // stream.
    if (readUuid (in, root) && readUuid (in, type))
    {
        rootUuid = root;
        typeUuid = type;
        return;
    }

    ok = false;
}

bool ScaleId::operator== (const ScaleId& other) const noexcept
{
    return rootUuid == other.rootUuid && typeUuid == other.typeUuid;
}

bool ScaleId::operator< (const ScaleId& other) const noexcept
{
    if (rootUuid != other.rootUuid)
        return rootUuid < other.rootUuid;

    return typeUuid < other.typeUuid;
}
} // namespace Tonvia::MusicTheory
