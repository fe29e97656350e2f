#include "UI/Layout/SecondaryScaleComponent.h"

namespace Tonvia::UI::Layout
{
SecondaryScaleComponent::SecondaryScaleComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void SecondaryScaleComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}
} // namespace Tonvia::UI::Layout
