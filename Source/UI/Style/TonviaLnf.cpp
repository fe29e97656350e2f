/*
 * Replaces selected drawings of the framework's dark look-and-feel and passes everything else on
 * to LookAndFeel_V4. Buttons are picked out by component name, toggles and combo boxes by a
 * property, so an unmarked component keeps the stock look. Pop-up menus, the lasso and window
 * borders are drawn here for all components that use this look. The small helpers at the top share
 * the menu font, the icon recolouring and the radio option layout between the drawings. Shared, at
 * the end, installs one instance as the process default and withdraws it again.
 */
#include "UI/Style/TonviaLnf.h"

#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Style
{
namespace Colours = Stylesheet::Colours;

namespace
{
juce::Font menuFont() { return Stylesheet::getInterMedium().withHeight (12.0f); }

std::unique_ptr<juce::Drawable> drawableFrom (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

// Works on a copy because replaceColour changes the drawable itself: once the white was gone, the
// next call could not tint the icon in another colour. Only the pure white parts are recoloured.
void drawRecoloured (juce::Graphics& g, const juce::Drawable& icon, juce::Colour colour, juce::Rectangle<int> box)
{
    const auto copy = icon.createCopy();
    copy->replaceColour (juce::Colours::white, colour);
    copy->drawWithin (g, box.toFloat(), juce::RectanglePlacement::fillDestination, 1.0f);
}

// Insets all four sides and stops at zero size: 100 wide with inset 2 gives 96, while 3 wide gives
// 0 and not -1.
juce::Rectangle<float> insetPill (juce::Rectangle<float> bounds, float inset)
{
    return { bounds.getX() + inset, bounds.getY() + inset, juce::jmax (0.0f, bounds.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, bounds.getHeight() - 2.0f * inset) };
}

// A box without the property counts as false and so keeps the framework's drawing.
bool isSettingsComboBox (const juce::ComboBox& box)
{
    return static_cast<bool> (box.getProperties().getWithDefault (settingsComboBox, false));
}

// Draws one option of a radio pair from the left of the area: mark, 4-pixel gap, text.
void drawRadioOption (juce::Graphics& g, juce::Rectangle<int>& area, const juce::String& text, int textWidth,
                      bool lit)
{
    const auto on = juce::ImageCache::getFromMemory (Assets::Images::radiobtn_on_png,
                                                     Assets::Images::radiobtn_on_pngSize);
    const auto off = juce::ImageCache::getFromMemory (Assets::Images::radiobtn_off_png,
                                                      Assets::Images::radiobtn_off_pngSize);

    // Set before the mark as well as the text, since JUCE draws images with the opacity of the
    // current colour.
    g.setColour (lit ? Colours::SuggestOnText : Colours::SuggestOffText);
    // The area is the caller's own rectangle, and each removal shortens it from the left, so the
    // next option starts where this one ended. removeFromLeft gives no more than what is left, so
    // in a narrow button the last text shrinks and ends in an ellipsis.
    const auto mark = area.removeFromLeft (24);
    g.drawImageWithin (lit ? on : off, mark.getX(), mark.getY(), mark.getWidth(), mark.getHeight(),
                       juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);
    area.removeFromLeft (4);
    g.drawText (text, area.removeFromLeft (textWidth), juce::Justification::centredLeft, true);
}
} // namespace

TonviaLnf::TonviaLnf()
    : checkIcon (drawableFrom (Assets::Images::check_icon_svg, Assets::Images::check_icon_svgSize)),
      arrowIcon (drawableFrom (Assets::Images::arrow_right_select_svg, Assets::Images::arrow_right_select_svgSize))
{
    // JUCE makes the menu window see-through only if this colour is not opaque. With an opaque one
    // the corners outside the rounded panel of drawPopupMenuBackground would be filled.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::ResizableWindow::backgroundColourId, Colours::HeaderFill);
    setColour (juce::ComboBox::backgroundColourId, Colours::DropdownMenuBackground);
    setColour (juce::TextButton::buttonColourId, Colours::DropdownMenuBackground);
    setColour (juce::ListBox::backgroundColourId, Colours::DropdownMenuBackground);
    // Changes the one scheme entry in place. Calling setColourScheme instead would set all the
    // colour entries anew and undo the ones above.
    getCurrentColourScheme().setUIColour (ColourScheme::widgetBackground, Colours::HeaderFill);
    setDefaultSansSerifTypeface (Stylesheet::getInterMedium().getTypefacePtr());
}

TonviaLnf::~TonviaLnf() = default;

void TonviaLnf::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A text button paints its background first and its text second, so these two kinds skip this
    // step and draw their whole face in drawButtonText.
    if (button.getName() == sidebarTextButton || button.getName() == suggestPatternButton)
        return;

    LookAndFeel_V4::drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted,
                                          shouldDrawButtonAsDown);
}

void TonviaLnf::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                                bool shouldDrawButtonAsDown)
{
    // Hover is passed as false because neither special drawing uses it.
    if (button.getName() == sidebarTextButton)
        drawSidebarTextButton (g, button, false, shouldDrawButtonAsDown);
    else if (button.getName() == suggestPatternButton)
        drawSuggestTextButton (g, button, false, false);
    else
        LookAndFeel_V4::drawButtonText (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void TonviaLnf::drawSidebarTextButton (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto selector = juce::ImageCache::getFromMemory (Assets::Images::selector_widget_png,
                                                           Assets::Images::selector_widget_pngSize);
    // fillDestination keeps the picture's proportions and covers the whole button, so a button of
    // another shape crops the picture rather than distorting it.
    g.drawImage (selector, bounds, juce::RectanglePlacement::fillDestination);

    // Drawn over the picture and before the text, so the text stays at full strength while the
    // button is pressed.
    if (shouldDrawButtonAsDown)
    {
        const juce::Rectangle<float> pill { 0.5f, 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                            juce::jmax (0.0f, bounds.getHeight() - 1.0f) };
        const auto radius = bounds.getHeight() * 0.5f;
        g.setColour (Colours::LabelActive.withAlpha (0.5f));
        g.drawRoundedRectangle (pill, radius, 1.0f);
        g.setColour (Colours::LabelActive.withAlpha (0.1f));
        g.fillRoundedRectangle (pill, radius);
    }

    g.setColour (Colours::LabelActive);
    g.setFont (menuFont());
    // Leaves 10 pixels free on each side; a button narrower than 20 gets a text area of zero
    // width, not a negative one.
    g.drawText (button.getButtonText(), juce::Rectangle<int> (10, 0, juce::jmax (0, button.getWidth() - 20), button.getHeight()),
                juce::Justification::centred, true);
}

void TonviaLnf::drawSuggestTextButton (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (Colours::SuggestOffText);
    g.drawRoundedRectangle (insetPill (button.getLocalBounds().toFloat(), 1.0f), 12.0f, 1.0f);
    g.setFont (menuFont());
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void TonviaLnf::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown)
{
    // Only toggles that carry the property go on to the radio drawing.
    if (! static_cast<bool> (button.getProperties().getWithDefault (radioToggle, false)))
    {
        LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto text = button.getButtonText();
    // Only the first "/" splits: "Mono/Stereo" gives "Mono" and "Stereo", "A/B/C" gives "A" and
    // "B/C". Without a "/" the left part is the whole text and the right part is empty.
    const auto left = text.upToFirstOccurrenceOf ("/", false, false);
    auto right = text.fromFirstOccurrenceOf ("/", false, false);
    const auto single = right.isEmpty();

    // A text without a second part is drawn as one option, lit when the toggle is on. It goes
    // through the right-hand drawing below, because that is the one that follows the state
    // directly.
    if (single)
        right = left;

    const auto state = button.getToggleState();
    const auto font = menuFont();
    // drawRadioOption does not set a font itself; it relies on this one, which is also the font
    // the text widths are measured with.
    g.setFont (font);
    auto area = button.getLocalBounds();

    if (! single)
    {
        // Off lights the left option and on the right one. With a left text 40 pixels wide this
        // option takes 24 + 4 + 40 = 68, and after the 8-pixel gap the right one starts at x = 76.
        drawRadioOption (g, area, left, font.getStringWidth (left), ! state);
        area.removeFromLeft (8);
    }

    drawRadioOption (g, area, right, font.getStringWidth (right), state);
}

void TonviaLnf::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
{
    const auto bounds = lassoComp.getLocalBounds().toFloat();
    const float dashes[] { 3.0f, 2.0f };
    // The colour ID is the same number for every item type of LassoComponent; int merely names one
    // instance of the template.
    g.setColour (lassoComp.findColour (juce::LassoComponent<int>::lassoOutlineColourId));

    // Goes round clockwise with a separate line for each edge, so the pattern of 3 on and 2 off
    // starts afresh at each corner. The lines are 2 pixels thick and centred on the component's
    // edge, where the clip takes the outer half, so about 1 pixel shows.
    for (const auto& edge : { juce::Line<float> (bounds.getTopLeft(), bounds.getTopRight()),
                              juce::Line<float> (bounds.getTopRight(), bounds.getBottomRight()),
                              juce::Line<float> (bounds.getBottomRight(), bounds.getBottomLeft()),
                              juce::Line<float> (bounds.getBottomLeft(), bounds.getTopLeft()) })
        g.drawDashedLine (edge, dashes, 2, 2.0f);
}

void TonviaLnf::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.fillAll (juce::Colours::transparentBlack);
    g.setColour (Colours::DropdownMenuBackground);
    g.fillRoundedRectangle (bounds, 8.0f);
    g.setColour (Colours::DropdownMenuOuterStroke);
    // Insets 1 and 2 put the two strokes side by side: the outer covers 0.5 to 1.5 pixels from the
    // edge, the inner 1.5 to 2.5.
    g.drawRoundedRectangle (insetPill (bounds, 1.0f), 8.0f, 1.0f);
    g.setColour (Colours::DropdownMenuInnerStroke);
    g.drawRoundedRectangle (insetPill (bounds, 2.0f), 8.0f, 1.0f);
}

// The shortcut text, the item's icon and its own text colour are accepted but not drawn. Order
// matters here: the highlight goes first so that the marks, the text and the bottom line lie on
// top of it.
void TonviaLnf::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                   bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                   const juce::String& text, const juce::String&, const juce::Drawable*,
                                   const juce::Colour*)
{
    const auto [x, y, w, h] = std::tuple { area.getX(), area.getY(), area.getWidth(), area.getHeight() };

    if (isSeparator)
    {
        // A thin line inside the item, as the item lines below draw.
        g.setColour (Colours::DropdownMenuLine);
        g.fillRect (x + 3, y + h / 2, juce::jmax (0, w - 6), 1);
        // Returning here keeps a separator from also getting the line at the bottom of an item.
        return;
    }

    if (isHighlighted)
    {
        g.setColour (Colours::DropdownMenuItemHighlight);
        // Stops one pixel short so that the bottom row is left to the line drawn last; an item of
        // zero height gets 0 and not -1.
        g.fillRect (x, y, w, h < 2 ? 0 : h - 1);
    }

    // Centres the marks vertically. For an item 24 high this is 8: the tick starts at 8 + (8 - 7)
    // / 2 = 8, and the arrow at 8 + (8 - 11) / 2 = 7, since integer division cuts towards zero.
    const auto iconSpace = juce::jmax (0, h - 16);

    if (isTicked)
        drawRecoloured (g, *checkIcon, Colours::DropdownMenuTick, { x + w - 25, y + 8 + (iconSpace - 7) / 2, 10, 7 });

    if (hasSubMenu)
        drawRecoloured (g, *arrowIcon, isHighlighted ? Colours::LabelActive : Colours::LabelDefault,
                        { x + w - 23, y + 8 + (iconSpace - 11) / 2, 6, 11 });

    g.setColour (isActive ? Colours::LabelActive : Colours::LabelActiveDimmed.withAlpha (0.5f));
    g.setFont (menuFont());
    // The text stops 38 pixels before the right edge, clear of the tick and the arrow: in an item
    // 200 wide it runs from 20 to 162, while the tick starts at 175 and the arrow at 177. Those
    // two share one column.
    g.drawText (text, juce::Rectangle<int> (x + 20, y, juce::jmax (0, w - 58), h), juce::Justification::centredLeft, true);

    g.setColour (Colours::DropdownMenuLine);
    g.fillRect (juce::Rectangle<float> (static_cast<float> (x + 3), static_cast<float> (y + h - 1),
                                        static_cast<float> (w - 6), 1.0f));
}

int TonviaLnf::getMenuWindowFlags() { return 0; }

void TonviaLnf::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                              int buttonW, int buttonH, juce::ComboBox& box)
{
    if (! isSettingsComboBox (box))
    {
        LookAndFeel_V4::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
        return;
    }

    // A settings box gets its outline and nothing more: no fill and no arrow. Half the height as
    // radius makes the ends round.
    g.setColour (Colours::SettingsGreyLines);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (width) - 1.0f),
                              juce::jmax (0.0f, static_cast<float> (height) - 1.0f) },
                            static_cast<float> (height) * 0.5f, 1.0f);
}

juce::Font TonviaLnf::getComboBoxFont (juce::ComboBox& box)
{
    return isSettingsComboBox (box) ? menuFont() : LookAndFeel_V4::getComboBoxFont (box);
}

void TonviaLnf::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    if (! isSettingsComboBox (box))
    {
        LookAndFeel_V4::positionComboBoxText (box, label);
        return;
    }

    // With no arrow drawn in these boxes, the label may take the full width. Its font has to come
    // from getComboBoxFont so that it matches what that method reports for the box.
    label.setBounds (box.getLocalBounds().reduced (2));
    label.setFont (getComboBoxFont (box));
}

// Paints the frame by filling the whole window with the content cut out of the clip. The saved
// state restores the clip on leaving, so later drawing into the same context is not cut.
void TonviaLnf::drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                           juce::ResizableWindow&)
{
    if (border.getTopAndBottom() + border.getLeftAndRight() == 0)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    const auto content = border.subtractedFrom (juce::Rectangle<int> (w, h));
    g.excludeClipRegion (content);
    g.setColour (Colours::HeaderFill);
    g.fillRect (0, 0, w, h);
    g.setColour (Colours::DropdownMenuBackground);
    g.drawRect (0, 0, w, h, 1);
    // One pixel larger than the content, because a line on the content's own edge would be clipped
    // away. A 100 × 80 window with a 4-pixel border has its content at (4, 4), 92 × 72, and this
    // line at (3, 3), 94 × 74.
    g.drawRect (content.expanded (1), 1);
}

// Runs after the TonviaLnf constructor, so the colours and the typeface are in place before
// components can see this as the default.
TonviaLnf::Shared::Shared() { juce::LookAndFeel::setDefaultLookAndFeel (this); }

TonviaLnf::Shared::~Shared()
{
    // Steps down only if it is still the default, so that a look-and-feel installed later by other
    // code stays. Null brings back the framework's own default. This body runs before the base is
    // destroyed, so the default does not refer to a half-destroyed object.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace Tonvia::UI::Style
