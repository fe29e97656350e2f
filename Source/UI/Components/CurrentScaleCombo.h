#pragma once

#include "State/Browse.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The current-scale header: the Browse page's selected scale ("None" without one); a click on
    another page brings the editor to the Browse page. */
class CurrentScaleCombo : public juce::Component,
                          public State::Browse::Listener,
                          public juce::SettableTooltipClient
{
public:
    explicit CurrentScaleCombo (Plugin::PluginAudioProcessor& processor);
    ~CurrentScaleCombo() override;

    /** The text shown. */
    juce::String getText() const { return label.getText(); }

    void selectedScaleChanged (State::Browse::ScalePtr scale) override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent background;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurrentScaleCombo)
};
} // namespace Tonvia::UI::Components
