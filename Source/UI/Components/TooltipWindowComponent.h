#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The editor's single tooltip window. A tip "Title: explanation" is drawn as a dark rounded box,
    the title in a strong colour and the explanation after it; the box opens at the mouse and
    stays inside the editor. */
class TooltipWindowComponent : public juce::TooltipWindow
{
public:
    /** Lays out, places and draws the tips. */
    class TooltipWindowLnf : public juce::LookAndFeel_V4
    {
    public:
        /** The whole tip in Inter Medium 12 in the colour, laid out 197 pixels wide when it is
            about scale notes and 190 otherwise. */
        juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

        /** The tip's box with its top-left corner at the mouse, pushed left or up where it would
            cross the parent's right or bottom edge. */
        juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea) override;

        /** The dark rounded box with the title and the explanation. */
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    };

    /** No parent component, a delay of 700 milliseconds. */
    TooltipWindowComponent();
    ~TooltipWindowComponent() override;

    /** The editor turns tooltips off and on with it. */
    void setShowTooltips (bool shouldShow) noexcept { showTooltips = shouldShow; }

    /** The tip of a tooltip client not blocked by a modal component, while tooltips are shown
        and no mouse button is held; otherwise nothing. */
    juce::String getTipFor (juce::Component&) override;

private:
    TooltipWindowLnf lookAndFeel;
    bool showTooltips = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipWindowComponent)
};
} // namespace Tonvia::UI::Components
