#pragma once

#include "Plugin/SliderAttachment.h"
#include "UI/Components/LabelledSlider.h"

#include <functional>
#include <memory>

namespace Tonvia::UI::Components
{
/** A mixer channel's volume fader: a handle image over a two-bar vertical level meter fed by a
    level source the owner installs, polled every 33 ms. Opaque. */
class VerticalSliderWithMeter : public LabelledSlider,
                                private juce::MultiTimer
{
public:
    /** Draws only the handle image; the meter is painted by the fader. */
    class VerticalSliderWithMeterLnf : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int thumbRadius = 12;

        /** Loads the handle image. */
        VerticalSliderWithMeterLnf();

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    private:
        juce::Image handle;
    };

    /** Bound to the manager's parameter unless the identifier is empty (the mixer binds later
        by replacing `attachment`). */
    VerticalSliderWithMeter (ParameterManager& manager, const juce::String& parameterID, const juce::String& labelText);
    ~VerticalSliderWithMeter() override;

    /** A channel's level (0 left, 1 right) as a linear gain; the owner keeps what it refers to
        alive, or clears it first. */
    std::function<float (int channel)> getChannelLevel;

    /** The fader's binding, replaceable by its owner. */
    std::unique_ptr<SliderAttachment> attachment;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The 4 × 87 meter, centred. */
    juce::Rectangle<float> getMeterBounds() const noexcept { return leftBar.getUnion (rightBar); }

    /** The emitter's tick, then a repaint. */
    void timerCallback() override;

    /** Timer 1: reads the levels and repaints when they changed. */
    void timerCallback (int timerID) override;

private:
    std::pair<float, float> readLevels() const;

    float lastLeft = 0.0f, lastRight = 0.0f;
    VerticalSliderWithMeterLnf lnf;
    juce::Rectangle<float> leftBar, rightBar;
    juce::ColourGradient gradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSliderWithMeter)
};
} // namespace Tonvia::UI::Components
