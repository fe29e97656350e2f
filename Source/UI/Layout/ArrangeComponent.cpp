#include "UI/Layout/ArrangeComponent.h"

namespace Tonvia::UI::Layout
{
ArrangeComponent::ArrangeComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse)
{
}

void ArrangeComponent::load()
{
}

void ArrangeComponent::unload()
{
}
} // namespace Tonvia::UI::Layout
