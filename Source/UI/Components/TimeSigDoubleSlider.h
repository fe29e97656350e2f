#pragma once

#include "Plugin/SliderAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Components
{
/** The time signature as numerator "/" denominator: a drag on the left half changes the
    numerator, on the right half the denominator, through two hidden sliders. In a plug-in it only
    shows the values. */
class TimeSigDoubleSlider : public juce::Component,
                            public juce::SettableTooltipClient
{
public:
    /** Binds both hidden sliders when both identifiers are given. */
    TimeSigDoubleSlider (ParameterManager& manager, const juce::String& numeratorID, const juce::String& denominatorID);
    ~TimeSigDoubleSlider() override;

    /** The numerator and denominator sliders (hidden children). */
    juce::Slider& getNumeratorSlider() noexcept { return numerator; }
    juce::Slider& getDenominatorSlider() noexcept { return denominator; }

    /** "numerator/denominator" as painted. */
    juce::String getText() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::Slider& activeSlider() noexcept { return numeratorActive ? numerator : denominator; }
    juce::MouseEvent relativeTo (const juce::MouseEvent&, juce::Slider&) const;

    ParameterManager& manager;
    const juce::String numeratorID, denominatorID;
    juce::Slider numerator, denominator;
    std::shared_ptr<SliderAttachment> numeratorAttachment, denominatorAttachment;
    bool numeratorActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeSigDoubleSlider)
};
} // namespace Tonvia::UI::Components
