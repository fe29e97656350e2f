#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/EditorMixerWrapper.h"

#include "Support/MouseEvents.h"
#include "Support/PaintBenchmark.h"
#include "Support/ProcessorFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace Tonvia;
constexpr Sequencer::ActionContext edit { true, true, true, true };
constexpr double bar = 3840.0;

// A prepared instance whose main arrangement has `tracks` note tracks of `clips` one-bar clips
// of four notes each. Made after the bench environment.
struct Arrangement
{
    Arrangement (int tracks, int clips)
    {
        Bench::usePluginBenchEnvironment();
        host = std::make_unique<Test::ProcessorFixture>();
        auto& arrangement = *processor().getArrangement();
        const Sequencer::UndoManager::ScopedSuspend suspended (processor().getUndoManager());

        for (int t = 0; t < tracks; ++t)
        {
            const auto track = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Notes", "", false }, edit));

            for (int c = 0; c < clips; ++c)
            {
                const auto uid = arrangement.createNoteSequenceClip ("notes", false, edit);
                auto& sequence = *arrangement.getClip (uid)->getNoteSequence();

                for (int n = 0; n < 4; ++n)
                    sequence.createNote ({ static_cast<unsigned char> (60 + 3 * n), 100, 960.0 * n, 960.0 }, edit);

                track->attachClip (uid, bar * c, bar, edit);
            }
        }
    }

    Plugin::PluginAudioProcessor& processor() { return *host->processor; }

    std::unique_ptr<Test::ProcessorFixture> host;
};

struct Page
{
    Page (Arrangement& content, int width, int height) : page (content.processor())
    {
        content.processor().getParameterManager().setValue ("arrange_edit_mode", 0, true);
        page.load();
        page.setBounds (0, 0, width, height);
    }

    ~Page() { page.unload(); }

    UI::Layout::ArrangeComponent page;
};

// A repaint of the whole page at its size in the editor, eight tracks of sixteen clips, MIDI editor below.
void BM_RepaintArrangePage (benchmark::State& state)
{
    Arrangement content (8, 16);
    Page shown (content, 1290, 661);
    Test::paintRepeatedly (state, shown.page);
}
BENCHMARK (BM_RepaintArrangePage)->Unit (benchmark::kMillisecond);

// What the user waits for when the page opens: construction, load and the first layout.
void BM_OpenArrangePage (benchmark::State& state)
{
    Arrangement content (8, 16);

    for (auto _ : state)
    {
        Page shown (content, 1290, 661);
        benchmark::DoNotOptimize (shown.page.getTrackView());
    }
}
BENCHMARK (BM_OpenArrangePage)->Unit (benchmark::kMillisecond);

// The track view's 30 Hz tick with the transport stopped and running.
void BM_TrackViewTick (benchmark::State& state)
{
    Arrangement content (8, 16);
    Page shown (content, 1290, 661);
    auto& view = *shown.page.getTrackView();
    auto& transport = content.processor().getTransport();

    if (state.range (0) != 0)
    {
        transport.start();
        content.host->runBlock (content.processor());
    }

    for (auto _ : state)
        view.timerCallback();

    transport.stop();
}
BENCHMARK (BM_TrackViewTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// One drag event of a lasso over 2,000 clips (20 tracks of 100): the pointer moves on by a few
// pixels each event, as a hand does, across rows and bars.
void BM_LassoDragOver2000Clips (benchmark::State& state)
{
    Arrangement content (20, 100);
    Page shown (content, 1290, 661);
    auto& view = *shown.page.getTrackView();
    const juce::Point<float> from { 190.0f, 90.0f };
    view.mouseDown (Test::mouseEventAt (view, from, {}, from));
    auto step = 0;

    for (auto _ : state)
    {
        const auto moved = static_cast<float> (step++ % 200);
        const juce::Point<float> to { 200.0f + 5.0f * moved, 150.0f + moved };
        view.mouseDrag (Test::mouseEventAt (view, to, {}, from));
    }

    view.mouseUp (Test::mouseEventAt (view, from, {}, from));
}
BENCHMARK (BM_LassoDragOver2000Clips)->Unit (benchmark::kMillisecond);

// One Command-wheel zoom step over 128 clips (8 tracks of 16), alternating in and out.
void BM_CommandWheelZoomStep (benchmark::State& state)
{
    Arrangement content (8, 16);
    Page shown (content, 1290, 661);
    auto& view = *shown.page.getTrackView();
    juce::MouseWheelDetails wheel {};
    const juce::ModifierKeys command (juce::ModifierKeys::commandModifier);
    auto step = 0;

    for (auto _ : state)
    {
        wheel.deltaY = step++ % 2 == 0 ? 0.02f : -0.02f;
        view.mouseWheelMove (Test::mouseEventAt (view, { 600.0f, 120.0f }, command), wheel);
    }
}
BENCHMARK (BM_CommandWheelZoomStep)->Unit (benchmark::kMillisecond);
} // namespace
