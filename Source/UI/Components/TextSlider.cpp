/*
 * Paints a bound value, or a marker when the bound values disagree, over an image or a pill
 * outline. The two constructors differ in slider style as well as in drag distance. Double-clicks
 * run only the owner's callback, and the wheel is ignored.
 */
#include "UI/Components/TextSlider.h"

#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

namespace
{
juce::Image backgroundImage()
{
    return juce::ImageCache::getFromMemory (Assets::Images::text_slider_bg_png, Assets::Images::text_slider_bg_pngSize);
}
} // namespace

TextSlider::TextSlider (std::shared_ptr<IAttachment> boundTo) : BoundTextSlider (LinearVertical), background (backgroundImage())
{
    // With snapping on, a linear slider jumps to the pressed position. Off, a press leaves the
    // value alone and the drag moves it from there.
    setSliderSnapsToMousePosition (false);
    bind (std::move (boundTo));
    // Must follow bind, as the distance is worked out from the bound parameter.
    setMouseDragSensitivity (getDragDistancePerUnit());
}

TextSlider::TextSlider (ParameterManager& manager, const juce::String& parameterID)
    : BoundTextSlider (RotaryVerticalDrag), background (backgroundImage())
{
    bind (manager, parameterID);
}

void TextSlider::setUseBgImage (bool useImage)
{
    useBgImage = useImage;
    repaint();
}

juce::String TextSlider::getDisplayText() const
{
    // An unbound slider has no consistency flag to read and goes straight to getValueText.
    if (const auto* bound = getAttachment(); bound != nullptr && ! bound->getParamData().isConsistent)
        return Plugin::Constants::ARRANGE_SIDEBAR_INCONSISTENT_CONTROL_TEXT;

    return getValueText (ChoicePastEnd::empty);
}

void TextSlider::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (useBgImage)
    {
        g.drawImage (background, bounds, juce::RectanglePlacement::fillDestination);
    }
    else
    {
        g.setColour (Colours::ArrowComboOutline);
        g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f), juce::jmax (0.0f, bounds.getHeight() - 1.0f) },
                                bounds.getHeight() / 2.0f, 1.0f);
    }

    drawValueText (g, getDisplayText(), Colours::LabelActive, 12.0f);
}

void TextSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

// Left empty so that scrolling over the slider cannot change the value. The event is not passed to
// the parent either.
void TextSlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
} // namespace Tonvia::UI::Components
