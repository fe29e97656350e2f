#include "UI/Layout/CreateComponent.h"

namespace Tonvia::UI::Layout
{
CreateComponent::CreateComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void CreateComponent::load()
{
}

void CreateComponent::unload()
{
}
} // namespace Tonvia::UI::Layout
