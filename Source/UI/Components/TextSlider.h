#pragma once

#include "UI/Components/BoundTextSlider.h"

#include <functional>

namespace Tonvia::UI::Components
{
/** A value as text on a background image or a pill outline, changed by a vertical drag; shows
    a marker instead of the value when the values bound together disagree. */
class TextSlider : public BoundTextSlider
{
public:
    /** Bound to the attachment (not null): a linear vertical drag of 50 pixels per unit of range. */
    explicit TextSlider (std::shared_ptr<IAttachment> attachment);

    /** Bound to the manager's parameter (unbound when empty), with the framework's drag distance. */
    TextSlider (ParameterManager& manager, const juce::String& parameterID);

    /** Called on a double-click instead of the framework's reset. */
    std::function<void()> onDoubleClick;

    /** The background image (default), or a pill outline without it. */
    void setUseBgImage (bool useImage);

    /** The value text, or the inconsistent-control marker when the bound values differ. */
    juce::String getDisplayText() const;

    void paint (juce::Graphics&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    bool useBgImage = true;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSlider)
};
} // namespace Tonvia::UI::Components
