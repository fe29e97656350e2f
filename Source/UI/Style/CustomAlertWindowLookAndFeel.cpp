/*
 * Builds and paints a confirmation alert at fixed pixel positions instead of the framework's own
 * layout. createAlertWindow makes the window, hands it a message label, adds the buttons with
 * their return values and keys, and only then places them, because adding a button makes
 * AlertWindow lay itself out again. From then on painting is in charge: drawAlertBox draws the
 * panel and puts the buttons at its own set of places. Each button is painted by
 * drawButtonBackground and drawButtonText, which must agree on the geometry from getButtonStrip
 * and on the colour from buttonColour.
 */
#include "UI/Style/CustomAlertWindowLookAndFeel.h"

#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Style
{
namespace Colours = Stylesheet::Colours;

namespace
{
// Outline and text both take their colour from here, so a hovered button brightens as a whole.
juce::Colour buttonColour (bool highlighted) { return Colours::LabelActive.withAlpha (highlighted ? 0.45f : 0.25f); }

// Finds direct children only, in the order of the window's child list. That is the z-order from
// back to front, which need not be the order in which the buttons were added.
std::vector<juce::TextButton*> buttonsOf (juce::AlertWindow& window)
{
    std::vector<juce::TextButton*> buttons;

    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);

    return buttons;
}

// Pairs the nth button in the child list with the nth place and stops at the shorter of the two:
// two buttons leave a third place unused, and a fourth button would keep the bounds it had.
void placeButtons (juce::AlertWindow& window, std::initializer_list<juce::Point<int>> places)
{
    const auto buttons = buttonsOf (window);
    auto place = places.begin();

    for (size_t i = 0; i < buttons.size() && place != places.end(); ++i, ++place)
        buttons[i]->setBounds (place->x, place->y, 80, 24);
}

// The window keeps its custom components without owning them: this one owns its message label.
class AlertWithLabel : public juce::AlertWindow
{
public:
    using AlertWindow::AlertWindow;

    // As a member of the derived class it is destroyed before the AlertWindow base. A component
    // leaves its parent when destroyed, so the label is out of the child list by the time the
    // base's destructor runs.
    juce::Label label;
};

// "Save" gives the key 's'. An empty text yields character 0, which makes an invalid KeyPress, and
// a button ignores that as a shortcut.
juce::KeyPress keyOfFirstCharacter (const juce::String& text)
{
    return juce::KeyPress (static_cast<int> (juce::CharacterFunctions::toLowerCase (text[0])));
}
} // namespace

CustomAlertWindowLookAndFeel::CustomAlertWindowLookAndFeel()
{
    // The background and outline entries are read back in drawAlertBox through the window, so a
    // colour set on one window overrides them there.
    setColour (juce::AlertWindow::backgroundColourId, Colours::PopUpFill);
    setColour (juce::AlertWindow::textColourId, Colours::LabelActive.withAlpha (0.45f));
    setColour (juce::AlertWindow::outlineColourId, Colours::ContentFill);
    setColour (juce::TextButton::buttonColourId, Colours::ContentFill);
    setColour (juce::TextButton::textColourOffId, Colours::LabelActive);
}

// A button 24 high gives y = 8, its bottom 16 pixels. Below 16 the strip keeps its height and is
// centred over the button instead: height 10 gives y = -3, so it sticks out 3 pixels above and
// below.
juce::Rectangle<int> CustomAlertWindowLookAndFeel::getButtonStrip (int width, int height)
{
    return height >= 16 ? juce::Rectangle<int> (0, height - 16, width, 16)
                        : juce::Rectangle<int> (0, -(16 - height) / 2, width, 16);
}

void CustomAlertWindowLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool shouldDrawButtonAsHighlighted, bool)
{
    const auto strip = getButtonStrip (button.getWidth(), button.getHeight()).toFloat();
    g.setColour (buttonColour (shouldDrawButtonAsHighlighted));
    // Raising the outline by one pixel leaves room for the lower half of the stroke: on a button
    // 24 high it spans y = 7 to 23, and the stroke ends at 23.5. drawButtonText shifts its text by
    // the same pixel to stay centred in the pill.
    g.drawRoundedRectangle ({ 0.25f, strip.getY() - 1.0f, static_cast<float> (button.getWidth()) - 0.5f, 16.0f },
                            8.0f, 1.0f);
}

void CustomAlertWindowLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                                   bool shouldDrawButtonAsHighlighted, bool)
{
    g.setColour (buttonColour (shouldDrawButtonAsHighlighted));
    g.setFont (Stylesheet::getInterRegular().withHeight (11.0f));
    g.drawText (button.getButtonText(), getButtonStrip (button.getWidth(), button.getHeight()).translated (0, -1),
                juce::Justification::centred, true);
}

juce::AlertWindow* CustomAlertWindowLookAndFeel::createAlertWindow (
    const juce::String& title, const juce::String& message, const juce::String& button1, const juce::String& button2,
    const juce::String& button3, juce::MessageBoxIconType iconType, int numButtons, juce::Component* associatedComponent)
{
    // Held by the unique_ptr until release(), so the window is freed if anything throws before
    // then.
    auto window = std::make_unique<AlertWithLabel> (title, message, iconType, associatedComponent);
    auto* label = &window->label;
    label->setText (message, juce::dontSendNotification);
    label->setFont (Stylesheet::getInterRegular().withHeight (11.0f));
    label->setColour (juce::Label::textColourId, Colours::LabelActive.withAlpha (0.45f));
    label->setJustificationType (juce::Justification::left);
    label->setEditable (false, false, false);
    // Mouse clicks pass through the label to the window.
    label->setInterceptsMouseClicks (false, false);
    window->addCustomComponent (label);

    const auto first = keyOfFirstCharacter (button1);
    auto second = keyOfFirstCharacter (button2);

    // Two buttons must not answer to one key: with "Delete" and "Discard" the first keeps 'd' and
    // the second gets an invalid key, which leaves it only escape in a pair and no key among
    // three.
    if (second == first)
        second = {};

    const juce::KeyPress escape (juce::KeyPress::escapeKey), enter (juce::KeyPress::returnKey);

    // The number given to each button is the result of the modal window. The last button returns 0
    // and has escape in each case, so dismissing and cancelling look alike to the caller. Return
    // presses the first button of one or two; among three no button is given it. Any other count
    // adds no buttons.
    if (numButtons == 1)
        window->addButton (button1, 0, escape, enter);
    else if (numButtons == 2)
    {
        window->addButton (button1, 1, enter, first);
        window->addButton (button2, 0, escape, second);
    }
    else if (numButtons == 3)
    {
        window->addButton (button1, 1, first);
        window->addButton (button2, 2, second);
        window->addButton (button3, 0, escape);
    }

    // These places hold until the first paint, when drawAlertBox moves the buttons to its own.
    placeButtons (*window, { { 228, 122 }, { 136, 122 }, { 12, 122 } });
    return window.release();
}

void CustomAlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window,
                                                 const juce::Rectangle<int>&, juce::TextLayout& layout)
{
    const auto w = window.getWidth();
    const auto h = window.getHeight();

    // Asked of the window rather than of this object, so that a colour set on the window itself
    // wins.
    g.setColour (window.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (window.getLocalBounds().toFloat(), 8.0f);

    // The cache decodes the picture on a miss only, which keeps repeated paints cheap.
    const auto warning = juce::ImageCache::getFromMemory (Assets::Images::warning_icon_png,
                                                          Assets::Images::warning_icon_pngSize);
    g.drawImage (warning, juce::Rectangle<int> (w / 2 - 22, 5, 44, 35).toFloat(), juce::RectanglePlacement::stretchToFit);

    g.setColour (window.findColour (juce::AlertWindow::outlineColourId));
    // The half-pixel inset centres the 1-pixel stroke on the outermost pixels: 0.5 to 399.5 at a
    // width of 400. jmax keeps the size from going negative in an empty window.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (w) - 1.0f),
                              juce::jmax (0.0f, static_cast<float> (h) - 1.0f) },
                            8.0f, 1.0f);

    g.setColour (Colours::LabelActive.withAlpha (0.25f));
    g.drawLine (12.0f, 54.0f, static_cast<float> (w) - 12.0f, 54.0f, 1.0f);

    layout.draw (g, juce::Rectangle<int> (12, 63, w - 24, 120).toFloat());

    // In a 400 × 200 window the first place ends at 308 + 80 = 388 and 164 + 24 = 188, 12 pixels
    // from both edges; the others step left by 92, a button and a 12-pixel gap. Setting unchanged
    // bounds does nothing in JUCE, so calling this on each paint does not cause endless repaints.
    placeButtons (window, { { 308, 164 }, { 216, 164 }, { 124, 164 } });
}

juce::Font CustomAlertWindowLookAndFeel::getAlertWindowTitleFont()
{
    return Stylesheet::getInterMedium().withHeight (13.0f);
}

juce::Font CustomAlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    return Stylesheet::getInterRegular().withHeight (12.0f);
}
} // namespace Tonvia::UI::Style
