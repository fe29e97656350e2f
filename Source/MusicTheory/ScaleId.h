#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::MusicTheory
{
// The persistent key of a scale: its root note's UUID and its scale type's UUID.
// Text form: both UUIDs as 32 lower-case hex digits joined by ","; binary form: 16 + 16 raw bytes.
class ScaleId
{
public:
    static constexpr int textLength = 65;
    static constexpr int binarySize = 32;

    ScaleId() = default;
    ScaleId (const juce::Uuid& rootUuid, const juce::Uuid& typeUuid);
    explicit ScaleId (const juce::String& text);
    ScaleId (const juce::String& rootText, const juce::String& typeText);

    juce::String toString() const;

    // Replaces both UUIDs only when 32 bytes could be read; otherwise sets ok to false and keeps the id.
    // A successful read leaves ok as the caller set it, so several records can share one flag.
    void deserialize (juce::InputStream& in, bool& ok);

    const juce::Uuid& getRootUuid() const noexcept { return rootUuid; }
    const juce::Uuid& getTypeUuid() const noexcept { return typeUuid; }

    bool operator== (const ScaleId& other) const noexcept;
    bool operator!= (const ScaleId& other) const noexcept { return ! operator== (other); }
    bool operator< (const ScaleId& other) const noexcept;

private:
    juce::Uuid rootUuid { juce::Uuid::null() };
    juce::Uuid typeUuid { juce::Uuid::null() };
};
} // namespace Tonvia::MusicTheory
