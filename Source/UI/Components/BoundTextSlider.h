#pragma once

#include "Plugin/SliderAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Components
{
/** What the text sliders share: a framework slider without text box that paints its value as
    text and may be bound to a value. */
class BoundTextSlider : public juce::Slider
{
public:
    /** Unbound until `bind`. */
    explicit BoundTextSlider (SliderStyle style);
    ~BoundTextSlider() override;

    /** The bound value; null while unbound. */
    IAttachment* getAttachment() const noexcept { return attachment.get(); }

    /** A choice index past the last choice: keep the whole-number text, or show nothing. */
    enum class ChoicePastEnd
    {
        wholeNumber,
        empty
    };

    /** The value as the description's text by kind (whole number when unbound or for 16-byte values). */
    juce::String getValueText (ChoicePastEnd pastEnd) const;

    /** Sets the bound value directly, as a menu does: no change gesture. */
    void setValueFromMenu (float value);

    /** The slider's menu, empty when it has none. */
    virtual juce::PopupMenu getMenu() const { return {}; }

    /** What a menu item r (1 or more) does. */
    virtual void handleMenuResult (int result) { juce::ignoreUnused (result); }

protected:
    /** Binds to the attachment (not null). */
    void bind (std::shared_ptr<IAttachment> attachment);

    /** Binds to the manager's parameter and keeps the identifier in the component's properties;
        nothing with an empty identifier. */
    void bind (ParameterManager& manager, const juce::String& parameterID);

    /** Pixels for the whole range: 50 per unit of range, or 700 below one unit or unbound. */
    int getDragDistancePerUnit() const;

    /** Draws text centred with ellipsis in Inter Medium at a point height. */
    void drawValueText (juce::Graphics&, const juce::String& text, juce::Colour colour, float height) const;

    /** Shows `getMenu` as every widget menu shows (`showWidgetMenu`); a chosen item reaches
        `handleMenuResult` only while this slider exists, a dismissed menu changes nothing. */
    void showMenu();

private:
    std::shared_ptr<IAttachment> attachment;
    std::shared_ptr<SliderAttachment> sliderAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoundTextSlider)
};
} // namespace Tonvia::UI::Components
