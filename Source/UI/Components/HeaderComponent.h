#pragma once

#include "Bind/Zone.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/PlayToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The header strip of the chord-set, current-scale and main-track panels: a background image, a
    large letter, the panel's title, its play toggle, the label "Semi" and the link toggle of the
    panel's key-binding zone, at fixed places. The background is cached as an image: scaling it
    on every repaint costs ten times as much. */
class HeaderComponent : public juce::Component
{
public:
    HeaderComponent (Plugin::PluginAudioProcessor& processor, Bind::Zone zone);

    /** Replaces the background image (the Browse header until then). */
    void setBgImage (juce::Image image);

    /** Shows the panel's letter. */
    void setLetterImage (juce::Image image);

    /** Sets the title, silently. */
    void setTitleLabel (juce::String title);

    /** The panel's play toggle, which the owner binds to its track. */
    PlayToggle& getPlayToggle() noexcept { return playToggle; }

    /** The small label beside the value control ("Semi" until changed). */
    juce::Label& getSmallLabel() noexcept { return semiLabel; }

    /** The link toggle of the panel's zone. */
    LinkToggle& getLinkToggle() noexcept { return linkToggle; }

    /** The small "Semi" label, which panels without semitone steps hide. */
    juce::Label& getSemiLabel() noexcept { return semiLabel; }

    /** The background image, where a panel may start a lasso. */
    juce::Component& getBackground() noexcept { return background; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    juce::Label semiLabel;
    PlayToggle playToggle;
    juce::ImageComponent background;
    LinkToggle linkToggle;
    juce::ImageComponent letter;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderComponent)
};
} // namespace Tonvia::UI::Components
