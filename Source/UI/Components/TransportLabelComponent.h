#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The play position of the transport bar as bar and beat ("001.1" with the leading zeros
    dimmed). It redraws only when the position or the time signature changed. */
class TransportLabelComponent : public juce::Component,
                                public juce::SettableTooltipClient
{
public:
    explicit TransportLabelComponent (Plugin::PluginAudioProcessor& processor);

    /** The main editor's timer: the transport's position in quarter notes. A host's time signature
        with a number below 1 counts as 4/4 there; a position that is no finite number as 0. */
    void setCurrentPpq (float position);

    /** What is shown, as dimmed zeros and the bar and beat. */
    const juce::AttributedString& getDisplay() const noexcept { return display; }

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    Plugin::PluginAudioProcessor& processor;
    juce::AttributedString display;
    float lastPosition = -1.0f;
    int lastNumerator = -1, lastDenominator = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportLabelComponent)
};
} // namespace Tonvia::UI::Components
