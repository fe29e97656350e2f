#pragma once

#include "Playback/Transport.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Utility
{
/** Places musical time (ticks, 960 per quarter note) on the pixels of a horizontal timeline at a
    zoom ratio. One bar always spans a whole number of pixels, and at least one. The bar follows
    the transport's time signature, or in chord-time mode the chord-duration setting; the grid
    follows the parameter "grid_size". Message thread only. */
class ITimeline : public Playback::Transport::Observer
{
public:
    /** Starts observing the processor's transport and takes its time signature. */
    ITimeline (Plugin::PluginAudioProcessor& processor, int pixelsPerBar, float extraBars, bool chordTimeMode);
    ~ITimeline() override;

    /** Takes the new signature, repositions and then calls onRepositioned(). */
    void timeSignatureChanged (juce::AudioPlayHead::TimeSignature signature) override;

    /** The length in ticks of what the timeline shows. */
    virtual double getContentLength() const = 0;

    /** Lays the owner's items out again from the current mapping. */
    virtual void reposition (bool flag) = 0;

    /** Called after a time-signature change has been applied; nothing by default. */
    virtual void onRepositioned() {}

    /** Ticks of one bar (a signature below 1 counts as 4/4). */
    double getBarLength() const;

    /** The nearest whole number, halves away from zero. */
    static float roundXFloat (float x);

    /** The x of a time in ticks. */
    float seqTimeToXFloat (double time) const;

    /** The x of a time in ticks, as a whole number (halves away from zero). */
    int seqTimeToX (double time) const;

    /** The time in ticks of an x; a negative x, or one that is not a number, counts as 0. */
    double xFloatToSeqTime (float x) const;

    /** The time in ticks of a whole-number x. */
    double xToSeqTime (int x) const;

    /** Ticks of one grid step, 2^grid_size bars. */
    double getGridSize() const;

    /** The x of the snap line nearest to x; on equal distances the later one. */
    float getSnapPointForX (float x) const;

    /** Ticks of one grid step, passed through the whole-pixel scale. */
    double getSnapTimeLen() const;

    /** The time taken to the nearest multiple of the grid (halves away from zero); a grid of 0
        leaves it unchanged. */
    static double quantize (double time, double grid);

    /** The zoom ratio (1 at construction). */
    float getZoomRatio() const noexcept { return zoom; }

    /** Stores the ratio and repositions. */
    void setZoomRatio (float ratio);

    /** Zooms so that the viewed content spans the width (at least 100 pixels), then repositions. */
    void zoomToRequestedWidth (float width);

    /** Pixels of the content and the extra bars at the current zoom, at least the minimum. */
    float getViewedContentXFloatWidth (float minimum) const;

    /** Ticks of the content and the extra bars. */
    double getViewedContentLength() const;

    /** The processor the timeline reads its settings from. */
    Plugin::PluginAudioProcessor& getProcessor() const noexcept { return timelineProcessor; }

private:
    bool isGuarded() const noexcept;
    float getPixelsPerBarAtZoom() const noexcept;
    float getBarLengthFloat() const;
    float getGridExponentPower() const;
    int effectiveNumerator() const noexcept;
    int effectiveDenominator() const noexcept;

    Plugin::PluginAudioProcessor& timelineProcessor;
    Sequencer::ScopedObserver<ITimeline, Playback::Transport> transportObservation;
    float barPixels;
    float zoom = 1.0f;
    float extraBarsShown;
    bool chordTime;
    float ticksPerQuarter = 960.0f;
    int signatureNumerator = 4;
    int signatureDenominator = 4;

    JUCE_DECLARE_NON_COPYABLE (ITimeline)
};
} // namespace Tonvia::UI::Utility
