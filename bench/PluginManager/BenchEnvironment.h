#pragma once

#include <juce_events/juce_events.h>

namespace Tonvia::Bench
{
/** Points HOME and the XDG folders at a fresh temporary folder, removed at exit, and keeps
    JUCE initialised, so that a benchmark never touches the user's plug-in files. Installs
    the probe into the data folder. Made on first use. */
void usePluginBenchEnvironment();
} // namespace Tonvia::Bench
