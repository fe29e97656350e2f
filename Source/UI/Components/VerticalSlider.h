#pragma once

#include "Plugin/SliderAttachment.h"
#include "UI/Components/LabelledSlider.h"

#include <memory>

namespace Tonvia::UI::Components
{
/** A thin vertical value slider filled from the bottom, with a round thumb (the envelope
    sliders). Drags move the thumb with the mouse, a third as far with Shift. */
class VerticalSlider : public LabelledSlider
{
public:
    /** The slider's own drawing. */
    class VerticalSliderLnf : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int thumbRadius = 8;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    };

    /** Bound to the attachment (not null). */
    VerticalSlider (std::shared_ptr<IAttachment> attachment, const juce::String& labelText);
    ~VerticalSlider() override;

    void resized() override;

protected:
    /** The value in the bound parameter's own text, with its unit. */
    juce::String getValueText() const override;

private:
    std::unique_ptr<SliderAttachment> attachment;
    VerticalSliderLnf lnf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalSlider)
};
} // namespace Tonvia::UI::Components
