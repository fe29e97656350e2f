/*
 * Binds a knob to a parameter and draws it. The public constructors delegate to a private one,
 * then set up the attachment and the lookup behind the value text, and end in the same finishing
 * step. Drawing goes through the look-and-feel member, which strokes a track and a value arc and
 * turns an indicator over a base image. It asks the slider it is handed for the fill type, so the
 * choice of arc stays with the knob.
 */
#include "UI/Components/RotarySlider.h"

#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
// JUCE measures rotary angles clockwise from the top. 1.25 pi is 225° and 2.75 pi is 495°, so the
// sweep is 270° and its middle, 2 pi, points straight up.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;
} // namespace

RotarySlider::RotarySlider (const juce::String& text, FillType fill)
    : LabelledSlider (RotaryHorizontalVerticalDrag, text), labelText (text), fillType (fill)
{
}

RotarySlider::RotarySlider (std::shared_ptr<IAttachment> boundTo, const juce::String& text, FillType fill)
    : RotarySlider (text, fill)
{
    jassert (boundTo != nullptr);
    // The lambda copies the shared pointer, so it has to be made before the next line moves
    // boundTo away.
    description = [boundTo]() -> const ParameterManager::ParamData& { return boundTo->getParamData(); };
    attachment = std::make_unique<SliderAttachment> (std::move (boundTo), *this);
    finishConstruction();
}

RotarySlider::RotarySlider (ParameterManager& manager, const juce::String& parameterID, const juce::String& text,
                            FillType fill)
    : RotarySlider (text, fill)
{
    // With an empty identifier neither the lookup nor the attachment is made, and getValueText
    // falls back to the base class.
    if (parameterID.isNotEmpty())
    {
        // The manager is captured by reference and asked again at each call, so it must outlive
        // the knob.
        description = [&manager, parameterID]() -> const ParameterManager::ParamData&
        { return manager.getParamData (parameterID); };
        attachment = std::make_unique<SliderAttachment> (manager, parameterID, *this);
        getProperties().set (ParameterManager::COMPONENT_PARAM_ID, parameterID);
    }

    finishConstruction();
}

// Runs last in both public constructors, because valueChanged should find the attachment and the
// description in place.
void RotarySlider::finishConstruction()
{
    setDragDistances (250.0f, 750.0f);
    setLookAndFeel (&lnf);
    setRotaryParameters (startAngle, endAngle, true);
    setBufferedToImage (true);
    valueChanged();
}

// lnf is a member and is destroyed before the Component base, so the base must let go of it first.
RotarySlider::~RotarySlider() { setLookAndFeel (nullptr); }

juce::String RotarySlider::getValueText() const
{
    if (! description)
        return LabelledSlider::getValueText();

    const auto& data = description();

    if (data.type == ParameterManager::ParamData::Choice)
        return data.stringFromInt (static_cast<int> (getValue()), 100, data);

    return data.stringFromValue (static_cast<float> (getValue()), 100, data);
}

RotarySlider::RotarySliderLnf::RotarySliderLnf()
    : base (juce::ImageCache::getFromMemory (Assets::Images::knob_base_png, Assets::Images::knob_base_pngSize)),
      indicator (juce::ImageCache::getFromMemory (Assets::Images::knob_indicator_png, Assets::Images::knob_indicator_pngSize))
{
}

juce::Slider::SliderLayout RotarySlider::RotarySliderLnf::getSliderLayout (juce::Slider& slider)
{
    // The empty second rectangle leaves no text box, and the knob gets the whole bounds.
    return { slider.getLocalBounds(), {} };
}

void RotarySlider::RotarySliderLnf::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                      float proportion, float rotaryStart, float rotaryEnd,
                                                      juce::Slider& slider)
{
    // A proportion of 0.5 gives 1.25 pi + 0.5 * 1.5 pi = 2 pi, straight up.
    const auto angle = rotaryStart + proportion * (rotaryEnd - rotaryStart);
    // The inset of one pixel on each side keeps the two-pixel stroke inside the width: a width of
    // 40 gives a radius of 19 and an outer edge at 20.
    const auto radius = juce::jmax (0.0f, (static_cast<float> (width) - 2.0f) / 2.0f);
    const juce::Point<float> centre { static_cast<float> (x) + 1.0f + radius,
                                      static_cast<float> (y) + 1.0f + (static_cast<float> (height) - 2.0f) / 2.0f };
    const juce::PathStrokeType stroke { 2.0f };

    juce::Path background;
    background.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStart, rotaryEnd, true);
    g.setColour (Colours::RotarySliderBgFill);
    g.strokePath (background, stroke);

    const auto* knob = dynamic_cast<RotarySlider*> (&slider);
    const auto fill = knob != nullptr ? knob->getFillType() : FromStart;
    // A FromEnd arc runs backwards from the end angle to the value; a slider of another class is
    // drawn as FromStart.
    const auto arcStart = fill == FromCentre ? juce::MathConstants<float>::twoPi : (fill == FromEnd ? rotaryEnd : rotaryStart);

    if (arcStart != angle)
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, arcStart, angle, true);
        g.setColour (Colours::RotarySliderFill);
        g.strokePath (value, stroke);
    }

    const auto knobArea = juce::Rectangle<int> (x, y, width, height).reduced (5).toFloat();
    const auto area = knobArea.withSize (juce::jmax (0.0f, knobArea.getWidth()), juce::jmax (0.0f, knobArea.getHeight()));
    g.drawImage (base, area, juce::RectanglePlacement::fillDestination);

    // Guards the division below against a base image that did not load.
    if (base.getWidth() > 0 && area.getWidth() > 0.0f)
    {
        const auto scale = area.getWidth() / static_cast<float> (base.getWidth());
        const auto knobCentre = area.getCentre();
        // The order matters: the indicator's middle is first moved to the origin, so that scaling
        // and rotation turn it about itself, and only then is it placed on the knob's centre.
        const auto transform = juce::AffineTransform::translation (-static_cast<float> (indicator.getWidth()) / 2.0f,
                                                                   -static_cast<float> (indicator.getHeight()) / 2.0f)
                                   .scaled (scale)
                                   .rotated (angle)
                                   .translated (knobCentre);
        g.drawImageTransformed (indicator, transform);
    }
}
} // namespace Tonvia::UI::Components
