#include "UI/Layout/NeoRiemannianComponent.h"

namespace Tonvia::UI::Layout
{
NeoRiemannianComponent::NeoRiemannianComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void NeoRiemannianComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}
} // namespace Tonvia::UI::Layout
