#pragma once

#include "UI/Components/BoundTextSlider.h"

#include <functional>

namespace Tonvia::UI::Components
{
/** A small number dragged up and down, or, in pop-up mode, a menu of the parameter's choices. */
class SmallTextSlider : public BoundTextSlider
{
public:
    /** Bound to the attachment (not null); 700 pixels for the whole range. */
    explicit SmallTextSlider (std::shared_ptr<IAttachment> attachment);

    /** Bound to the manager's parameter (unbound when empty); 50 pixels per unit of range. */
    SmallTextSlider (ParameterManager& manager, const juce::String& parameterID);

    /** Called on a double-click instead of the framework's reset. */
    std::function<void()> onDoubleClick;

    /** In pop-up mode a press opens the menu and drags do nothing. */
    void setIsPopUp (bool isPopUp);

    /** A choice parameter's choices, identifiers from 1; empty for other kinds and when unbound. */
    juce::PopupMenu getMenu() const override;

    /** Item r sets the value r − 1. */
    void handleMenuResult (int result) override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    bool popUp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallTextSlider)
};
} // namespace Tonvia::UI::Components
