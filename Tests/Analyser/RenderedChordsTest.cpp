#include "Analyser/AudioAnalyserManager.h"

#include "Analyser/SamplerRender.h"
#include "Support/AnalyseArrangement.h"
#include "Support/LiveRecording.h"
#include "Support/MessagePump.h"
#include "Support/RenderedChordTable.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iostream>

using Tonvia::AudioAnalyserManager;
using namespace Tonvia::Test;

namespace
{
using ChordPtr = std::shared_ptr<const Tonvia::MusicTheory::Chord>;

/** The detected clips of one path set against the played rows. */
struct Reading
{
    std::vector<ChordPtr> perRow; // the clip standing for each row, null when none
    size_t right = 0, strays = 0;

    double share() const { return static_cast<double> (right) / static_cast<double> (perRow.size()); }
};

// Aligns the clips with the played chords, in order: a clip right by root and quality counts
// most, a wrong clip may still stand for a chord, and a clip left over between two chords is
// a stray (it pushes every later chord a bar late).
Reading read (const std::vector<ChordPtr>& expected, const std::vector<AnalyseArrangement::PlacedClip>& clips)
{
    const auto rows = expected.size(), columns = clips.size();
    const auto score = [&] (size_t i, size_t j) {
        return expected[i]->hasSameRootAndType (*clips[j].chord) ? 3 : 1;
    };
    std::vector<std::vector<int>> best (rows + 1, std::vector<int> (columns + 1, 0));

    for (size_t i = rows; i-- > 0;)
        for (size_t j = columns; j-- > 0;)
            best[i][j] = std::max ({ best[i + 1][j + 1] + score (i, j), best[i + 1][j], best[i][j + 1] });

    Reading reading;
    reading.perRow.resize (rows);

    for (size_t i = 0, j = 0; i < rows || j < columns;)
    {
        if (i < rows && j < columns && best[i][j] == best[i + 1][j + 1] + score (i, j))
        {
            reading.perRow[i] = clips[j].chord;
            reading.right += score (i, j) == 3 ? 1u : 0u;
            ++i;
            ++j;
        }
        else if (i < rows && (j == columns || best[i][j] == best[i + 1][j]))
        {
            ++i;
        }
        else
        {
            ++reading.strays;
            ++j;
        }
    }

    return reading;
}

juce::String nameOf (const ChordPtr& chord) { return chord != nullptr ? chord->getName (false) : juce::String ("-"); }

class RenderedChords : public ::testing::Test
{
protected:
    RenderedChords() { recorder.setTargetArrangement (target.arrangement); }

    std::vector<AnalyseArrangement::PlacedClip> throughTheFilePath (const juce::File& wav)
    {
        if (! recorder.processFile (wav).wasOk() || ! pumpMessagesUntil ([this] { return ! recorder.isAnalysingFile(); }, 60000))
            return {};

        recorder.timerCallback();
        return target.clips();
    }

    std::vector<AnalyseArrangement::PlacedClip> throughTheLiveInput (const std::vector<float>& mono, double sampleRate)
    {
        recorder.setSampleRate (sampleRate, 512);
        recorder.setRecordingState (true);

        return recordLive (recorder, mono) ? target.clips() : std::vector<AnalyseArrangement::PlacedClip> {};
    }

    static std::vector<ChordPtr> expectedChords()
    {
        std::vector<ChordPtr> chords;

        for (const auto& row : RenderedChordTable::rows())
            chords.push_back (RenderedChordTable::chordOf (row));

        return chords;
    }

    // Every row with what each path made of it, then the shares and the strays.
    static void print (const juce::String& label, const std::vector<ChordPtr>& expected,
                       const std::vector<std::pair<const char*, const Reading*>>& paths)
    {
        std::cout << label << "\n";

        for (size_t i = 0; i < expected.size(); ++i)
        {
            std::cout << "  " << std::setw (9) << RenderedChordTable::rows()[i].group << "  expected " << std::setw (12) << nameOf (expected[i]);

            for (const auto& [path, reading] : paths)
            {
                const auto& detected = reading->perRow[i];
                const auto right = detected != nullptr && expected[i]->hasSameRootAndType (*detected);
                std::cout << "  " << path << " " << std::setw (16) << nameOf (detected) << " " << (right ? "yes" : "no ");
            }

            std::cout << "\n";
        }

        for (const auto& [path, reading] : paths)
            std::cout << "  " << path << ": " << reading->right << "/" << expected.size() << " by root and quality, " << reading->strays
                      << " stray clips\n";
    }

    const juce::TemporaryFile temporary;
    const juce::File folder = [this] { temporary.getFile().createDirectory(); return temporary.getFile(); }();
    AnalyseArrangement target;
    AudioAnalyserManager recorder;
};

class RenderedChordsTest : public RenderedChords, public ::testing::WithParamInterface<int>
{
protected:
    // Pianos, the organ, the guitar, strings, brass and pads read nine chords in ten.
    static constexpr double requiredShare = 0.9;
};

// A file at 44.1 kHz and the live input at 48 kHz; each program its own instrument family.
TEST_P (RenderedChordsTest, BothPathsNameTheChordsByRootAndQualityWithoutStrays)
{
    const auto wav = folder.getChildFile ("chords.wav"), wav48 = folder.getChildFile ("chords48.wav");
    ASSERT_TRUE (RenderedChordTable::render (GetParam(), 44100.0, wav));
    ASSERT_TRUE (RenderedChordTable::render (GetParam(), 48000.0, wav48));

    const auto expected = expectedChords();
    const auto file = read (expected, throughTheFilePath (wav));
    const auto live = read (expected, throughTheLiveInput (readMono (wav48), 48000.0));
    print ("program " + juce::String (GetParam()), expected, { { "file", &file }, { "live", &live } });

    EXPECT_GE (file.share(), requiredShare);
    EXPECT_GE (live.share(), requiredShare);
    EXPECT_EQ (file.strays, 0u);
    EXPECT_EQ (live.strays, 0u);
}

INSTANTIATE_TEST_SUITE_P (Programs, RenderedChordsTest, ::testing::ValuesIn (RenderedChordTable::programs));

// The project's own Grand Piano (sound 33) playing the table as one-bar chord clips through
// the playback engines, recorded as the live input.
TEST_F (RenderedChords, TheSamplersGrandPianoThroughThePlaybackEngines)
{
    std::vector<std::vector<int>> chords;

    for (const auto& row : RenderedChordTable::rows())
        chords.push_back (row.notes);

    const auto mono = renderWithSampler (chords, 33);
    ASSERT_FALSE (mono.empty());

    const auto expected = expectedChords();
    const auto live = read (expected, throughTheLiveInput (mono, 48000.0));
    print ("sampler, sound 33", expected, { { "live", &live } });
    // Its samples come from the same font as the piano's, levelled with headroom for chords.
    EXPECT_GE (live.share(), 23.0 / 24.0);
    EXPECT_EQ (live.strays, 0u);
}
} // namespace
