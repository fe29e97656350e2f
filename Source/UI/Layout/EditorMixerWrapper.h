#pragma once

#include "UI/Layout/ArrangeComponent.h"

namespace Tonvia::UI::Layout
{
/** The Arrange page's lower pane. */
class ArrangeComponent::EditorMixerWrapper : public juce::Component
{
public:
    /** The pane's content: the sidebar, the two view tabs and the MIDI editor or the mixer. */
    class EditorMixerComponent;
};
} // namespace Tonvia::UI::Layout
