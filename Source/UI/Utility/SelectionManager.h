#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Utility
{
class Selectable;

/** Decides when a click on a selectable component selects or deselects it. Listens to the
    component's mouse (and, when asked, to its nested children's). */
class SelectionManager : public juce::MouseListener
{
public:
    /** Registers with the component; `clickDeselects`: a click on a selected item deselects it;
        `leftClicksOnly`: only presses of the left button alone count. */
    SelectionManager (Selectable& selectable, bool hearNestedChildren, bool clickDeselects, bool leftClicksOnly);
    ~SelectionManager() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    bool isIgnoredButton (const juce::MouseEvent& event) const;

    Selectable& selectable;
    bool nestedChildren, deselectOnClick, leftOnly;
    bool selectedByThisPress = false;
    bool ignoreNextMouseUp = false;

    JUCE_DECLARE_NON_COPYABLE (SelectionManager)
};
} // namespace Tonvia::UI::Utility
