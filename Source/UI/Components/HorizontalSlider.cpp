/*
 * Adds horizontal drawing and track-based drag distances to the labelled slider. The public
 * constructors end in the private one, which attaches to a parameter only when given one. The
 * look-and-feel's layout sets the track inside the component, and resized derives the drag
 * distance from that same track length. Both must use the same thumb radius, or the thumb would
 * drift away from the mouse.
 */
#include "UI/Components/HorizontalSlider.h"

#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
juce::String labelOf (const std::shared_ptr<IAttachment>& attachment)
{
    jassert (attachment != nullptr);
    return attachment->getParamData().label;
}
} // namespace

// The pointer is copied, not moved, because labelOf reads it in the same argument list and the
// evaluation order is unspecified.
HorizontalSlider::HorizontalSlider (std::shared_ptr<IAttachment> boundTo)
    : HorizontalSlider (labelOf (boundTo), boundTo)
{
}

HorizontalSlider::HorizontalSlider (const juce::String& labelText) : HorizontalSlider (labelText, nullptr) {}

HorizontalSlider::HorizontalSlider (const juce::String& labelText, std::shared_ptr<IAttachment> boundTo)
    : LabelledSlider (LinearHorizontal, labelText)
{
    if (boundTo != nullptr)
        attachment = std::make_shared<SliderAttachment> (std::move (boundTo), *this);

    setLookAndFeel (&lnf);
    setColour (trackColourId, Colours::HorizontalSliderFill);
}

// The look-and-feel is a member and dies before the slider base, so the base must let go of it
// first.
HorizontalSlider::~HorizontalSlider() { setLookAndFeel (nullptr); }

void HorizontalSlider::resized()
{
    juce::Slider::resized();
    // A slider 200 px wide has a track of 200 - 14 = 186 px, so dragging 186 px covers the whole
    // range.
    setDragDistancesFromTrack (static_cast<float> (juce::jmax (0, getWidth() - 2 * HorizontalSliderLnf::thumbRadius)));
}

juce::Slider::SliderLayout HorizontalSlider::HorizontalSliderLnf::getSliderLayout (juce::Slider& slider)
{
    auto bounds = slider.getLocalBounds();
    // One thumb radius is left free at each end so the thumb is not clipped at the extremes: a
    // width of 200 gives a track from 7 to 193. The empty second rectangle is the text box.
    return { bounds.withTrimmedLeft (thumbRadius).withWidth (juce::jmax (0, bounds.getWidth() - 2 * thumbRadius)), {} };
}

int HorizontalSlider::HorizontalSliderLnf::getSliderThumbRadius (juce::Slider&) { return thumbRadius; }

void HorizontalSlider::HorizontalSliderLnf::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                              float sliderPos, float, float, juce::Slider::SliderStyle,
                                                              juce::Slider& slider)
{
    const auto [fx, fy, fw, fh] = std::tuple { static_cast<float> (x), static_cast<float> (y), static_cast<float> (width),
                                               static_cast<float> (height) };
    g.setColour (Colours::HorizontalSliderBgFill);
    g.fillRoundedRectangle (fx, fy + (fh - 2.0f) / 2.0f, fw, 2.0f, 1.0f);

    const auto& range = slider.getRange();
    // A range of -12 to 12 fills from the position of 0, one of 0 to 10 from the left end. The
    // comparison is exact, so -12 to 11.5 also fills from the left.
    const auto startX = range.getStart() == -range.getEnd()
                            ? static_cast<float> (slider.getPositionOfValue (0.0))
                            : fx;
    const auto centreY = fy + fh / 2.0f;
    juce::Path fill;
    fill.startNewSubPath (startX, centreY);
    fill.lineTo (sliderPos, centreY);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (fill, { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    const auto diameter = 2.0f * static_cast<float> (thumbRadius);
    const auto thumb = juce::Rectangle<float> (diameter, diameter).withCentre ({ sliderPos, centreY });
    g.setColour (Colours::HorizontalSliderThumbFill);
    g.fillEllipse (thumb);
    g.setColour (Colours::HeaderFill);
    // The 10 px disc over the 14 px one leaves a ring 2 px wide.
    g.fillEllipse (thumb.reduced (2.0f));
}
} // namespace Tonvia::UI::Components
