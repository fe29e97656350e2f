/*
 * Draws and lays out a thin vertical slider whose value comes from an attachment. The nested
 * look-and-feel keeps a thumb's radius free at both ends of the track, and the drag distance is
 * computed from the same radius, so the layout, the drawing and the mouse all work on one track
 * length.
 */
#include "UI/Components/VerticalSlider.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

VerticalSlider::VerticalSlider (std::shared_ptr<IAttachment> boundTo, const juce::String& labelText)
    : LabelledSlider (LinearVertical, labelText)
{
    jassert (boundTo != nullptr);
    attachment = std::make_unique<SliderAttachment> (std::move (boundTo), *this);
    setLookAndFeel (&lnf);
}

// The look-and-feel is a member and is destroyed before the slider base, which must not refer to
// it by then.
VerticalSlider::~VerticalSlider() { setLookAndFeel (nullptr); }

void VerticalSlider::resized()
{
    juce::Slider::resized();
    // A full-range drag is as long as the track: a height of 120 gives 120 - 2 * 8 = 104 pixels.
    // This must match the height in getSliderLayout, or the thumb drifts from the mouse.
    setDragDistancesFromTrack (static_cast<float> (juce::jmax (0, getHeight() - 2 * VerticalSliderLnf::thumbRadius)));
}

juce::String VerticalSlider::getValueText() const
{
    return textFromValueFunction ? textFromValueFunction (getValue()) : LabelledSlider::getValueText();
}

juce::Slider::SliderLayout VerticalSlider::VerticalSliderLnf::getSliderLayout (juce::Slider& slider)
{
    auto bounds = slider.getLocalBounds();
    // At a height of 120 the track runs from y 8 to 112, so the thumb is not cut off at either
    // end. The empty second rectangle leaves no text box.
    return { bounds.withTrimmedTop (thumbRadius).withHeight (juce::jmax (0, bounds.getHeight() - 2 * thumbRadius)), {} };
}

int VerticalSlider::VerticalSliderLnf::getSliderThumbRadius (juce::Slider&) { return thumbRadius; }

void VerticalSlider::VerticalSliderLnf::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                          float sliderPos, float, float, juce::Slider::SliderStyle,
                                                          juce::Slider&)
{
    const auto fy = static_cast<float> (y);
    const auto fh = static_cast<float> (height);
    const auto centreX = static_cast<float> (x) + static_cast<float> (width) / 2.0f;
    const juce::Rectangle<float> outer { centreX - 1.5f, fy, 3.0f, fh };
    // Half a pixel smaller on each side, so the outer colour stays visible as a thin border.
    const juce::Rectangle<float> inner { outer.getX() + 0.5f, fy + 0.5f, 2.0f, juce::jmax (0.0f, fh - 1.0f) };

    g.setColour (Colours::VerticalSliderBgStroke);
    g.fillRoundedRectangle (outer, 1.5f);
    g.setColour (Colours::VerticalSliderBgFill);
    g.fillRoundedRectangle (inner, 1.5f);

    juce::Path fill;
    fill.startNewSubPath (centreX, inner.getBottom());
    fill.lineTo (centreX, sliderPos);
    g.setColour (Colours::VerticalSliderFill);
    g.strokePath (fill, { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    const auto size = 2.0f * static_cast<float> (thumbRadius);
    const auto square = juce::Rectangle<float> (size, size).withCentre ({ centreX, sliderPos });
    // The thumb is stacked from shrinking discs of one 16-pixel square: insets of 1.5, 2 and 5
    // give diameters of 13, 12 and 6. Capping the inset at half the width keeps the size from
    // going negative.
    const auto disc = [&square] (float inset) { return square.reduced (juce::jmin (inset, square.getWidth() / 2.0f)); };

    g.setColour (Colours::VerticalSliderThumbOuterStroke);
    g.fillEllipse (disc (1.5f));
    g.setColour (Colours::VerticalSliderThumbFill);
    g.fillEllipse (disc (2.0f));
    g.setColour (Colours::PopUpContentFill);
    g.fillEllipse (disc (5.0f));
    g.setColour (Colours::VerticalSliderThumbInnerStroke);
    g.drawEllipse (disc (5.0f), 1.0f);
}
} // namespace Tonvia::UI::Components
