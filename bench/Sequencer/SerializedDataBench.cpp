/*
 * Measures writing a tree of notes to JSON text and reading it back, through SerializedData's own
 * functions and through cereal. All four benchmarks get their input from treeOfNotes before the
 * timed loop starts. The first pair runs at five doubling sizes to fit a linear cost; the cereal
 * pair runs at 10,000 notes, one of those sizes, so the times can be compared there.
 */
#include "Sequencer/Note.h"

#include "Support/CerealJSON.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace Tonvia::Sequencer;

// The shape of a note sequence's document: a list of note trees under one key.
SerializedData treeOfNotes (std::int64_t count)
{
    std::vector<SerializedData> notes;
    notes.reserve (static_cast<std::size_t> (count));

    for (std::int64_t i = 0; i < count; ++i)
    {
        const auto uid = static_cast<unsigned int> (i + 1);
        // Pitches cycle through 36 to 83 and the notes lie end to end: i = 50 gives uid 51, pitch
        // 38 and start 12000.
        const Note note (uid, { static_cast<unsigned char> (36 + i % 48), 100, static_cast<double> (i) * 240.0, 240.0 });
        notes.push_back (note.serialize());
    }

    SerializedData tree;
    tree.set ("notes", notes);
    return tree;
}

void SerializedDataWriteNotes (benchmark::State& state)
{
    const auto tree = treeOfNotes (state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (tree.toJSONString());

    // The note count is the n of the complexity fit, which needs it from every run.
    state.SetComplexityN (state.range (0));
}

void SerializedDataReadNotes (benchmark::State& state)
{
    const auto text = treeOfNotes (state.range (0)).toJSONString();

    for (auto _ : state)
        benchmark::DoNotOptimize (SerializedData::fromJSONString (text));

    state.SetComplexityN (state.range (0));
    state.counters["textBytes"] = static_cast<double> (text.size());
}

// The same text through cereal's stream archives, the reference the fast path is measured against.
void SerializedDataWriteNotesWithCereal (benchmark::State& state)
{
    const auto tree = treeOfNotes (state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (Tonvia::Test::toCerealJSONString (tree));
}

void SerializedDataReadNotesWithCereal (benchmark::State& state)
{
    // The text comes from SerializedData's writer, not cereal's, so both readers parse the same
    // input.
    const auto text = treeOfNotes (state.range (0)).toJSONString();
    bool complete = false;

    for (auto _ : state)
        benchmark::DoNotOptimize (Tonvia::Test::fromCerealJSONString (text, complete));
}

BENCHMARK (SerializedDataWriteNotes)->Arg (1250)->Arg (2500)->Arg (5000)->Arg (10000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (SerializedDataReadNotes)->Arg (1250)->Arg (2500)->Arg (5000)->Arg (10000)->Arg (20000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK (SerializedDataWriteNotesWithCereal)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (SerializedDataReadNotesWithCereal)->Arg (10000)->Unit (benchmark::kMillisecond);
} // namespace
