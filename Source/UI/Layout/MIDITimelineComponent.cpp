/*
 * Draws a bar ruler across the component's width, using the timeline to convert between sequence
 * time and x. Each paint reads the bar length from the timeline and the beat count from the
 * processor's transport, and keeps nothing between calls. Marks get shorter with rank: full height
 * for bars, the lower half for beats, the lowest quarter for beat subdivisions.
 */
#include "UI/Layout/MIDITimelineComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Utility/ITimeline.h"

namespace Tonvia::UI::Layout
{
MIDITimelineComponent::MIDITimelineComponent (Plugin::PluginAudioProcessor& processorToUse, Utility::ITimeline* timelineToUse)
    : ITimelineItem (timelineToUse), processor (processorToUse)
{
}

void MIDITimelineComponent::paint (juce::Graphics& g)
{
    const auto* timeline = getTimeline();
    if (timeline == nullptr)
        return;

    g.fillAll (Stylesheet::Colours::ContentFill);

    const auto barLength = timeline->getBarLength();
    const auto endTime = timeline->xFloatToSeqTime (static_cast<float> (getWidth()));
    // Rounds up so that a bar cut off by the right edge is still drawn: an end time of 2.3 bars
    // gives 3.
    const auto bars = static_cast<int> (std::ceil (endTime / barLength));
    const auto beats = processor.getTransport().getTimeSignature().numerator;
    // The minimum of 1 keeps a zero numerator from dividing by zero; the beat loops below then
    // draw nothing.
    const auto beatLength = barLength / juce::jmax (1, beats);
    const auto height = static_cast<float> (getHeight());

    if (bars < 1)
        return;

    g.setFont (Stylesheet::getInterMedium().withHeight (10.0f).withExtraKerningFactor (0.03f));

    for (int bar = 0; bar < bars; ++bar)
    {
        const auto barStart = static_cast<double> (bar) * barLength;
        const auto x = Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (barStart));
        g.setColour (Stylesheet::Colours::TimelineMarkers);
        g.fillRect (x, 0.0f, 1.0f, height);
        g.drawText (juce::String (bar + 1), juce::Rectangle<float> (x + 7.0f, 0.0f, 20.0f, height), juce::Justification::centredLeft, true);

        for (int beat = 1; beat < beats; ++beat)
        {
            const auto beatX = Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (barStart + beat * beatLength));
            g.setColour (Stylesheet::Colours::TimelineMarkers);
            g.fillRect (beatX, height / 2.0f, 1.0f, height / 2.0f);

            // Labels every second beat, counted from 1: in a bar of four, only beat index 2 of the
            // first bar gets text, "1.3".
            if (beat % 2 == 0)
            {
                // Taking the x of one beat length as a width relies on time 0 lying at x 0. Beats
                // narrower than the 7 pixel inset are clamped to an empty width below.
                const auto beatWidth = timeline->seqTimeToXFloat (beatLength) - 7.0f;
                g.drawText (juce::String (bar + 1) + "." + juce::String (beat + 1), juce::Rectangle<float> (beatX + 7.0f, 0.0f, juce::jmax (0.0f, beatWidth), height),
                            juce::Justification::centredLeft, true);
            }
        }

        g.setColour (Stylesheet::Colours::TimelineSubMarkers);
        for (int beat = 0; beat < beats; ++beat)
            for (const auto fraction : { 0.25, 0.5, 0.75 })
            {
                const auto tickX = Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (barStart + (beat + fraction) * beatLength));
                g.fillRect (tickX, height * 0.75f, 1.0f, height * 0.25f);
            }
    }
}
} // namespace Tonvia::UI::Layout
