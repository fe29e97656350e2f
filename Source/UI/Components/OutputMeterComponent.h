#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Tonvia::UI::Components
{
/** The plug-in's output meter: two thin bars (left above, right below) polled 60 times a
    second, repainted only when a level changed. */
class OutputMeterComponent : public juce::Component,
                             private juce::Timer,
                             public juce::SettableTooltipClient
{
public:
    /** Reads the most recent peak levels of the two output channels as linear gains (the
        processor's getOutputLevels). */
    using LevelSource = std::function<void (float& left, float& right)>;

    explicit OutputMeterComponent (LevelSource getOutputLevels);
    ~OutputMeterComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The bars' rectangles: 3 pixels high, 3 pixels in from the top and bottom. */
    juce::Rectangle<float> getTopBar() const noexcept { return topBar; }
    juce::Rectangle<float> getBottomBar() const noexcept { return bottomBar; }

    /** One poll of the levels; repaints when they changed. */
    void timerCallback() override;

private:
    LevelSource getOutputLevels;
    float left = 0.0f, right = 0.0f;
    juce::Rectangle<float> topBar, bottomBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeterComponent)
};
} // namespace Tonvia::UI::Components
