/*
 * Draws the ruler and turns mouse actions on it into transport calls. The transport counts in
 * quarter notes and the timeline in ticks, so values are converted at each crossing. A press picks
 * a marker, a drag sends new loop points to the transport, and a release without a drag moves the
 * play position. The loop that is painted and hit-tested is a local copy, refreshed by the
 * observer callbacks.
 */
#include "UI/Layout/TrackViewTimeline.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "UI/Utility/ITimeline.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
constexpr float ticksPerQuarter = 960.0f;
// Shared by the hit test and the handle image, so the area that can be grabbed is as wide as the
// handle drawn.
constexpr float zoneWidth = 11.0f;

// Quarter note 4 becomes tick 3840.
Playback::Transport::LoopPoints toTicks (Playback::Transport::LoopPoints points)
{
    return { points.start * ticksPerQuarter, points.end * ticksPerQuarter };
}
} // namespace

TrackViewTimeline::TrackViewTimeline (Utility::ITimeline* timelineToUse, Plugin::PluginAudioProcessor& owner)
    : ITimelineItem (timelineToUse),
      transportObservation (*this, owner.getTransport()),
      processor (owner),
      loopHandle (juce::ImageCache::getFromMemory (Assets::Images::loop_handle_png, Assets::Images::loop_handle_pngSize))
{
    // The callbacks store later changes; the values already in force have to be fetched here.
    loopTicks = toTicks (processor.getTransport().getLoopPointsPPQ());
    looping = processor.getTransport().isLooping();
    repaint();
}

// The zone is half open: a marker at x 100 spans 94.5 to 105.5, so pixels 95 to 105 hit it. It
// uses the timeline unchecked; markerAt tests for null first.
bool TrackViewTimeline::isInZone (juce::Point<int> position, double ticks) const
{
    const auto left = static_cast<float> (getTimeline()->seqTimeToX (ticks)) - zoneWidth / 2.0f;
    const auto x = static_cast<float> (position.x);
    return x >= left && x < left + zoneWidth && position.y >= 0 && position.y < juce::jmax (getHeight(), 0);
}

TrackViewTimeline::Marker TrackViewTimeline::markerAt (juce::Point<int> position) const
{
    if (getTimeline() == nullptr)
        return Marker::none;

    const auto inStart = isInZone (position, loopTicks.start);
    const auto inEnd = isInZone (position, loopTicks.end);

    // A collapsed loop's zones overlap: right of the markers the end is meant, so it can reopen.
    if (inStart && inEnd)
        return static_cast<float> (position.x) > getTimeline()->seqTimeToXFloat (loopTicks.end) ? Marker::end : Marker::start;

    return inStart ? Marker::start : (inEnd ? Marker::end : Marker::none);
}

bool TrackViewTimeline::positionIsInLoopMarker (juce::Point<int> position) const
{
    return markerAt (position) != Marker::none;
}

void TrackViewTimeline::mouseMove (const juce::MouseEvent& event)
{
    const auto marker = markerAt (event.getPosition());
    // Away from both markers the empty string removes the tooltip.
    setTooltip (marker == Marker::start ? Tooltips::ArrangeLoopStart : (marker == Marker::end ? Tooltips::ArrangeLoopEnd : juce::String()));
}

void TrackViewTimeline::mouseDown (const juce::MouseEvent& event)
{
    // The choice is made once per press, so a drag goes on after the pointer has left the zone.
    const auto marker = markerAt (event.getPosition());
    draggingStart = marker == Marker::start;
    draggingEnd = marker == Marker::end;
}

void TrackViewTimeline::mouseDrag (const juce::MouseEvent& event)
{
    const auto* timeline = getTimeline();

    if (timeline == nullptr || ! (draggingStart || draggingEnd))
        return;

    const auto snapped = timeline->getSnapPointForX (static_cast<float> (event.x));
    const auto startX = timeline->seqTimeToXFloat (loopTicks.start);
    const auto endX = timeline->seqTimeToXFloat (loopTicks.end);
    double start = 0.0, end = 0.0;

    if (draggingStart)
    {
        // A start that snaps onto or past the end is ignored and the last accepted loop stays; the
        // other branch mirrors this.
        if (snapped >= endX)
            return;

        start = timeline->xFloatToSeqTime (snapped);
        end = timeline->xFloatToSeqTime (endX);
    }
    else
    {
        if (snapped <= startX)
            return;

        start = timeline->xFloatToSeqTime (startX);
        end = timeline->xFloatToSeqTime (snapped);
    }

    // loopTicks is not written here; loopPointsChanged does that when the transport reports new
    // points.
    processor.getTransport().setLoopPoint (static_cast<float> (start / ticksPerQuarter), static_cast<float> (end / ticksPerQuarter));
}

void TrackViewTimeline::mouseUp (const juce::MouseEvent& event)
{
    // This also holds for a plain click on a marker, and the position is snapped to the grid
    // first.
    if (const auto* timeline = getTimeline(); timeline != nullptr && ! event.mouseWasDraggedSinceMouseDown())
        processor.getTransport().setTransportPosition (timeline->xFloatToSeqTime (timeline->getSnapPointForX (static_cast<float> (event.x)))
                                                       / ticksPerQuarter);

    draggingStart = draggingEnd = false;
}

void TrackViewTimeline::loopPointsChanged (Playback::Transport::LoopPoints points)
{
    loopTicks = toTicks (points);
    repaint();
}

void TrackViewTimeline::loopStateChanged (bool isLooping)
{
    looping = isLooping;
    repaint();
}

void TrackViewTimeline::paint (juce::Graphics& g)
{
    const auto* timeline = getTimeline();

    if (timeline == nullptr)
        return;

    const auto height = static_cast<float> (getHeight());
    g.fillAll (Stylesheet::Colours::ContentFill);

    const auto endTime = timeline->xFloatToSeqTime (static_cast<float> (getWidth()));
    // At least one tick, so the division below cannot be by zero.
    const auto barLength = juce::jmax (1.0, timeline->getBarLength());
    // Rounded up so that a partly visible last bar is drawn: 10000 ticks at 3840 per bar give 3.
    const auto bars = static_cast<int> (std::ceil (endTime / barLength));
    const auto beats = juce::jmax (1, processor.getTransport().getTimeSignature().numerator);
    const auto zoom = timeline->getZoomRatio();
    // Zoom 1.0 or less shows bar lines alone, 1.2 adds beat lines, 1.8 halves the beats and 3.0
    // quarters them.
    const auto ticksPerBeat = zoom > 2.0f ? 4 : (zoom > 1.5f ? 2 : (zoom > 1.0f ? 1 : 0));

    const auto loopStartX = timeline->seqTimeToXFloat (loopTicks.start);
    const auto loopEndX = timeline->seqTimeToXFloat (loopTicks.end);
    const juce::Rectangle<float> loopArea (loopStartX, 0.0f, juce::jmax (0.0f, loopEndX - loopStartX), height);
    g.setColour (looping ? juce::Colour (0xFF979797) : juce::Colours::white.withAlpha (0.1f));
    g.fillRect (loopArea);

    if (looping)
        for (const auto x : { loopStartX, loopEndX })
            g.drawImage (loopHandle, { x - zoneWidth / 2.0f, 0.0f, zoneWidth, 7.0f });

    // Bars come last so that their lines and numbers lie on top of the loop's fill.
    for (int bar = 0; bar < bars; ++bar)
        paintBar (g, bar, barLength, beats, ticksPerBeat);
}

// Relies on paint having checked the timeline for null and on beats being at least 1.
void TrackViewTimeline::paintBar (juce::Graphics& g, int bar, double barLength, int beats, int ticksPerBeat) const
{
    const auto* timeline = getTimeline();
    const auto height = static_cast<float> (getHeight());
    const auto start = bar * barLength;
    const auto x = timeline->seqTimeToXFloat (start);
    // The bar's start decides for all its lines, and the loop's end is excluded: a loop over bars
    // 2 and 3 leaves bar 4 dimmed, whether or not looping is on.
    const auto inLoop = timeline->seqTimeToXFloat (loopTicks.start) <= x && x < timeline->seqTimeToXFloat (loopTicks.end);
    // darker (0.25f) divides the channels by 1.25, so 89 becomes 71.
    const auto marker = inLoop ? Stylesheet::Colours::TimelineMarkers : Stylesheet::Colours::TimelineMarkers.darker (0.25f);
    const auto subMarker = inLoop ? Stylesheet::Colours::TimelineSubMarkers : Stylesheet::Colours::TimelineSubMarkers.darker (0.25f);
    const auto lineX = Utility::ITimeline::roundXFloat (x);

    g.setColour (marker);
    g.fillRect (lineX, 0.0f, 1.0f, height);
    g.setFont (Stylesheet::getInterMedium().withHeight (10.0f).withExtraKerningFactor (0.03f));
    g.drawText (juce::String (bar + 1), juce::Rectangle<float> (lineX + 7.0f, 0.0f, 20.0f, height), juce::Justification::centredLeft, true);

    if (ticksPerBeat == 0 || (ticksPerBeat == 1 && beats < 2))
        return;

    const auto beatLength = barLength / beats;

    for (int beat = 0; beat < beats; ++beat)
    {
        const auto beatStart = start + beat * beatLength;

        // Beat 0 falls on the bar line, which is already drawn at full height.
        if (beat > 0)
        {
            g.setColour (marker);
            g.fillRect (Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (beatStart)), height * 0.5f, 1.0f, height * 0.5f);
        }

        g.setColour (subMarker);

        // Tick 0 is the beat itself. With beats of 960 ticks and four parts, the lines fall at
        // 240, 480 and 720.
        for (int tick = 1; tick < ticksPerBeat; ++tick)
            g.fillRect (Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (beatStart + tick * beatLength / ticksPerBeat)),
                        height * 0.75f, 1.0f, height * 0.25f);
    }
}
} // namespace Tonvia::UI::Layout
