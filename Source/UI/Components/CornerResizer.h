#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The editor's own bottom-right resizer, drawn as the framework's resizable corner: it stays
    above the scaled main component, which would cover the framework's own corner. Built on the
    component to resize and the constrainer whose limits it keeps. */
class CornerResizer : public juce::ResizableCornerComponent
{
public:
    using juce::ResizableCornerComponent::ResizableCornerComponent;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CornerResizer)
};
} // namespace Tonvia::UI::Components
