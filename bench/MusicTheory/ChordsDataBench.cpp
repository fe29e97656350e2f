/*
 * Measures the chord catalogue in three ways: building it from the embedded JSON, recognising
 * chords from MIDI notes and searching by text. The build benchmark constructs local catalogues in
 * each iteration, while recognition and search use the shared ChordsData, fetched before the timed
 * loop so that its construction is not counted. Recognition runs on hand-picked note sets and on a
 * repeatable pseudo-random table.
 */
#include "MusicTheory/ChordSearch.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/EmbeddedCatalogues.h"
#include "MusicTheory/NotesData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace Tonvia::MusicTheory
{
namespace
{
void buildNoteChordTypeAndChordCatalogues (benchmark::State& state)
{
    const auto notesJson = EmbeddedCatalogues::getNotesJson();
    const auto chordsJson = EmbeddedCatalogues::getChordsJson();
    NotesData::get(); // the chords are built on the process-wide notes

    for (auto _ : state)
    {
        const NotesData notes (notesJson);
        const ChordTypeData chordTypes (chordsJson);
        const ChordsData chords (chordTypes);
        // Passing the addresses on makes the objects escape, so the compiler cannot drop their
        // construction as unused.
        benchmark::DoNotOptimize (&notes);
        benchmark::DoNotOptimize (&chords);
    }
}
BENCHMARK (buildNoteChordTypeAndChordCatalogues)->Unit (benchmark::kMillisecond);

void recognise (benchmark::State& state, std::vector<int> midiNotes)
{
    const auto& chords = ChordsData::get();

    for (auto _ : state)
        benchmark::DoNotOptimize (chords.getActiveChordFromMidiNotes (midiNotes));
}
BENCHMARK_CAPTURE (recognise, triad, std::vector<int> { 60, 64, 67 })->Unit (benchmark::kMicrosecond);
// The triad above with its lowest note moved up an octave, 60 to 72, which leaves 64 in the bass.
BENCHMARK_CAPTURE (recognise, triadInversion, std::vector<int> { 64, 67, 72 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (recognise, seventh, std::vector<int> { 60, 64, 67, 70 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (recognise, ninth, std::vector<int> { 60, 64, 67, 70, 74 })->Unit (benchmark::kMicrosecond);
// The ninth above plus 48, an octave below 60, so the extra note adds no new pitch class.
BENCHMARK_CAPTURE (recognise, sixNotes, std::vector<int> { 48, 60, 64, 67, 70, 74 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (recognise, unknownFiveNotes, std::vector<int> { 60, 64, 67, 73, 78 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (recognise, unknownSixNotes, std::vector<int> { 60, 61, 64, 67, 70, 78 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (recognise, cluster, std::vector<int> { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71 })
    ->Unit (benchmark::kMicrosecond);

// 1,000 note sets of 3-7 distinct MIDI notes between 36 and 83, ascending, from a fixed linear congruential
// sequence; tools/chordbench/tonal_detect.js times tonal's Chord.detect over the same table.
std::vector<std::vector<int>> seededNoteSets()
{
    std::uint32_t seed = 20261219;
    const auto next = [&seed]
    {
        // Unsigned overflow wraps modulo 2^32, which serves as the generator's modulus. The shift
        // drops the low bits, which repeat with short periods, and keeps the result below 2^24, so
        // the cast to int cannot go negative.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int> (seed >> 8);
    };
    std::vector<std::vector<int>> sets (1000);

    for (auto& notes : sets)
    {
        const auto size = static_cast<size_t> (3 + next() % 5);

        // A duplicate is drawn again, and each retry uses up a number of the sequence. Changing
        // the range or this check therefore alters the later sets too.
        while (notes.size() < size)
            if (const auto note = 36 + next() % 48; std::find (notes.begin(), notes.end(), note) == notes.end())
                notes.push_back (note);

        std::sort (notes.begin(), notes.end());
    }

    return sets;
}

void recogniseSeededTable (benchmark::State& state)
{
    const auto& chords = ChordsData::get();
    const auto sets = seededNoteSets();

    for (auto _ : state)
        for (const auto& notes : sets)
            benchmark::DoNotOptimize (chords.getActiveChordFromMidiNotes (notes));

    // One iteration covers the whole table, so the item rate reads as note sets per second.
    state.SetItemsProcessed (state.iterations() * static_cast<std::int64_t> (sets.size()));
}
BENCHMARK (recogniseSeededTable)->Unit (benchmark::kMicrosecond);

void search (benchmark::State& state, const char* query)
{
    ChordsData::get();

    for (auto _ : state)
        benchmark::DoNotOptimize (searchChords (query));
}
BENCHMARK_CAPTURE (search, rootAndType, "C maj7")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (search, typeOnEveryRoot, "dim")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (search, rootOnly, "Db")->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (search, upToTheLimit, "m")->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::MusicTheory
