#pragma once

#include "UI/Components/AttachmentCombo.h"
#include "UI/Components/IconButton.h"

#include <functional>

namespace Tonvia::UI::Components
{
/** The Arrange sidebar's image-backed combo over one attachment: a menu of its choices, with
    menu paths ("/Folder/Item") as sub-menus. As a pattern selector it shows a magnifying glass and,
    while hovered, previous and next arrows that step the value round its range. Shows "*" while
    the attachment stands for values that differ. */
class SidebarCombo : public AttachmentCombo
{
public:
    /** The attachment must not be null. */
    explicit SidebarCombo (std::shared_ptr<IAttachment> attachment);
    /** When set, a click calls it instead of opening the menu. */
    std::function<void()> onClick;

    /** Switches the pattern-selector look and its arrows on or off. */
    void setIsPatternSelector (bool isPatternSelector);

    /** The arrows of the pattern selector; null otherwise. */
    IconButton* getPreviousArrow() const noexcept { return previousArrow.get(); }
    IconButton* getNextArrow() const noexcept { return nextArrow.get(); }

    /** The menu for the current value: plain names at the top, menu paths in sub-menus named
        after their folders in order of first appearance; identifiers from 1, nothing ticked. */
    juce::PopupMenu getMenu() const;

    /** What item `result` of a menu opened on `description` does; below 1 nothing. */
    void handleMenuResult (int result, const ParameterManager::ParamData& description);

    /** Steps the value to the previous or next entry, wrapping round the range. */
    void step (int direction);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    bool isOnAnArrow (const juce::MouseEvent&) const;
    void setHovered (bool isHovered);

    juce::Image background, selectorBackground, magnifyingGlass;
    std::unique_ptr<IconButton> previousArrow, nextArrow;
    bool isPatternSelector = false;
    juce::Rectangle<float> textBounds;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidebarCombo)
};
} // namespace Tonvia::UI::Components
