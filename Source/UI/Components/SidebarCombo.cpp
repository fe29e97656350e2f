/*
 * Shows an attachment's value as a combo and writes the user's choice back through the attachment.
 * A click calls the owner's callback if there is one, and otherwise opens a menu whose result is
 * turned back into a value. Menu identifiers are the entry's index plus one, a rule that building
 * the menu and handling its result must share. As a pattern selector it also owns two arrows that
 * step the value; hovering shows them and shortens the text to make room.
 */
#include "UI/Components/SidebarCombo.h"

#include "MusicTheory/KeyConstants.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/ComboText.h"
#include "UI/Components/WidgetMenu.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "Utilities/Constants.h"

#include <ImagesData.h>

#include <vector>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;
using ParamData = ParameterManager::ParamData;

SidebarCombo::SidebarCombo (std::shared_ptr<IAttachment> attachmentToShow)
    : AttachmentCombo (std::move (attachmentToShow), ChoicePastEnd::noText),
      background (juce::ImageCache::getFromMemory (Images::text_slider_bg_png, Images::text_slider_bg_pngSize)),
      selectorBackground (juce::ImageCache::getFromMemory (Images::selector_widget_png, Images::selector_widget_pngSize)),
      magnifyingGlass (juce::ImageCache::getFromMemory (Images::magnifyingglass_png, Images::magnifyingglass_pngSize))
{
}

juce::PopupMenu SidebarCombo::getMenu() const
{
    const auto& description = getAttachment().getParamData();
    juce::PopupMenu menu;

    if (description.type == ParamData::Bool || description.type == ParamData::Choice)
    {
        const auto& separator = Plugin::Constants::subMenuSeparator;
        std::vector<std::pair<juce::String, juce::PopupMenu>> folders;

        // An entry keeps the identifier of its place in the full list even inside a folder. With
        // "/" as separator, "/Bass/Slow" at index 4 becomes item 5, "Slow", in the folder "Bass".
        for (auto i = 0; i < description.choices.size(); ++i)
        {
            const auto& name = description.choices[i];

            if (! name.startsWith (separator))
            {
                menu.addItem (i + 1, name);
                continue;
            }

            // Only the first folder level becomes a sub-menu: "/A/B/C" gives the item "B/C" in the
            // folder "A".
            const auto path = name.substring (separator.length());
            const auto folder = path.upToFirstOccurrenceOf (separator, false, false);
            // A linear search over a vector keeps the folders in order of first appearance, which
            // a sorted map would lose.
            auto found = std::find_if (folders.begin(), folders.end(), [&folder] (const auto& entry) { return entry.first == folder; });

            if (found == folders.end())
                found = folders.insert (folders.end(), { folder, {} });

            found->second.addItem (i + 1, path.fromFirstOccurrenceOf (separator, false, false));
        }

        // Added after the loop, so the folders come below all plain names wherever they stand in
        // the list.
        for (auto& [folder, subMenu] : folders)
            menu.addSubMenu (folder, subMenu);
    }
    else if (description.type == ParamData::Big)
    {
        auto id = 1;

        for (const auto& entry : description.bigChoices)
            menu.addItem (id++, entry.second);
    }

    return menu;
}

void SidebarCombo::handleMenuResult (int result, const ParamData& description)
{
    // A menu closed without a choice returns 0, which is why identifiers start at 1.
    if (result < 1)
        return;

    // Item 3 sets the value 2, the index of the choice.
    if (description.type == ParamData::Bool || description.type == ParamData::Choice)
        getAttachment().setValue (result - 1, true, true);
    else if (description.type == ParamData::Big && result <= static_cast<int> (description.bigChoices.size()))
        getAttachment().setValue (ComboText::bigValueAt (description, result - 1), true, true);
}

void SidebarCombo::step (int direction)
{
    const auto& description = getAttachment().getParamData();

    if (description.type == ParamData::Big)
    {
        // A negative index means that there is no entry to step from, so the value stays as it is.
        const auto index = ComboText::bigValueIndex (description);

        if (index < 0)
            return;

        const auto count = static_cast<int> (description.bigChoices.size());
        // Adding the count keeps the remainder from going negative: from index 0 of 5 a step of -1
        // gives (0 - 1 + 5) % 5 = 4.
        getAttachment().setValue (ComboText::bigValueAt (description, (index + direction + count) % count), true, true);
        return;
    }

    // Round the whole range: a range from -12 to 12 steps through its negative values too.
    const auto isChoice = description.type == ParamData::Choice;
    const auto start = isChoice ? 0.0f : description.range.start;
    const auto end = isChoice ? static_cast<float> (description.choices.size() - 1) : description.range.end;
    const auto stepped = getCachedValue() + static_cast<float> (direction);
    // With a range from -12 to 12, a step up from 12 gives 13 and wraps to -12, and a step down
    // from -12 wraps to 12. Truncating the end makes a range that ends at 4.5 wrap to 4.
    const auto wrapped = stepped < start ? std::trunc (end) : stepped > end ? start : stepped;
    getAttachment().setValueAsCompleteGesture (wrapped);
}

void SidebarCombo::setIsPatternSelector (bool shouldBePatternSelector)
{
    isPatternSelector = shouldBePatternSelector;
    // Old arrows are dropped first, so a repeated call builds a fresh pair and switching off
    // leaves both null, which the other methods test for.
    previousArrow.reset();
    nextArrow.reset();

    if (isPatternSelector)
    {
        previousArrow = std::make_unique<IconButton> (ArrowComboComponent::leftArrowIcons());
        nextArrow = std::make_unique<IconButton> (ArrowComboComponent::rightArrowIcons());
        previousArrow->onClick = [this] { step (-1); };
        nextArrow->onClick = [this] { step (1); };

        for (auto* arrow : { previousArrow.get(), nextArrow.get() })
        {
            // Added hidden; setHovered shows them.
            addChildComponent (*arrow);
            // Moving onto an arrow makes the mouse leave the combo, which would hide the arrows.
            // Listening to the arrows brings their mouseEnter here and keeps the hover on.
            arrow->addMouseListener (this, false);
        }
    }

    resized();
    repaint();
}

void SidebarCombo::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.drawImage (isPatternSelector ? selectorBackground : background, bounds, juce::RectanglePlacement::fillDestination);

    if (isPatternSelector)
    {
        const auto u = juce::jmin (bounds.getWidth(), 45.0f);
        const juce::Rectangle<float> area { bounds.getRight() - u, bounds.getY() - 1.0f, u, bounds.getHeight() };
        g.drawImageAt (magnifyingGlass, juce::roundToInt (area.getCentreX() - static_cast<float> (magnifyingGlass.getWidth()) / 2.0f),
                       juce::roundToInt (area.getCentreY() - static_cast<float> (magnifyingGlass.getHeight()) / 2.0f));
    }

    const auto& shown = getAttachment().getParamData().isConsistent ? getText() : Plugin::Constants::ARRANGE_SIDEBAR_INCONSISTENT_CONTROL_TEXT;
    g.setColour (Colours::LabelActive);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));

    // The 48 pixels taken off while hovered are the two arrows of 24, which lie over the right end
    // of the text.
    if (isPatternSelector)
        g.drawText (shown, hovered ? textBounds.withWidth (juce::jmax (0.0f, textBounds.getWidth() - 48.0f)) : textBounds,
                    juce::Justification::centredLeft, true);
    else
        g.drawText (shown, bounds.withTrimmedLeft (10.0f).withWidth (juce::jmax (0.0f, bounds.getWidth() - 20.0f)),
                    juce::Justification::centred, true);
}

// Text and arrows share the right edge, 30 pixels in from the combo's. At a width of 200 the text
// spans 15 to 170, the next arrow starts at 146 and the previous one at 122.
void SidebarCombo::resized()
{
    const auto bounds = getLocalBounds();
    textBounds = juce::Rectangle<int> (bounds.getX() + 15, bounds.getY(), juce::jmax (0, bounds.getWidth() - 45), bounds.getHeight()).toFloat();

    if (previousArrow == nullptr)
        return;

    const auto y = bounds.getY() + (bounds.getHeight() - 24) / 2 - 1;
    auto free = juce::jmax (0, bounds.getWidth() - 30);

    // Space is dealt out from the right, so the next arrow gets its share first. An arrow stays 24
    // wide when less is left and is centred on its share.
    for (auto* arrow : { nextArrow.get(), previousArrow.get() })
    {
        const auto share = juce::jmin (free, 24);
        arrow->setBounds (bounds.getX() + free - share - (24 - share) / 2, y, 24, 24);
        free -= share;
    }
}

bool SidebarCombo::isOnAnArrow (const juce::MouseEvent& e) const
{
    // The null test comes first because missing arrows are null too and would otherwise compare
    // equal.
    return e.originalComponent != nullptr && (e.originalComponent == previousArrow.get() || e.originalComponent == nextArrow.get());
}

void SidebarCombo::mouseDown (const juce::MouseEvent& e)
{
    // The combo listens to its arrows, so their clicks arrive here as well and must not open the
    // menu.
    if (isOnAnArrow (e))
        return;

    if (onClick)
    {
        onClick();
        return;
    }

    // The description is copied into the callback, so the result is read against the choices the
    // menu was built from even if the parameter changes while it is open.
    showWidgetMenu (getMenu(), *this, [this, description = getAttachment().getParamData()] (int result) { handleMenuResult (result, description); });
}

void SidebarCombo::mouseEnter (const juce::MouseEvent&) { setHovered (true); }

void SidebarCombo::mouseExit (const juce::MouseEvent&) { setHovered (false); }

void SidebarCombo::setHovered (bool isHovered)
{
    hovered = isHovered;

    // Outside the pattern selector both arrows are null and only the repaint remains.
    for (auto* arrow : { previousArrow.get(), nextArrow.get() })
        if (arrow != nullptr)
            arrow->setVisible (hovered);

    repaint();
}
} // namespace Tonvia::UI::Components
