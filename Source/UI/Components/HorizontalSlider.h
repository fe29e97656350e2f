#pragma once

#include "Plugin/SliderAttachment.h"
#include "UI/Components/LabelledSlider.h"

#include <memory>

namespace Tonvia::UI::Components
{
/** A thin horizontal value slider with a ring thumb; a range symmetric about 0 fills from the
    centre. Drags move the thumb with the mouse, a third as far with Shift. */
class HorizontalSlider : public LabelledSlider
{
public:
    /** The slider's own drawing. */
    class HorizontalSliderLnf : public juce::LookAndFeel_V4
    {
    public:
        static constexpr int thumbRadius = 7;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    };

    /** Bound to the attachment (not null); the name text is its description's label. */
    explicit HorizontalSlider (std::shared_ptr<IAttachment> attachment);

    /** Unbound: the owner sets and reads the value. */
    explicit HorizontalSlider (const juce::String& labelText);

    ~HorizontalSlider() override;

    void resized() override;

private:
    HorizontalSlider (const juce::String& labelText, std::shared_ptr<IAttachment> attachment);

    std::shared_ptr<SliderAttachment> attachment;
    HorizontalSliderLnf lnf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSlider)
};
} // namespace Tonvia::UI::Components
