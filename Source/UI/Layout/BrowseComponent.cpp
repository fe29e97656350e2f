#include "UI/Layout/BrowseComponent.h"

namespace Tonvia::UI::Layout
{
BrowseComponent::BrowseComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void BrowseComponent::load()
{
}

void BrowseComponent::unload()
{
}
} // namespace Tonvia::UI::Layout
