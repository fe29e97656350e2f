/*
 * Paints a round key in one of three looks: origin, active or plain. The origin look needs both
 * the mark from `setOriginMode` and a button that is not toggled on, and it takes priority over
 * the pressed look. Background, outline and text all follow that one decision.
 */
#include "UI/Components/CO5Button.h"

#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

CO5Button::CO5Button (int keyPitchClass, Type keyType) : pitchClass (keyPitchClass), type (keyType) {}

void CO5Button::setOriginMode (bool shouldBeOrigin)
{
    originMode = shouldBeOrigin;
    repaint();
}

juce::Rectangle<float> CO5Button::circleArea (juce::Rectangle<int> bounds)
{
    const auto inner = bounds.reduced (1).toFloat();
    // Bounds of 42 by 30 shrink to 40 by 28, so the circle is 28 wide and centred. The inset
    // leaves room for the outline's outer half, and `jmax` stops tiny bounds from giving a
    // negative diameter.
    const auto diameter = juce::jmax (0.0f, juce::jmin (inner.getWidth(), inner.getHeight()));
    return juce::Rectangle<float> (diameter, diameter).withCentre (inner.getCentre());
}

void CO5Button::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto circle = circleArea (getLocalBounds());
    const auto active = getToggleState() || shouldDrawButtonAsDown;
    // Toggling the key on hides the mark without clearing it, so the dashed look returns once the
    // key is toggled off.
    const auto origin = originMode && ! getToggleState();

    juce::Path outline;
    outline.addEllipse (circle);
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (origin ? Colours::CO5ButtonBackgroundOrigin : active ? Colours::CO5ButtonBackgroundSelected : Colours::CO5ButtonBackground);
    g.fillPath (outline);

    if (origin)
    {
        const float dashes[] { 3.0f, 3.0f };
        juce::Path dashed;
        // The dashes, 3 pixels on and 3 off, come back as a finished shape, which is why it is
        // filled and not stroked. The last argument is the number of entries in `dashes`.
        stroke.createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (Colours::CO5ButtonStrokeOrigin);
        g.fillPath (dashed);
    }
    else
    {
        g.setColour (Colours::CO5ButtonStroke);
        g.strokePath (outline, stroke);
    }

    g.setColour (origin ? Colours::CO5ButtonTextOrigin : active ? Colours::CO5ButtonTextSelected : Colours::CO5ButtonText);
    g.setFont (Stylesheet::getInterMedium().withHeight (type == Major ? 13.0f : 11.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
