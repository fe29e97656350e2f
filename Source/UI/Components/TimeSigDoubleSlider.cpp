/*
 * Draws two slider values as one text and forwards mouse gestures to one of two invisible child
 * sliders. The sliders hold the values and, when both identifiers are given, are tied to the
 * parameters by attachments; a change of either value repaints the text. A press picks the slider,
 * and the drag and release that follow go to that same slider.
 */
#include "UI/Components/TimeSigDoubleSlider.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
TimeSigDoubleSlider::TimeSigDoubleSlider (ParameterManager& parameters, const juce::String& numeratorParameter,
                                          const juce::String& denominatorParameter)
    : manager (parameters), numeratorID (numeratorParameter), denominatorID (denominatorParameter),
      numerator (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      denominator (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    for (auto* slider : { &numerator, &denominator })
    {
        // Added but not made visible: the sliders neither paint nor receive the mouse themselves,
        // so they work only through the calls forwarded below.
        addChildComponent (slider);
        slider->onValueChange = [this] { repaint(); };
    }

    if (numeratorID.isNotEmpty() && denominatorID.isNotEmpty())
    {
        numeratorAttachment = std::make_shared<SliderAttachment> (manager, numeratorID, numerator);
        denominatorAttachment = std::make_shared<SliderAttachment> (manager, denominatorID, denominator);
        numerator.getProperties().set (ParameterManager::COMPONENT_PARAM_ID, numeratorID);
        denominator.getProperties().set (ParameterManager::COMPONENT_PARAM_ID, denominatorID);
    }

    // The pointer is null when no JUCE application is running, as in a plug-in; clicks then pass
    // through to whatever lies behind.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        setInterceptsMouseClicks (false, false);
}

TimeSigDoubleSlider::~TimeSigDoubleSlider() = default;

juce::String TimeSigDoubleSlider::getText() const
{
    const auto& data = manager.getParamData (denominatorID);
    const auto denominatorValue = static_cast<int> (denominator.getValue());
    // A parameter may bring its own text conversion; without one the plain integer is shown.
    const auto denominatorText = data.stringFromInt ? data.stringFromInt (denominatorValue, 0, data) : juce::String (denominatorValue);
    return juce::String (static_cast<int> (numerator.getValue())) + "/" + denominatorText;
}

void TimeSigDoubleSlider::paint (juce::Graphics& g)
{
    g.setColour (Stylesheet::Colours::LabelDefault);
    g.setFont (Stylesheet::getInterMedium().withHeight (15.0f));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);
}

void TimeSigDoubleSlider::resized()
{
    auto bounds = getLocalBounds();
    // An odd pixel goes to the numerator: a width of 101 gives 51 and 50.
    numerator.setBounds (bounds.removeFromLeft (juce::jmax (0, bounds.getWidth() - bounds.getWidth() / 2)));
    denominator.setBounds (bounds);
}

juce::MouseEvent TimeSigDoubleSlider::relativeTo (const juce::MouseEvent& e, juce::Slider& slider) const
{
    return e.getEventRelativeTo (&slider);
}

void TimeSigDoubleSlider::mouseDown (const juce::MouseEvent& e)
{
    numeratorActive = e.position.x < static_cast<float> (getWidth() / 2);
    activeSlider().mouseDown (relativeTo (e, activeSlider()));
}

void TimeSigDoubleSlider::mouseDrag (const juce::MouseEvent& e) { activeSlider().mouseDrag (relativeTo (e, activeSlider())); }

void TimeSigDoubleSlider::mouseUp (const juce::MouseEvent& e)
{
    activeSlider().mouseUp (relativeTo (e, activeSlider()));
    // Reset only after the release has been forwarded, or a numerator drag would end on the
    // denominator.
    numeratorActive = false;
}
} // namespace Tonvia::UI::Components
