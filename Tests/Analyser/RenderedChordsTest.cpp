#include "Analyser/AudioAnalyserManager.h"

#include "MusicTheory/ChordType.h"
#include "Support/AnalyseArrangement.h"
#include "Support/FluidsynthRender.h"
#include "Support/MessagePump.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>
#include <map>

using Tonvia::AudioAnalyserManager;
using namespace Tonvia::Test;

namespace
{
struct Row
{
    const char* group;
    std::vector<int> notes; // bass first
};

// Neighbours never share root and third, which the detector would rightly merge.
const std::vector<Row> table {
    { "major", { 48, 60, 64, 67 } }, { "minor", { 45, 60, 64, 69 } },   { "major", { 41, 60, 65, 69 } },
    { "seventh", { 43, 59, 62, 65, 67 } }, { "minor", { 50, 62, 65, 69 } }, { "minor", { 40, 59, 64, 67 } },
    { "inversion", { 52, 60, 64, 67 } },   { "inversion", { 50, 59, 62, 67 } }, { "seventh", { 45, 61, 64, 67, 69 } },
    { "major", { 50, 62, 66, 69 } },       { "inversion", { 54, 62, 66, 71 } }, { "seventh", { 41, 60, 64, 65, 69 } },
    { "seventh", { 40, 59, 62, 64, 68 } }, { "inversion", { 48, 57, 64, 69 } }, { "major", { 46, 58, 62, 65 } },
    { "seventh", { 43, 58, 62, 65, 67 } }, { "inversion", { 55, 58, 63, 67 } }, { "inversion", { 48, 56, 60, 65 } },
    { "seventh", { 48, 58, 60, 64, 67 } }, { "minor", { 47, 59, 62, 66 } },
};

std::vector<std::vector<int>> chordsOf (const std::vector<Row>& rows)
{
    std::vector<std::vector<int>> chords;

    for (const auto& row : rows)
        chords.push_back (row.notes);

    return chords;
}

class RenderedChordsTest : public ::testing::TestWithParam<int>
{
protected:
    RenderedChordsTest() { recorder.setTargetArrangement (target.arrangement); }

    // Prints every row and the share right by root and third per group; returns the overall share.
    double report (const char* renderer)
    {
        const auto clips = target.clips();
        std::map<std::string, std::pair<int, int>> perGroup;
        int byName = 0, byRootAndThird = 0;

        std::cout << renderer << ", program " << GetParam() << ": " << clips.size() << " clips for " << table.size() << " chords\n";

        for (size_t i = 0; i < table.size(); ++i)
        {
            const auto expected = Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (table[i].notes);
            const auto detected = i < clips.size() ? clips[i].chord : nullptr;
            const auto nameRight = detected != nullptr && detected->getName (false) == expected->getName (false);
            const auto rootAndThirdRight = detected != nullptr && detected->getRoot() == expected->getRoot()
                                           && detected->getChordType()->formula[1] == expected->getChordType()->formula[1];
            byName += nameRight ? 1 : 0;
            byRootAndThird += rootAndThirdRight ? 1 : 0;
            perGroup[table[i].group].first += rootAndThirdRight ? 1 : 0;
            ++perGroup[table[i].group].second;

            std::cout << "  " << std::setw (10) << table[i].group << "  expected " << std::setw (14) << expected->getName (true)
                      << "  detected " << std::setw (14) << (detected != nullptr ? detected->getName (false) : juce::String ("-"))
                      << "  name " << (nameRight ? "yes" : "no ") << "  root+third " << (rootAndThirdRight ? "yes" : "no") << "\n";
        }

        for (const auto& [group, counts] : perGroup)
            std::cout << "  " << group << ": " << counts.first << "/" << counts.second << " by root and third\n";

        std::cout << "  all: " << byName << "/" << table.size() << " by name, " << byRootAndThird << "/" << table.size()
                  << " by root and third\n";
        return byRootAndThird / static_cast<double> (table.size());
    }

    const juce::TemporaryFile temporary;
    const juce::File folder = [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }();
    AnalyseArrangement target;
    AudioAnalyserManager recorder;
};

TEST_P (RenderedChordsTest, TheFilePathFindsRootAndThirdOfNineInTen)
{
    const auto wav = folder.getChildFile ("chords.wav");
    ASSERT_TRUE (renderWithFluidsynth (chordsOf (table), GetParam(), 2.0, 1.0, 44100.0, wav));

    ASSERT_TRUE (recorder.processFile (wav).wasOk());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! recorder.isAnalysingFile(); }, 60000));
    recorder.timerCallback();
    EXPECT_GE (report ("file"), 0.9);
}

TEST_P (RenderedChordsTest, TheLiveInputAt48kHzFindsRootAndThirdOfNineInTen)
{
    const auto wav = folder.getChildFile ("chords48.wav");
    ASSERT_TRUE (renderWithFluidsynth (chordsOf (table), GetParam(), 2.0, 1.0, 48000.0, wav));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (wav));
    ASSERT_NE (reader, nullptr);

    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);
    juce::AudioBuffer<float> stereo (static_cast<int> (reader->numChannels), 512), block (1, 512);
    juce::MidiBuffer midi;

    for (juce::int64 position = 0; position < reader->lengthInSamples; position += 512)
    {
        reader->read (&stereo, 0, 512, position, true, true);
        block.copyFrom (0, 0, stereo, 0, 0, 512);

        if (stereo.getNumChannels() > 1)
        {
            block.addFrom (0, 0, stereo, 1, 0, 512);
            block.applyGain (0.5f);
        }

        recorder.processBlock (block, midi);
    }

    // A second of silence lets the last chord end; then the queue has room to drain.
    const auto settled = [this, count = size_t { 0 }, stable = 0]() mutable {
        const auto now = target.clips().size();
        stable = now == count ? stable + 1 : 0;
        count = now;
        return now >= table.size() || stable > 200;
    };
    pumpMessagesUntil (settled, 30000);
    EXPECT_GE (report ("live"), 0.9);
}

// Acoustic grand piano and string ensemble.
INSTANTIATE_TEST_SUITE_P (Programs, RenderedChordsTest, ::testing::Values (0, 48));
} // namespace
