#include "Plugin/PluginProcessor.h"

// Each bundle compiles this file with its own flavour; the processor library is shared.
#ifndef TONVIA_BUILD_FLAVOUR
 #error "TONVIA_BUILD_FLAVOUR names the bundle's BuildFlavour"
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Tonvia::Plugin::PluginAudioProcessor (Tonvia::Plugin::BuildFlavour::TONVIA_BUILD_FLAVOUR);
}
