#include "UI/Layout/MixersComponent.h"

namespace Tonvia::UI::Layout
{
MixersComponent::MixersComponent (Plugin::PluginAudioProcessor& owner, TrackSelection* selection)
    : processor (owner), selectedTrack (selection)
{
    juce::ignoreUnused (processor, selectedTrack);
}

void MixersComponent::rebuild()
{
    removeAllChildren();
}
} // namespace Tonvia::UI::Layout
