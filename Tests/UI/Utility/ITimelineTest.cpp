/*
 * Pins down the arithmetic between ticks, pixels, zoom and grid in ITimeline, and the pixel margin
 * of FloatBoundsComponent. A counting subclass supplies a chosen content length and records layout
 * calls, so no real view is needed. The timeline tests share one processor, whose grid parameter
 * is reset before each test, while the time signature is passed to the timeline under test. In 4/4
 * a bar is 3840 ticks, and the expected pixel values derive from its width rounded to whole
 * pixels.
 */
#include "Support/ProcessorFixture.h"
#include "UI/Utility/FloatBoundsComponent.h"
#include "UI/Utility/ITimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Tonvia::UI::Utility
{
namespace
{
// A timeline over a fixed content length that counts its layout calls.
class CountingTimeline : public ITimeline
{
public:
    CountingTimeline (Plugin::PluginAudioProcessor& processor, int pixelsPerBar, double content = 0.0, float extraBars = 0.0f)
        : ITimeline (processor, pixelsPerBar, extraBars, false), contentLength (content)
    {
    }

    double getContentLength() const override { return contentLength; }
    void reposition (bool) override { ++repositions; }
    void onRepositioned() override { ++repositionedCalls; }

    double contentLength;
    int repositions = 0;
    int repositionedCalls = 0;
};

class ITimelineTest : public testing::Test
{
protected:
    // Built once for the suite, so what a test changes in the processor stays visible to the next
    // one unless SetUp undoes it.
    static void SetUpTestSuite() { host = new Tonvia::Test::ProcessorFixture(); }
    static void TearDownTestSuite() { delete host; }

    void SetUp() override { setGrid (0.0f); }

    static Plugin::PluginAudioProcessor& processor() { return *host->processor; }
    // The exponent is a power of two in bars: 0 is one bar, -2 is a quarter of a bar, or 960 ticks
    // in 4/4.
    static void setGrid (float exponent) { processor().getParameterManager().setValue ("grid_size", exponent, false); }

    static Tonvia::Test::ProcessorFixture* host;
};

Test::ProcessorFixture* ITimelineTest::host = nullptr;

TEST_F (ITimelineTest, TicksAndPixelsMapThroughTheWholePixelBar)
{
    CountingTimeline timeline (processor(), 200);

    EXPECT_EQ (timeline.getBarLength(), 3840.0);
    EXPECT_EQ (timeline.seqTimeToXFloat (960.0), 50.0f);
    EXPECT_EQ (timeline.xFloatToSeqTime (50.0f), static_cast<double> (960.00006f)) << "3840 / 200 is not exact in single precision";
    EXPECT_EQ (timeline.seqTimeToX (1008.0), 53) << "52.5 rounds away from zero";

    // NaN compares false with every number, so a check for x < 0 alone would let it through into
    // the result.
    for (const auto x : { -10.0f, std::numeric_limits<float>::quiet_NaN() })
        EXPECT_EQ (timeline.xFloatToSeqTime (x), 0.0) << x;
}

TEST_F (ITimelineTest, OneBarIsAWholeNumberOfPixelsAndAtLeastOne)
{
    struct Case
    {
        int pixelsPerBar;
        float zoom;
        float barPixels;
    };

    // Zoomed widths are rounded, then kept at 1 or more: 301 x 0.5 = 150.5 gives 151, 15049 x 0.01
    // = 150.49 gives 150, and 80 x 0.005 = 0.4 would round to 0.
    for (const auto& [pixelsPerBar, zoom, barPixels] : { Case { 301, 0.5f, 151.0f }, Case { 15049, 0.01f, 150.0f }, Case { 80, 0.005f, 1.0f } })
    {
        CountingTimeline timeline (processor(), pixelsPerBar);
        timeline.setZoomRatio (zoom);
        EXPECT_EQ (timeline.seqTimeToXFloat (3840.0), barPixels) << pixelsPerBar << " x " << zoom;
    }

    // A thousand bars fitted into 400 pixels: trims and drops must still see finite times.
    CountingTimeline thousandBars (processor(), 80, 1000 * 3840.0);
    // The content is 80000 pixels wide at zoom 1, so the zoom becomes 400 / 80000 = 0.005 and a
    // bar of 0.4 pixels is raised to 1. At that width 2.4 snaps to pixel 2, which is two bars or
    // 7680 ticks.
    thousandBars.zoomToRequestedWidth (400.0f);
    EXPECT_EQ (thousandBars.seqTimeToXFloat (3840.0), 1.0f);
    EXPECT_EQ (thousandBars.xFloatToSeqTime (thousandBars.getSnapPointForX (2.4f)), 7680.0);
    EXPECT_TRUE (std::isfinite (thousandBars.getSnapTimeLen()));
}

TEST_F (ITimelineTest, ZeroSettingsGiveZeroWhileTheBarStillComputes)
{
    struct Case
    {
        int pixelsPerBar;
        juce::AudioPlayHead::TimeSignature signature;
    };

    for (const auto& [pixelsPerBar, signature] : { Case { 0, { 4, 4 } }, Case { 100, { 0, 4 } }, Case { 100, { 4, 0 } } })
    {
        CountingTimeline timeline (processor(), pixelsPerBar, 3840.0);
        timeline.timeSignatureChanged (signature);

        EXPECT_EQ (timeline.seqTimeToXFloat (3840.0), 0.0f);
        EXPECT_EQ (timeline.seqTimeToX (3840.0), 0);
        EXPECT_EQ (timeline.xFloatToSeqTime (100.0f), 0.0);
        EXPECT_EQ (timeline.xToSeqTime (100), 0.0);
        EXPECT_EQ (timeline.getSnapTimeLen(), 0.0);
        // With no usable bar width the content measures 0 pixels, so the minimum passed in is what
        // comes back.
        EXPECT_EQ (timeline.getViewedContentXFloatWidth (33.0f), 33.0f);
        // A signature below 1 reaches the model as 4/4, never as an infinite bar.
        EXPECT_EQ (timeline.getBarLength(), 3840.0);
        EXPECT_EQ (timeline.getGridSize(), 3840.0);
    }
}

TEST_F (ITimelineTest, SnappingTakesTheNearerLineAndTiesGoLater)
{
    CountingTimeline timeline (processor(), 100);

    struct Case
    {
        float x, snapped;
    };

    // Lines lie 100 pixels apart. The 250 case separates this rule from rounding halves to even,
    // which would choose 200.
    for (const auto& [x, snapped] : { Case { 149.0f, 100.0f }, Case { 150.0f, 200.0f }, Case { 100.0f, 100.0f }, Case { 250.0f, 300.0f }, Case { 0.0f, 0.0f } })
        EXPECT_EQ (timeline.getSnapPointForX (x), snapped) << x;
}

TEST_F (ITimelineTest, TheGridFollowsTheMeter)
{
    struct Case
    {
        int numerator;
        float exponent;
        double snapTicks, gridTicks;
    };

    // In 3/4 a quarter-bar grid snaps on quarter notes while the grid length is a quarter of the bar.
    for (const auto& [numerator, exponent, snapTicks, gridTicks] : { Case { 3, -2.0f, 960.0, 720.0 }, Case { 4, -2.0f, 960.0, 960.0 },
                                                                    Case { 3, 0.0f, 2880.0, 2880.0 }, Case { 7, 0.0f, 3360.0, 3360.0 } })
    {
        setGrid (exponent);
        CountingTimeline timeline (processor(), 100);
        timeline.timeSignatureChanged ({ numerator, numerator == 7 ? 8 : 4 });

        // At nine tenths of the way the expected line is the nearest: for 960 the probe sits at
        // 864 ticks, which would snap to 720 if the lines followed the grid length in 3/4.
        const auto firstLine = timeline.getSnapPointForX (timeline.seqTimeToXFloat (snapTicks) * 0.9f);
        EXPECT_NEAR (timeline.xFloatToSeqTime (firstLine), snapTicks, 0.01) << numerator << " / " << exponent;
        EXPECT_NEAR (timeline.getSnapTimeLen(), gridTicks, 0.01);
        EXPECT_DOUBLE_EQ (timeline.getGridSize(), gridTicks);
    }
}

TEST_F (ITimelineTest, QuantizeRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double time, grid, quantized;
    };

    // 720 / 480 = 1.5 goes to 2 and -1.5 to -2, while 700 / 480 = 1.46 goes to 1. A grid of 0
    // returns the time unchanged.
    for (const auto& [time, grid, quantized] : { Case { -720.0, 480.0, -960.0 }, Case { 720.0, 480.0, 960.0 }, Case { 700.0, 480.0, 480.0 }, Case { 123.4, 0.0, 123.4 } })
        EXPECT_EQ (ITimeline::quantize (time, grid), quantized) << time << " on " << grid;
}

TEST_F (ITimelineTest, ZoomingToAWidthMeasuresTheContentAtZoomOne)
{
    // Four bars measure 400 pixels at zoom 1, so the requested width, raised to 100, gives 100 /
    // 400 = 0.25.
    CountingTimeline content (processor(), 100, 4 * 3840.0);
    content.zoomToRequestedWidth (50.0f);
    EXPECT_EQ (content.getZoomRatio(), 0.25f) << "a width under 100 counts as 100";

    CountingTimeline empty (processor(), 100);
    empty.zoomToRequestedWidth (300.0f);
    EXPECT_EQ (empty.getZoomRatio(), 15.0f) << "an empty timeline measures 20 pixels";

    // One bar of content and two extra bars make three, 300 pixels wide; the argument acts as a
    // minimum.
    CountingTimeline extra (processor(), 100, 3840.0, 2.0f);
    EXPECT_EQ (extra.getViewedContentLength(), 3 * 3840.0);
    EXPECT_EQ (extra.getViewedContentXFloatWidth (10.0f), 300.0f);
    EXPECT_EQ (extra.getViewedContentXFloatWidth (500.0f), 500.0f);
}

TEST_F (ITimelineTest, ASignatureChangeRepositionsOnceAndTellsTheOwner)
{
    CountingTimeline timeline (processor(), 100);

    timeline.timeSignatureChanged ({ 3, 4 });
    EXPECT_EQ (timeline.repositions, 1);
    EXPECT_EQ (timeline.repositionedCalls, 1);
    EXPECT_EQ (timeline.getBarLength(), 2880.0);

    // Zooming lays the timeline out again but does not call onRepositioned, unlike the signature
    // change above.
    timeline.setZoomRatio (2.0f);
    EXPECT_EQ (timeline.repositions, 2);
    EXPECT_EQ (timeline.repositionedCalls, 1);
}

TEST (FloatBoundsComponentTest, TheComponentReachesOnePixelBeyondTheRectangle)
{
    struct Case
    {
        juce::Rectangle<float> rectangle;
        juce::Rectangle<int> whole;
        juce::Rectangle<float> local;
    };

    // The component starts one pixel before the floored origin: 10.5 becomes 10 - 1 = 9, which
    // leaves the rectangle at 1.5 inside it. A negative width ends as 0 in the integer bounds,
    // while the float bounds keep -5.
    for (const auto& [rectangle, whole, local] : { Case { { 10.5f, 20.25f, 100.5f, 30.0f }, { 9, 19, 102, 32 }, { 1.5f, 1.25f, 100.5f, 30.0f } },
                                                   Case { { 0.0f, 0.0f, -5.0f, 10.0f }, { -1, -1, 0, 12 }, { 1.0f, 1.0f, -5.0f, 10.0f } } })
    {
        FloatBoundsComponent component;
        component.setFloatBounds (rectangle);

        EXPECT_EQ (component.getBounds(), whole) << rectangle.toString();
        EXPECT_EQ (component.getFloatBounds(), rectangle);
        EXPECT_EQ (component.getFloatLocalBounds(), local);
        EXPECT_EQ (component.getFloatBoundsInParent(), rectangle);
    }
}
} // namespace
} // namespace Tonvia::UI::Utility
