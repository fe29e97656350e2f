#pragma once

#include "UI/Components/CloseButton.h"
#include "UI/Components/PopupSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The common frame of the editor's pop-up windows: it covers the whole editor, dims it, and draws
    a rounded window of a fixed size in the middle with a title band and a close button. A
    subclass sets the size and title in its constructor, calls the frame's `paint` and `resized`
    first in its own, and lays its controls into `contentBounds`; one whose content scrolls also
    calls the frame's `paintOverChildren`, so the content's rounded corners cover the children. */
class PopUpComponent : public juce::Component
{
public:
    /** The title "NO TITLE SET" and a close button that hides the frame. */
    explicit PopUpComponent (Tonvia::Plugin::PluginAudioProcessor& processor);
    ~PopUpComponent() override;

    /** Replaces the record of the last opening, callback included (the previous one is released). */
    void setSettings (PopupSettings newSettings);

    /** The record of the last opening. */
    const PopupSettings& getSettings() const noexcept { return settings; }

    /** The window's size, taking effect at the next `resized`. */
    void setWindowSize (int width, int height);

    /** The title text, set silently. */
    void setTitleLabel (juce::String title);

    /** When allowed, presses outside the window reach the components underneath and leave the
        pop-up open; otherwise such a press closes it. */
    void setAllowClicksUnder (bool shouldAllow) noexcept { allowClicksUnder = shouldAllow; }

    /** Puts the window's top at 71 instead of centring it vertically. */
    void setPositionOffset (bool shouldOffset) noexcept { positionOffset = shouldOffset; }

    /** The dimming, the window and the content area. */
    void paint (juce::Graphics&) override;
    /** A faint inner line and a ring of window colour over the content's rounded corners. */
    void paintOverChildren (juce::Graphics&) override;
    /** Centres the window and places the title and the close button. */
    void resized() override;
    /** With clicks under allowed, only the window is the frame's; otherwise all of it. */
    bool hitTest (int x, int y) override;
    /** A press on the dimmed area hides the pop-up. */
    void mouseDown (const juce::MouseEvent&) override;

protected:
    /** The visible window, in the frame's coordinates. */
    juce::Rectangle<float> windowBounds;
    /** The content area inside the window. */
    juce::Rectangle<float> contentBounds;
    /** The record of the last opening. */
    PopupSettings settings;

private:
    juce::Label titleLabel;
    CloseButton closeButton;
    int windowWidth = 0, windowHeight = 0;
    bool allowClicksUnder = false;
    bool positionOffset = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpComponent)
};
} // namespace Tonvia::UI::Components
