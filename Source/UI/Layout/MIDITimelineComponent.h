#pragma once

#include "UI/Utility/ITimelineItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The bar ruler over the MIDI note editor: bar lines with numbers, beat lines and ticks on the
    editor's timeline. Message thread only. */
class MIDITimelineComponent : public juce::Component, public Utility::ITimelineItem
{
public:
    /** A ruler on the timeline (which may be null: it then paints nothing). */
    MIDITimelineComponent (Plugin::PluginAudioProcessor& processor, Utility::ITimeline* timeline);

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    Plugin::PluginAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDITimelineComponent)
};
} // namespace Tonvia::UI::Layout
