/*
 * Times how long chord tiles, a track lane and a note clip view take to paint, and how long a
 * large group of tiles takes to handle a timer tick. The benchmarks share one processor, built on
 * first use, so tracks and clips added by one are still there for the next. Helpers build rows of
 * chords in arrangements of their own, while two benchmarks add to the processor's main
 * arrangement. Components are drawn straight into an image, so no window is needed.
 */
#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Support/FakePlayHead.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/TrackComponent.h"
#include "UI/Utility/ITimeline.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using namespace Tonvia;
using ClipPtr = std::shared_ptr<Sequencer::Clip>;
// Shared by the edits made here, so the fixtures are all built under the same flags. The values
// are positional: reordering the members of ActionContext would change their meaning without a
// compile error.
constexpr Sequencer::ActionContext quiet { false, false, true, false };

Plugin::PluginAudioProcessor& processor()
{
    // Has to come before the static below, whose constructor runs on the first call and needs the
    // environment in place.
    Bench::usePluginBenchEnvironment();
    static Plugin::PluginAudioProcessor instance;
    return instance;
}

// A fresh master track of a new arrangement holding `count` one-bar C major chords.
std::shared_ptr<Sequencer::Track> chordRow (int count)
{
    auto& project = processor().getProject();
    const auto arrangement = project.createArrangement ({ "bench", "bench", true, true }, quiet).lock();
    const auto master = arrangement->getTrack (arrangement->createTrackAtEnd ({ true, "Chords", "", false }, quiet));

    for (int index = 0; index < count; ++index)
    {
        // A clip is created in the arrangement first, found again by its id to receive its notes,
        // and only then attached to the track.
        const auto uid = arrangement->createNoteSequenceClip ("chord", true, quiet);
        arrangement->getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, quiet);
        // Clips sit end to end: with 32 chords the last one starts at 31 * 3840 = 119040 and ends
        // at 122880, which is exactly BenchTimeline's content length.
        master->attachClip (uid, index * 3840.0, 3840.0, quiet);
    }

    return master;
}

ClipPtr firstClip (const Sequencer::Track& track)
{
    // front() needs a track with at least one clip. The track holds ids, so its arrangement turns
    // the id into the clip.
    return track.getArrangement().getClip (track.getClips().front());
}

class BenchTimeline : public UI::Utility::ITimeline
{
public:
    BenchTimeline() : ITimeline (processor(), 80, 0.0f, false) {}
    double getContentLength() const override { return 32 * 3840.0; }
    // Does nothing, so the lane benchmark calls reposition on the lane itself.
    void reposition (bool) override {}
};

// Paints the component with its children, ignoring its own alpha level. The image is not cleared
// in between, so each pass draws over the one before.
void paintInto (juce::Component& component, juce::Image& image)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
}

void BM_ChordTileWithSweepAndSelectionPainted (benchmark::State& state)
{
    // Declared before the tile, which keeps its address, so that it is destroyed after the tile.
    UI::Utility::MultiSelectedItem<ClipPtr> selection;
    // The temporary track lasts until the end of this statement; the returned shared pointer keeps
    // the clip alive after that.
    const auto clip = firstClip (*chordRow (1));
    UI::Components::ChordComponent tile (processor(), clip, &selection, nullptr, true);
    tile.setFloatBounds ({ 0.0f, 0.0f, 80.0f, 50.0f });
    selection.addItem (clip, true);
    tile.setPlaying (true);
    juce::Image image (juce::Image::ARGB, 82, 52, true);

    for (auto _ : state)
        paintInto (tile, image);
}
BENCHMARK (BM_ChordTileWithSweepAndSelectionPainted)->Unit (benchmark::kMicrosecond);

void BM_LaneOf32ChordTilesPainted (benchmark::State& state)
{
    BenchTimeline timeline;
    // The 2560 pixels set below give each of the 32 bars 2560 / 32 = 80 pixels, the figure
    // BenchTimeline passes to its base.
    UI::Base::TrackComponent lane (processor(), chordRow (32), &timeline, nullptr, nullptr);
    lane.setBounds (0, 0, 2560, 52);
    lane.reposition (false);
    juce::Image image (juce::Image::ARGB, 2560, 52, true);

    for (auto _ : state)
        paintInto (lane, image);
}
BENCHMARK (BM_LaneOf32ChordTilesPainted)->Unit (benchmark::kMillisecond);

// One 33 ms round of 200 tiles' timers while the transport runs over the main arrangement.
void BM_TickOf200TilesWhileTheTransportRuns (benchmark::State& state)
{
    auto& instance = processor();
    Test::FakePlayHead playHead (48000.0);
    playHead.position.setIsPlaying (true);
    // The processor outlives this function but the play head is a local, which is why the pointer
    // is reset at the end.
    instance.setPlayHead (&playHead);
    instance.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // One block is processed before the loop so that the processor has met the running play head
    // by the time the tiles tick.
    instance.processBlock (buffer, midi);

    auto& main = *instance.getArrangement();
    const auto underPlayhead = main.createNoteSequenceClip ("chord", true, quiet);
    main.getClip (underPlayhead)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, quiet);
    // The clip is 3840000 / 3840 = 1000 bars long and starts at zero, so a play head near the
    // start lies inside it.
    main.getMasterTrack()->attachClip (underPlayhead, 0.0, 3840000.0, quiet);
    std::vector<std::unique_ptr<UI::Components::ChordComponent>> tiles;

    // The 199 chords of a separate arrangement and one clip on the main master track make 200
    // tiles. Only the main track's tiles belong to the arrangement being played.
    for (const auto& track : { chordRow (199), main.getMasterTrack() })
        for (const auto uid : track->getClips())
            tiles.push_back (std::make_unique<UI::Components::ChordComponent> (instance, track->getArrangement().getClip (uid), nullptr, nullptr, true));

    // The callbacks are called directly, so the measurement depends on no running timer or message
    // loop.
    for (auto _ : state)
        for (const auto& tile : tiles)
            tile->timerCallback();

    // Reports the real number of tiles, so a timing can be read against it.
    state.counters["tiles"] = static_cast<double> (tiles.size());
    instance.setPlayHead (nullptr);
}
BENCHMARK (BM_TickOf200TilesWhileTheTransportRuns)->Unit (benchmark::kMicrosecond);

void BM_ClipViewOf64NotesBarsAndPaint (benchmark::State& state)
{
    auto& main = *processor().getArrangement();
    const auto track = main.getTrack (main.createTrackAtEnd ({ false, "Notes", "", false }, quiet));
    const auto uid = main.createNoteSequenceClip ("notes", false, quiet);

    // Keys climb from 48 to 71 and start again at index 24. The 64 notes of length 60 fill 64 * 60
    // = 3840, one bar exactly.
    for (int index = 0; index < 64; ++index)
        main.getClip (uid)->getNoteSequence()->createNote ({ static_cast<unsigned char> (48 + index % 24), 100, index * 60.0, 60.0 }, quiet);

    track->attachClip (uid, 0.0, 3840.0, quiet);
    UI::Components::ClipComponent view (processor(), main.getClip (uid), nullptr, nullptr, true);
    view.setFloatBounds ({ 0.0f, 0.0f, 80.0f, 50.0f });
    juce::Image image (juce::Image::ARGB, 82, 52, true);

    for (auto _ : state)
    {
        // Rebuilt in each pass so that the cost of computing the bars is timed along with painting
        // them.
        view.updateRectList();
        paintInto (view, image);
    }

    state.counters["bars"] = static_cast<double> (view.getNoteBars().getNumRectangles());
}
BENCHMARK (BM_ClipViewOf64NotesBarsAndPaint)->Unit (benchmark::kMicrosecond);
} // namespace
