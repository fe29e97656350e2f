// The formats of the test build of the probe: the real ones and the fake one.
#include "Support/FakePluginFormat.h"
#include "Vintor.h"

namespace pluginmanager
{
void addProbeFormats (juce::AudioPluginFormatManager& formatManager)
{
    formatManager.addDefaultFormats();
    formatManager.addFormat (new Tonvia::Test::FakePluginFormat());
}
} // namespace pluginmanager
