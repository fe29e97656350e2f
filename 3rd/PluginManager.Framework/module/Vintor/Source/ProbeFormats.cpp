/*
 * Gives a format manager the plug-in formats JUCE enables by default.
 */
#include "Vintor.h"

namespace pluginmanager
{
void addProbeFormats (juce::AudioPluginFormatManager& formatManager)
{
    formatManager.addDefaultFormats();
}
} // namespace pluginmanager
