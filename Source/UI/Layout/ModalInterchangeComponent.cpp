#include "UI/Layout/ModalInterchangeComponent.h"

namespace Tonvia::UI::Layout
{
ModalInterchangeComponent::ModalInterchangeComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse), clipSelection (selection)
{
}

void ModalInterchangeComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}
} // namespace Tonvia::UI::Layout
