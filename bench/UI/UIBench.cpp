/*
 * Times the painting of single controls, of a ten-item menu and of a whole transport row, and
 * holds the main function that runs the benchmarks registered in the program. Most controls are
 * bound to a parameter set local to their benchmark, then sized and painted repeatedly into one
 * image. JUCE is started before any benchmark runs, because they create components.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/BpmLabelSlider.h"
#include "UI/Components/HorizontalSlider.h"
#include "UI/Components/OutputMeterComponent.h"
#include "UI/Components/RotarySlider.h"
#include "UI/Components/TextSlider.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Components/TimeSigDoubleSlider.h"
#include "UI/Components/VerticalSliderWithMeter.h"
#include "UI/Style/TonviaLnf.h"

#include "Support/WidgetParameters.h"

#include "PaintRepeatedly.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::UI;

using Tonvia::Bench::paintRepeatedly;

void BM_PaintLinearSlider (benchmark::State& state)
{
    // Declared before the slider so that it is destroyed after it: the attachment is built on this
    // manager. The other benchmarks with parameters keep the same order.
    Tonvia::Test::WidgetParameters parameters;
    Components::HorizontalSlider slider (std::make_shared<ParameterManagerAttachment> (parameters.manager, "pan"));
    slider.setSize (160, 24);
    slider.setValue (-0.4);
    paintRepeatedly (state, slider);
}
BENCHMARK (BM_PaintLinearSlider)->Unit (benchmark::kMicrosecond);

void BM_PaintRotaryKnob (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    Components::RotarySlider knob (parameters.manager, "six", "Six");
    knob.setSize (48, 48);
    knob.setBufferedToImage (false); // paint the knob itself every time, not its cached image
    paintRepeatedly (state, knob);
}
BENCHMARK (BM_PaintRotaryKnob)->Unit (benchmark::kMicrosecond);

void BM_PaintTextSlider (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    Components::TextSlider slider (parameters.manager, "steps");
    slider.setSize (64, 24);
    paintRepeatedly (state, slider);
}
BENCHMARK (BM_PaintTextSlider)->Unit (benchmark::kMicrosecond);

void BM_PaintArrowStepper (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    Components::ArrowComboComponent stepper (parameters.manager, "steps");
    stepper.setSize (80, 24);
    paintRepeatedly (state, stepper);
}
BENCHMARK (BM_PaintArrowStepper)->Unit (benchmark::kMicrosecond);

void BM_PaintOutputMeter (benchmark::State& state)
{
    Components::OutputMeterComponent meter ([] (float& left, float& right) { left = 0.7f; right = 0.3f; });
    meter.setSize (66, 12);
    // Timers fire from the message loop, which does not run while benchmarks do, so the tick is
    // made by hand. No further tick comes during the timed loop.
    meter.timerCallback();
    paintRepeatedly (state, meter);
}
BENCHMARK (BM_PaintOutputMeter)->Unit (benchmark::kMicrosecond);

void BM_PaintFaderWithMeter (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    Components::VerticalSliderWithMeter fader (parameters.manager, {}, "Vol");
    fader.setRange (0.0, 10.0);
    fader.setSize (40, 120);
    paintRepeatedly (state, fader);
}
BENCHMARK (BM_PaintFaderWithMeter)->Unit (benchmark::kMicrosecond);

void BM_PaintTenItemMenu (benchmark::State& state)
{
    Style::TonviaLnf lnf;
    // Ten rows of 44 pixels make the image 440 high. The look-and-feel is called directly, so no
    // menu window or its layout is part of the time.
    juce::Image image (juce::Image::ARGB, 254, 10 * 44, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        lnf.drawPopupMenuBackground (g, 254, 10 * 44);

        // Every row is active and no separator. Row 3, at y = 132, is highlighted, row 5 is ticked
        // and row 7 has a submenu arrow; the other seven are plain.
        for (auto item = 0; item < 10; ++item)
            lnf.drawPopupMenuItem (g, { 0, item * 44, 254, 44 }, false, true, item == 3, item == 5, item == 7,
                                   "Menu item " + juce::String (item), {}, nullptr, nullptr);

        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (BM_PaintTenItemMenu)->Unit (benchmark::kMicrosecond);

// The transport row: page toggle at 314 pixels, tempo, time signature, output meter, two steppers.
class TransportRow : public juce::Component
{
public:
    explicit TransportRow (ParameterManager& manager)
        : tabs (manager, "page"), tempo (manager, "bpm"), signature (manager, "numerator", "denominator"),
          meter ([] (float& left, float& right) { left = 0.5f; right = 0.6f; }), first (manager, "steps"), second (manager, "six")
    {
        // Adding a child passes no ownership: the children are members of the row and go with it.
        // They must be visible, since painting the row skips hidden children.
        for (auto* child : std::initializer_list<juce::Component*> { &tabs, &tempo, &signature, &meter, &first, &second })
            addAndMakeVisible (child);

        // The change from the initial empty size calls resized(), which places the children, so it
        // comes once they all exist.
        setSize (800, 32);
        meter.timerCallback();
    }

    void resized() override
    {
        // Fixed positions for a row 32 high, each child centred vertically: (32 - 24) / 2 = 4 and
        // (32 - 12) / 2 = 10. The last one ends at x = 700, which leaves 100 of the 800 pixels
        // empty.
        tabs.setBounds (0, 0, 314, 32);
        tempo.setBounds (320, 4, 60, 24);
        signature.setBounds (390, 4, 50, 24);
        meter.setBounds (450, 10, 66, 12);
        first.setBounds (530, 4, 80, 24);
        second.setBounds (620, 4, 80, 24);
    }

    Components::ThreeWayToggle tabs;
    Components::BpmLabelSlider tempo;
    Components::TimeSigDoubleSlider signature;
    Components::OutputMeterComponent meter;
    Components::ArrowComboComponent first, second;
};

void BM_PaintTransportRow (benchmark::State& state)
{
    Tonvia::Test::WidgetParameters parameters;
    TransportRow row (parameters.manager);
    paintRepeatedly (state, row);
}
BENCHMARK (BM_PaintTransportRow)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // Lives until main returns, so JUCE is shut down only after the last benchmark has destroyed
    // its components.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    // Initialize has taken the flags it knows out of argv, so whatever is left besides the program
    // name is unknown and ends the run with exit code 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
