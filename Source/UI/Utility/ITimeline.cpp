/*
 * Converts between sequencer time and x pixels and snaps values to the grid. The conversions rest
 * on the ratio of getBarLengthFloat() to getPixelsPerBarAtZoom(), so signature, chord mode and
 * zoom reach them through these two. A new signature or zoom is stored before reposition() is
 * called, so that the layout works with the new values.
 */
#include "UI/Utility/ITimeline.h"

#include "Plugin/PluginProcessor.h"

#include <cmath>

namespace Tonvia::UI::Utility
{
ITimeline::ITimeline (Plugin::PluginAudioProcessor& processorToUse, int pixelsPerBarToUse, float extraBarsToShow, bool chordTimeModeToUse)
    : timelineProcessor (processorToUse),
      transportObservation (*this, processorToUse.getTransport()),
      barPixels (static_cast<float> (pixelsPerBarToUse)),
      extraBarsShown (extraBarsToShow),
      chordTime (chordTimeModeToUse)
{
    const auto signature = timelineProcessor.getTransport().getTimeSignature();
    signatureNumerator = signature.numerator;
    signatureDenominator = signature.denominator;
}

ITimeline::~ITimeline() = default;

void ITimeline::timeSignatureChanged (juce::AudioPlayHead::TimeSignature signature)
{
    signatureNumerator = signature.numerator;
    signatureDenominator = signature.denominator;
    reposition (true);
    onRepositioned();
}

bool ITimeline::isGuarded() const noexcept
{
    return ticksPerQuarter == 0.0f || barPixels == 0.0f || signatureNumerator == 0 || signatureDenominator == 0;
}

// At least one pixel: a long track fitted into a narrow view must not make every time 0 pixels.
float ITimeline::getPixelsPerBarAtZoom() const noexcept
{
    return juce::jmax (1.0f, roundXFloat (barPixels * zoom));
}

// A host signature below 1 would make the bar infinite; the model only ever sees a 4/4 bar then.
int ITimeline::effectiveNumerator() const noexcept
{
    // Both parts fall back together: 0/8 becomes 4/4, not 4/8.
    return signatureNumerator < 1 || signatureDenominator < 1 ? 4 : signatureNumerator;
}

int ITimeline::effectiveDenominator() const noexcept
{
    return signatureNumerator < 1 || signatureDenominator < 1 ? 4 : signatureDenominator;
}

float ITimeline::getBarLengthFloat() const
{
    if (chordTime)
        return static_cast<float> (static_cast<double> (timelineProcessor.getChordDurationInPpq()) * static_cast<double> (ticksPerQuarter));

    // With 960 ticks per quarter, 4/4 gives 3840 and 6/8 gives 960 * 0.5 * 6 = 2880.
    return ticksPerQuarter * (4.0f / static_cast<float> (effectiveDenominator())) * static_cast<float> (effectiveNumerator());
}

float ITimeline::getGridExponentPower() const
{
    return std::exp2 (timelineProcessor.getParameterManager().getValue ("grid_size"));
}

double ITimeline::getBarLength() const
{
    if (chordTime)
        return static_cast<double> (timelineProcessor.getChordDurationInPpq()) * static_cast<double> (ticksPerQuarter);

    return static_cast<double> ((4.0f / static_cast<float> (effectiveDenominator())) * ticksPerQuarter * static_cast<float> (effectiveNumerator()));
}

float ITimeline::roundXFloat (float x)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The addend is the float just below
    // 0.5, because 0.49999997 + 0.5 would round up to 1 in float arithmetic.
    return std::trunc (x + std::copysign (0.49999997f, x));
}

float ITimeline::seqTimeToXFloat (double time) const
{
    if (isGuarded())
        return 0.0f;

    return static_cast<float> (time) * (getPixelsPerBarAtZoom() / getBarLengthFloat());
}

int ITimeline::seqTimeToX (double time) const
{
    return static_cast<int> (roundXFloat (seqTimeToXFloat (time)));
}

double ITimeline::xFloatToSeqTime (float x) const
{
    if (isGuarded())
        return 0.0;

    // Negative and NaN positions count as x 0, the start of the timeline.
    const auto clamped = std::isnan (x) ? 0.0f : juce::jmax (x, 0.0f);
    return static_cast<double> ((getBarLengthFloat() / getPixelsPerBarAtZoom()) * clamped);
}

double ITimeline::xToSeqTime (int x) const
{
    return xFloatToSeqTime (static_cast<float> (x));
}

double ITimeline::getGridSize() const
{
    return static_cast<double> (getGridExponentPower()) * getBarLength();
}

double ITimeline::getSnapTimeLen() const
{
    if (isGuarded())
        return 0.0;

    const auto pixels = getPixelsPerBarAtZoom();
    // The pixels cancel out: with grid_size -2, 200 pixels per bar and a bar of 3840, 50 * 19.2
    // gives 960.
    return static_cast<double> (juce::jmax (getGridExponentPower() * pixels, 0.0f) * (getBarLengthFloat() / pixels));
}

float ITimeline::getSnapPointForX (float x) const
{
    const auto exponent = timelineProcessor.getParameterManager().getValue ("grid_size");
    // The step is a note value expressed in bars: grid_size -2 gives 1/4 of a 4/4 bar but 1/3 of a
    // 3/4 bar, a quarter note in both. At 0 the step is one whole bar in any signature.
    const auto wholeNotes = exponent == 0.0f
                                ? 1.0f
                                : (static_cast<float> (effectiveDenominator()) * 0.25f)
                                      * ((4.0f / static_cast<float> (effectiveNumerator())) * std::exp2 (exponent));
    const auto step = getPixelsPerBarAtZoom() * wholeNotes;
    const auto steps = x / step;
    const auto below = std::floor (steps) * step;
    const auto above = std::ceil (steps) * step;
    // With a step of 50, x 70 lies between 50 and 100 and goes to 50; x 75 is a tie and goes to
    // 100.
    return std::abs (x - below) < std::abs (above - x) ? below : above;
}

double ITimeline::quantize (double time, double grid)
{
    // A grid of 0 leaves the time as it is instead of dividing by zero. Otherwise halves go away
    // from zero: 1440 on a grid of 960 becomes 1920.
    if (grid == 0.0)
        return time;

    return std::round (time / grid) * grid;
}

void ITimeline::setZoomRatio (float ratio)
{
    zoom = ratio;
    reposition (true);
}

void ITimeline::zoomToRequestedWidth (float width)
{
    // The content is measured at zoom 1, so the old zoom does not compound. Content 800 wide asked
    // to fill 1200 gets zoom 1.5; requests under 100 count as 100.
    zoom = 1.0f;
    const auto measured = getViewedContentXFloatWidth (20.0f);

    if (measured > 0.0f)
        zoom = juce::jmax (100.0f, width) / measured;

    reposition (true);
}

float ITimeline::getViewedContentXFloatWidth (float minimum) const
{
    auto width = 0.0f;

    if (! isGuarded())
        width = static_cast<float> (getContentLength() + static_cast<double> (extraBarsShown) * getBarLength())
                * (getPixelsPerBarAtZoom() / getBarLengthFloat());

    // A guarded timeline leaves the width at 0 and so yields the minimum, as NaN does.
    return std::isnan (width) ? minimum : juce::jmax (minimum, width);
}

double ITimeline::getViewedContentLength() const
{
    return getContentLength() + static_cast<double> (extraBarsShown) * getBarLength();
}
} // namespace Tonvia::UI::Utility
