#include "../../PluginManager/BenchEnvironment.h"
#include "Plugin/PluginEditor.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Layout/MainEditorComponent.h"
#include "UI/Utility/DraggedItemInfo.h"

#include "Support/PaintBenchmark.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace
{
constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };

// Made after the bench environment, whose framework initialiser it therefore outlives not.
Tonvia::Plugin::PluginAudioProcessor& processor()
{
    Tonvia::Bench::usePluginBenchEnvironment();
    static Tonvia::Plugin::PluginAudioProcessor instance;
    return instance;
}

// What the user waits for: the host asks for the editor and it paints once at the design size.
void BM_CreateEditorToFirstPaint (benchmark::State& state)
{
    auto& instance = processor();
    juce::Image image (juce::Image::ARGB, 1292, 855, true);

    for (auto _ : state)
    {
        auto editor = std::make_unique<Tonvia::Plugin::PluginEditor> (instance, std::nullopt);
        juce::Graphics g (image);
        editor->getMainComponent().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (BM_CreateEditorToFirstPaint)->Unit (benchmark::kMillisecond);

// A repaint of the whole main component at the design size.
void BM_RepaintMainEditor (benchmark::State& state)
{
    Tonvia::Plugin::PluginEditor editor (processor(), std::nullopt);
    Tonvia::Test::paintRepeatedly (state, editor.getMainComponent());
}
BENCHMARK (BM_RepaintMainEditor)->Unit (benchmark::kMillisecond);

// Sixteen one-bar clips of eight notes each dragged out of the window: the file is built and written.
void BM_DragOutSixteenClipsOfEightNotes (benchmark::State& state)
{
    auto& instance = processor();
    auto& arrangement = *instance.getArrangement();
    std::set<std::shared_ptr<Tonvia::Sequencer::Clip>> clips;

    for (int i = 0; i < 16; ++i)
    {
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
        const auto root = static_cast<unsigned char> (48 + i % 12);
        arrangement.getClip (uid)->getNoteSequence()->setChord (
            std::vector<unsigned char> { root, static_cast<unsigned char> (root + 4), static_cast<unsigned char> (root + 7),
                                         static_cast<unsigned char> (root + 11), static_cast<unsigned char> (root + 14),
                                         static_cast<unsigned char> (root + 17), static_cast<unsigned char> (root + 21),
                                         static_cast<unsigned char> (root + 24) },
            edit);
        arrangement.getMasterTrack()->attachClip (uid, 3840.0 * i, 3840.0, edit);
        clips.insert (arrangement.getClip (uid));
    }

    Tonvia::Plugin::PluginEditor editor (instance, std::nullopt);
    const Tonvia::UI::Utility::DraggedItemInfo info (*clips.begin(), clips, 0.0f, false);
    const juce::DragAndDropTarget::SourceDetails details (info.toVar(), nullptr, {});

    for (auto _ : state)
    {
        juce::StringArray files;
        bool canMove = false;
        benchmark::DoNotOptimize (editor.getMainComponent().shouldDropFilesWhenDraggedExternally (details, files, canMove));
    }
}
BENCHMARK (BM_DragOutSixteenClipsOfEightNotes)->Unit (benchmark::kMillisecond);
} // namespace
