#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** The Arrange page of the editor: the main arrangement's tracks above, the lower pane below. */
class ArrangeComponent : public juce::Component
{
public:
    /** The lower pane: its bar and, under it, the content component. */
    class EditorMixerWrapper;
};
} // namespace Tonvia::UI::Layout
