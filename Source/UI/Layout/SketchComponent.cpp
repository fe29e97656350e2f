#include "UI/Layout/SketchComponent.h"

namespace Tonvia::UI::Layout
{
SketchComponent::SketchComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void SketchComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}
} // namespace Tonvia::UI::Layout
