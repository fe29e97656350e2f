#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Utility
{
/** A bounds constrainer that lets its owner decide: a bounds callback replaces the framework's
    checks, and the owner hears when a resize starts and ends. */
class CustomConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    /** New bounds, previous bounds, stretching left, stretching right: the bounds to apply. */
    using BoundsCallback = std::function<juce::Rectangle<int> (juce::Rectangle<int>, juce::Rectangle<int>, bool, bool)>;

    ~CustomConstrainer() override = default;

    /** With a bounds callback, the new bounds (at least the minimum width wide) go to it and its
        answer replaces them; without one the framework's checks run. */
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    /** Calls the resize-start callback when set. */
    void resizeStart() override;

    /** Calls the resize-end callback when set. */
    void resizeEnd() override;

    /** Decides the bounds of every resize. */
    BoundsCallback boundsCallback;

    /** Hears the start and the end of a resize. */
    std::function<void()> resizeStartCallback, resizeEndCallback;
};
} // namespace Tonvia::UI::Utility
