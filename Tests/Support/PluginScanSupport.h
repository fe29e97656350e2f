#pragma once

#include "MessagePump.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Tonvia::Test
{
/** Empties the plug-in manager's data folder (the test's own HOME) and creates it again. */
void resetPluginDataFolder();

/** Copies a probe program into the data folder, where the scanner runs it. */
void installProbe (const juce::File& executable);

/** The file named by an environment variable that CTest sets; the empty file when unset. */
juce::File fileFromEnvironment (const char* variable);

/** How long a scan test waits for the scanner's notices: each probe may take seconds. */
inline constexpr int scanTimeoutMs = 60000;

/** The lines of a text file, without empty ones. */
juce::StringArray readLines (const juce::File& file);
} // namespace Tonvia::Test
