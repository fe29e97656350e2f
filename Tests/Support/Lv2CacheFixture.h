#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Test
{
/** Empties the data folder, installs the probe named by TONVIA_VINTOR there and runs the scanner
    named by TONVIA_QUENBAR over the LV2 folder alone, which writes the plug-in cache as a user's
    scan does. False when the scanner could not run or did not end by itself. Kept apart from
    PluginScanSupport.h, whose message-loop helper clashes with MessagePump.h. */
bool writeLv2CacheWithScanner (const juce::File& lv2Folder);
} // namespace Tonvia::Test
