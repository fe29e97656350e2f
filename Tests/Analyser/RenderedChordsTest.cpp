#include "Analyser/AudioAnalyserManager.h"

#include "Analyser/SamplerRender.h"
#include "MusicTheory/ChordType.h"
#include "Support/AnalyseArrangement.h"
#include "Support/FluidsynthRender.h"
#include "Support/LiveRecording.h"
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

class RenderedChords : public ::testing::Test
{
protected:
    RenderedChords() { recorder.setTargetArrangement (target.arrangement); }

    static bool sameRootAndThird (const Tonvia::MusicTheory::Chord& a, const Tonvia::MusicTheory::Chord& b)
    {
        return a.getRoot() == b.getRoot() && a.getChordType()->formula[1] == b.getChordType()->formula[1];
    }

    // Pairs each played chord with a detected one, in order, keeping the most pairs right by
    // root and third (a longest common subsequence): a stray chord between two others costs
    // only itself. Prints every row, the share per group and the strays; returns the share
    // of chords right by root and third.
    double report (const juce::String& renderer)
    {
        const auto clips = target.clips();
        std::vector<std::shared_ptr<const Tonvia::MusicTheory::Chord>> expected;

        for (const auto& row : table)
            expected.push_back (Tonvia::MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (row.notes));

        const auto rows = expected.size(), columns = clips.size();
        std::vector<std::vector<int>> best (rows + 1, std::vector<int> (columns + 1, 0));

        for (size_t i = rows; i-- > 0;)
            for (size_t j = columns; j-- > 0;)
                best[i][j] = sameRootAndThird (*expected[i], *clips[j].chord) ? best[i + 1][j + 1] + 1 : std::max (best[i + 1][j], best[i][j + 1]);

        std::vector<std::shared_ptr<const Tonvia::MusicTheory::Chord>> paired (rows);

        for (size_t i = 0, j = 0; i < rows && j < columns;)
        {
            if (sameRootAndThird (*expected[i], *clips[j].chord))
                paired[i++] = clips[j++].chord;
            else if (best[i + 1][j] >= best[i][j + 1])
                ++i;
            else
                ++j;
        }

        std::map<std::string, std::pair<int, int>> perGroup;
        int byName = 0, byRootAndThird = 0;
        std::cout << renderer << ": " << columns << " clips for " << rows << " chords:";

        for (const auto& clip : clips)
            std::cout << " " << clip.chordName << ",";

        std::cout << "\n";

        for (size_t i = 0; i < rows; ++i)
        {
            const auto& detected = paired[i];
            const auto nameRight = detected != nullptr && detected->getName (false) == expected[i]->getName (false);
            byName += nameRight ? 1 : 0;
            byRootAndThird += detected != nullptr ? 1 : 0;
            perGroup[table[i].group].first += detected != nullptr ? 1 : 0;
            ++perGroup[table[i].group].second;

            std::cout << "  " << std::setw (10) << table[i].group << "  expected " << std::setw (14) << expected[i]->getName (false)
                      << "  detected " << std::setw (14) << (detected != nullptr ? detected->getName (false) : juce::String ("-"))
                      << "  name " << (nameRight ? "yes" : "no ") << "  root+third " << (detected != nullptr ? "yes" : "no") << "\n";
        }

        for (const auto& [group, counts] : perGroup)
            std::cout << "  " << group << ": " << counts.first << "/" << counts.second << " by root and third\n";

        std::cout << "  all: " << byName << "/" << rows << " by name, " << byRootAndThird << "/" << rows << " by root and third, "
                  << columns - static_cast<size_t> (byRootAndThird) << " stray clips\n";
        strays = columns - static_cast<size_t> (byRootAndThird);
        return byRootAndThird / static_cast<double> (rows);
    }

    size_t strays = 0;

    const juce::TemporaryFile temporary;
    const juce::File folder = [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }();
    AnalyseArrangement target;
    AudioAnalyserManager recorder;
};

class RenderedChordsTest : public RenderedChords, public ::testing::WithParamInterface<int>
{
protected:
    // Debian's General MIDI piano plays E flat 4 to F sharp 4 and B 4 to C 5 3-5 dB softer
    // than their neighbours, while the bass note's overtones feed root and fifth: thirds there
    // fall below the note thresholds. The detector finds 80-85 % of the piano's chords, the
    // strings' all; below these marks something broke.
    double requiredShare() const { return GetParam() == 0 ? 0.75 : 0.9; }

    // Clips that pair with no chord played: transitions, and repeats of one chord.
    size_t allowedStrays() const { return GetParam() == 0 ? 7 : 2; }

    juce::String label (const char* path) const { return juce::String (path) + ", program " + juce::String (GetParam()); }
};

TEST_P (RenderedChordsTest, TheFilePathFindsRootsAndThirds)
{
    const auto wav = folder.getChildFile ("chords.wav");
    ASSERT_TRUE (renderWithFluidsynth (chordsOf (table), GetParam(), 2.0, 1.0, 44100.0, wav));

    ASSERT_TRUE (recorder.processFile (wav).wasOk());
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! recorder.isAnalysingFile(); }, 60000));
    recorder.timerCallback();
    EXPECT_GE (report (label ("file")), requiredShare());
    EXPECT_LE (strays, allowedStrays());
}

TEST_P (RenderedChordsTest, TheLiveInputAt48kHzFindsRootsAndThirds)
{
    const auto wav = folder.getChildFile ("chords48.wav");
    ASSERT_TRUE (renderWithFluidsynth (chordsOf (table), GetParam(), 2.0, 1.0, 48000.0, wav));

    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);
    ASSERT_TRUE (recordLive (recorder, readMono (wav)));
    EXPECT_GE (report (label ("live")), requiredShare());
    EXPECT_LE (strays, allowedStrays());
}

// Acoustic grand piano and string ensemble.
INSTANTIATE_TEST_SUITE_P (Programs, RenderedChordsTest, ::testing::Values (0, 48));
} // namespace

namespace
{
// The project's own Grand Piano (sound 33) playing the table as one-bar chord clips through
// the playback engines, recorded as the live input.
TEST_F (RenderedChords, TheSamplersGrandPianoThroughThePlaybackEngines)
{
    const auto mono = renderWithSampler (chordsOf (table), 33);
    ASSERT_FALSE (mono.empty());

    recorder.setSampleRate (48000.0, 512);
    recorder.setRecordingState (true);
    ASSERT_TRUE (recordLive (recorder, mono));
    // Its samples come from the same font: 80-85 % by root and third, as with fluidsynth.
    EXPECT_GE (report ("sampler, sound 33"), 0.75);
    EXPECT_LE (strays, 10u);
}
} // namespace
