#pragma once

#include "Plugin/SliderAttachment.h"
#include "UI/Components/LabelledSlider.h"

#include <functional>
#include <memory>

namespace Tonvia::UI::Components
{
/** A knob over a 270° sweep with a value arc; its value text is the parameter's own text. */
class RotarySlider : public LabelledSlider
{
public:
    /** Where the value arc starts. */
    enum FillType : int32_t
    {
        FromStart = 0,  ///< at the start angle
        FromCentre = 1, ///< at the top, the centre of the sweep (pan)
        FromEnd = 2     ///< at the end angle
    };

    /** The knob's drawing: arcs, the base image and the rotated indicator. */
    class RotarySliderLnf : public juce::LookAndFeel_V4
    {
    public:
        /** Loads the two knob images. */
        RotarySliderLnf();

        juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    private:
        juce::Image base, indicator;
    };

    /** Bound to the attachment (not null). */
    RotarySlider (std::shared_ptr<IAttachment> attachment, const juce::String& labelText, FillType fillType = FromStart);

    /** Bound to the manager's parameter; unbound with an empty identifier. */
    RotarySlider (ParameterManager& manager, const juce::String& parameterID, const juce::String& labelText,
                  FillType fillType = FromStart);

    ~RotarySlider() override;

    /** Where the value arc starts. */
    FillType getFillType() const noexcept { return fillType; }

protected:
    juce::String getValueText() const override;

private:
    RotarySlider (const juce::String& labelText, FillType fillType);
    void finishConstruction();

    std::unique_ptr<SliderAttachment> attachment;
    RotarySliderLnf lnf;
    juce::String labelText;
    FillType fillType;
    std::function<const ParameterManager::ParamData&()> description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotarySlider)
};
} // namespace Tonvia::UI::Components
