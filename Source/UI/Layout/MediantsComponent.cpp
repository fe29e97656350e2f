#include "UI/Layout/MediantsComponent.h"

namespace Tonvia::UI::Layout
{
MediantsComponent::MediantsComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void MediantsComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}
} // namespace Tonvia::UI::Layout
