#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Test
{
/** Collects what is written to the framework's log while it lives. */
struct ScopedLogCapture : juce::Logger
{
    ScopedLogCapture() { juce::Logger::setCurrentLogger (this); }
    ~ScopedLogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};
} // namespace Tonvia::Test
