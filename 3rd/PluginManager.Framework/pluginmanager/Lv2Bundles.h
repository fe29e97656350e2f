#pragma once

#include <juce_core/juce_core.h>

namespace pluginmanager
{
/** Where LV2 plug-ins live. The framework's LV2 format lists every plug-in it knows of, those
    of its default folders too, whatever folders it is asked to search; this tells which of
    them lie in the folders asked for. */
struct Lv2Bundles
{
    /** The URIs of the LV2 plug-ins whose bundles lie in one of these folders; none when no
        folder is given. */
    static juce::StringArray findPluginsUnder (const juce::FileSearchPath& folders);

    /** The identifiers among these that findPluginsUnder finds in the folders, in their order. */
    static juce::StringArray keepPluginsUnder (const juce::StringArray& identifiers, const juce::FileSearchPath& folders);
};
} // namespace pluginmanager
