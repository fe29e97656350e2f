#pragma once

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "Support/FluidsynthRender.h"

#include <vector>

namespace Tonvia::Test
{
/** Chords as a musician plays them into the detector, rendered by fluidsynth: voicings wholly
    above the bass band (227 Hz) and voicings with a bass note in it, inversions, sevenths,
    sus4 and diminished chords, in short progressions with a release or a second of silence
    between them. Neighbours never share root and quality. */
class RenderedChordTable
{
public:
    /** One played chord: what it shows, its notes (lowest first), the rest after it. */
    struct Row
    {
        const char* group;
        std::vector<int> notes;
        double restAfter = 0.0;
    };

    static constexpr double secondsPerChord = 2.0, silenceAtEnd = 1.0;

    /** General MIDI programs of six families: acoustic and bright piano, drawbar organ, steel
        guitar, the two string ensembles, synth brass and warm pad. */
    static inline const std::vector<int> programs { 0, 1, 16, 25, 48, 49, 61, 89 };

    /** The rows in the order they are played. */
    static const std::vector<Row>& rows()
    {
        static const std::vector<Row> table {
            { "high", { 60, 64, 67 } },            { "inversion", { 52, 57, 60, 64 } }, { "seventh", { 55, 59, 62, 65 } },
            { "high", { 65, 69, 72 }, 0.5 },       { "sus4", { 50, 62, 67, 69 } },      { "bass", { 52, 64, 67, 71 } },
            { "high", { 69, 74, 78 } },            { "dim", { 59, 62, 65 }, 0.5 },      { "high", { 64, 67, 72 } },
            { "seventh", { 45, 60, 64, 67 } },     { "inversion", { 47, 62, 67, 71 }, 1.0 },
            { "seventh", { 48, 64, 67, 71 } },     { "dim", { 49, 64, 67 } },           { "sus4", { 57, 62, 64, 69 } },
            { "high", { 62, 65, 70 }, 0.5 },       { "inversion", { 48, 57, 60, 65 } }, { "bass", { 55, 62, 67, 70 } },
            { "seventh", { 50, 60, 66, 69 } },     { "high", { 64, 67, 71 } },          { "inversion", { 56, 64, 68, 71 }, 0.5 },
            { "high", { 67, 71, 74 } },            { "seventh", { 53, 57, 60, 64 } },   { "dim", { 62, 65, 71 } },
            { "bass", { 45, 57, 60, 64 } },
        };

        return table;
    }

    /** The catalogue's chord of a row. */
    static std::shared_ptr<const MusicTheory::Chord> chordOf (const Row& row)
    {
        return MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (row.notes);
    }

    /** Where each row's chord starts, in seconds. */
    static std::vector<double> onsets()
    {
        std::vector<double> starts;
        double start = 0.0;

        for (const auto& row : rows())
        {
            starts.push_back (start);
            start += secondsPerChord + row.restAfter;
        }

        return starts;
    }

    /** The table played by the program, into a WAV at the sample rate. */
    static bool render (int program, double sampleRate, const juce::File& wav)
    {
        std::vector<TimedChord> chords;

        for (const auto& row : rows())
            chords.push_back ({ row.notes, secondsPerChord, row.restAfter });

        return renderWithFluidsynth (chords, program, silenceAtEnd, sampleRate, wav);
    }
};
} // namespace Tonvia::Test
