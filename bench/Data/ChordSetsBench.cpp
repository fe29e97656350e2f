/*
 * Times the loading, parsing and querying of chord sets, to show where the start-up of a plug-in
 * instance spends its time. The start-up benchmarks call `warmUp` before their loop, so that
 * building the embedded catalogue for the first time is not charged to the first iteration, and
 * they read user sets from one shared empty folder, so that only shipped content counts. Other
 * benchmarks set two ways of doing the same work side by side: two JSON parsers on the same texts,
 * and two ways of pairing set names with tagging rows. Inputs are prepared ahead of each timed
 * loop.
 */
#include "Data/ChordSets.h"
#include "Data/EmbeddedContent.h"

#include "Analysis/Analyse.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <unordered_map>

namespace Tonvia::Data
{
namespace
{
// The music catalogues are built once per process before any chord set is read.
void warmUp()
{
    ChordSetCatalogue::getEmbedded();
}

juce::File emptyFolder()
{
    // `TemporaryFile` only picks a name, so the folder has to be created. Being static, it is
    // shared by the benchmarks that ask for it and lives until the process ends; creating it again
    // on a later call does nothing.
    static const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    return folder.getFile();
}

// Start-up figures leave out the teardown, which happens when the plug-in closes.
template <typename T>
void destroyUntimed (benchmark::State& state, std::unique_ptr<T>& built)
{
    // Marks the pointer as used while the object still exists, so the optimiser cannot drop the
    // construction being measured.
    benchmark::DoNotOptimize (built.get());
    state.PauseTiming();
    built.reset();
    // The timer must be running again before the benchmark loop takes its next step.
    state.ResumeTiming();
}

// A start-up that builds the shipped catalogue itself, as the first instance of a process does.
void firstInstanceStartUp (benchmark::State& state)
{
    warmUp();

    for (auto _ : state)
    {
        auto chordSets = std::make_unique<ChordSets>();
        // Passes the JSON texts explicitly, so each iteration parses and builds a catalogue
        // instead of taking the embedded one that `warmUp` has already asked for.
        chordSets->initChordSetsFromJSON (EmbeddedContent::getChordSetsJson(), EmbeddedContent::getExploreChordsJson(),
                                          EmbeddedContent::getTaggingJson());
        chordSets->initUserChordSetsFromXML (emptyFolder());
        destroyUntimed (state, chordSets);
    }
}
BENCHMARK (firstInstanceStartUp)->Unit (benchmark::kMillisecond);

void laterInstanceStartUp (benchmark::State& state)
{
    warmUp();

    for (auto _ : state)
    {
        // A local object, so its destruction at the end of the iteration is part of this figure,
        // unlike in `firstInstanceStartUp`.
        ChordSets chordSets;
        chordSets.initChordSets (emptyFolder());
        benchmark::DoNotOptimize (&chordSets);
    }
}
BENCHMARK (laterInstanceStartUp)->Unit (benchmark::kMillisecond);

// The catalogue from one file at a time; the tagging row adds the mood matching to the factory sets.
void catalogueOf (benchmark::State& state, bool chordSets, bool explore, bool tagging)
{
    warmUp();

    for (auto _ : state)
    {
        // A file left out is replaced by an empty JSON document with the root its reader expects:
        // an array for the tagging table, an object for the other two.
        auto catalogue = std::make_unique<const ChordSetCatalogue> (chordSets ? EmbeddedContent::getChordSetsJson() : "{}",
                                                                    explore ? EmbeddedContent::getExploreChordsJson() : "{}",
                                                                    tagging ? EmbeddedContent::getTaggingJson() : "[]");
        destroyUntimed (state, catalogue);
    }
}
BENCHMARK_CAPTURE (catalogueOf, chordSets, true, false, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (catalogueOf, explore, false, true, false)->Unit (benchmark::kMillisecond);
// The flags are chord sets, explore, tagging. Only the last differs from the `chordSets` row, so
// the difference between the two figures is the cost of reading the tagging table and matching it.
BENCHMARK_CAPTURE (catalogueOf, chordSetsWithMoods, true, false, true)->Unit (benchmark::kMillisecond);

void voicingSetScales (benchmark::State& state)
{
    const auto catalogue = ChordSetCatalogue::getEmbedded();

    for (auto _ : state)
    {
        for (const auto& [id, set] : catalogue->voicingSetsById)
        {
            // A new analysis for each set, so no chords or results carry over from the set before.
            MusicTheory::Analyse analyse;
            analyse.setChords (set->getChords (3));
            analyse.quickRunSingleResult();
            benchmark::DoNotOptimize (analyse.getResults());
        }
    }
}
BENCHMARK (voicingSetScales)->Unit (benchmark::kMillisecond);

// The references: the framework's JSON parser against the one used, on the shipped files.
void parseWithJuce (benchmark::State& state, std::string_view (*text)())
{
    // The conversion to a `juce::String` stays outside the loop, so the figure covers parsing
    // alone.
    const auto json = juce::String::fromUTF8 (text().data(), static_cast<int> (text().size()));

    for (auto _ : state)
        benchmark::DoNotOptimize (juce::JSON::parse (json));

    // Total bytes over all iterations, from which the framework derives a rate: 10 iterations over
    // a text of 2,000,000 bytes report 20,000,000 bytes. Both parsers report it, so their rows
    // compare directly.
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations() * static_cast<int64_t> (text().size())));
}
BENCHMARK_CAPTURE (parseWithJuce, chordSets, &EmbeddedContent::getChordSetsJson)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (parseWithJuce, tagging, &EmbeddedContent::getTaggingJson)->Unit (benchmark::kMillisecond);

void parseWithRapidJson (benchmark::State& state, std::string_view (*text)())
{
    for (auto _ : state)
    {
        // A new document each time, so no iteration reuses memory allocated by an earlier one. The
        // length is passed to `Parse` because a `string_view` need not end in a null.
        rapidjson::Document document;
        document.Parse (text().data(), text().size());
        benchmark::DoNotOptimize (document.IsObject());
    }

    state.SetBytesProcessed (static_cast<int64_t> (state.iterations() * static_cast<int64_t> (text().size())));
}
BENCHMARK_CAPTURE (parseWithRapidJson, chordSets, &EmbeddedContent::getChordSetsJson)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (parseWithRapidJson, tagging, &EmbeddedContent::getTaggingJson)->Unit (benchmark::kMillisecond);

// Finding every set's tagging rows: each set against every row, or through an index by lower-cased name.
struct MatchInput
{
    std::vector<juce::String> setNames;
    std::vector<juce::String> rowNames;
};

const MatchInput& matchInput()
{
    // Built on the first call, which both match benchmarks make before their timed loop.
    static const MatchInput input = []
    {
        MatchInput result;

        for (const auto& set : ChordSetCatalogue::getEmbedded()->factoryChordSets)
            result.setNames.push_back (set->name);

        rapidjson::Document table;
        table.Parse (EmbeddedContent::getTaggingJson().data(), EmbeddedContent::getTaggingJson().size());

        // The root must be an array and each row must hold a string under "Name", as RapidJSON
        // only asserts these. `fromUTF8` copies the characters, so the names outlive the document.
        for (const auto& row : table.GetArray())
            result.rowNames.push_back (juce::String::fromUTF8 (row["Name"].GetString()));

        return result;
    }();
    return input;
}

void plainTagMatch (benchmark::State& state)
{
    const auto& input = matchInput();

    for (auto _ : state)
    {
        int matches = 0;

        // Compares every pair, so the cost is the product of the two sizes: 100 sets against 1,000
        // rows take 100,000 comparisons. There is no early exit, because one set may match several
        // rows.
        for (const auto& name : input.setNames)
            for (const auto& row : input.rowNames)
                matches += name.equalsIgnoreCase (row) ? 1 : 0;

        benchmark::DoNotOptimize (matches);
    }
}
BENCHMARK (plainTagMatch)->Unit (benchmark::kMillisecond);

void indexedTagMatch (benchmark::State& state)
{
    const auto& input = matchInput();

    for (auto _ : state)
    {
        // Built inside the timed loop, so the figure includes the price of the index as well as
        // the look-ups. Each key holds a list of row numbers, which keeps rows whose names differ
        // only in case: "Sad" and "sad" share a key and add 2 for a set of that name.
        std::unordered_map<juce::String, std::vector<size_t>> index;

        for (size_t i = 0; i < input.rowNames.size(); ++i)
            index[input.rowNames[i].toLowerCase()].push_back (i);

        size_t matches = 0;

        for (const auto& name : input.setNames)
            if (const auto found = index.find (name.toLowerCase()); found != index.end())
                matches += found->second.size();

        benchmark::DoNotOptimize (matches);
    }
}
BENCHMARK (indexedTagMatch)->Unit (benchmark::kMillisecond);

void reloadUserFiles (benchmark::State& state)
{
    warmUp();
    const juce::TemporaryFile folder;

    for (int i = 0; i < 500; ++i)
    {
        // Even numbers go to "Default" and odd ones to "Imported", 250 files each. The parent
        // folder must exist before the text is written; creating it again is harmless.
        const auto file = folder.getFile().getChildFile (i % 2 == 0 ? "Default" : "Imported").getChildFile ("Set " + juce::String (i) + ".xml");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<CHORDSET version=\"2\" uuid=\"" + juce::Uuid().toDashedString() + "\">"
                              + juce::String::repeatedString ("<CHORD><NOTE MIDI=\"60\"/><NOTE MIDI=\"64\"/><NOTE MIDI=\"67\"/></CHORD>", 8)
                              + "</CHORDSET>");
    }

    ChordSets chordSets;
    // The first read happens here, untimed, so the loop measures reloading into an object that has
    // already been initialised.
    chordSets.initChordSets (folder.getFile());

    for (auto _ : state)
        chordSets.initUserChordSetsFromXML (folder.getFile());

    // Reports how many user entries came out of the files, so a figure measured on too few sets
    // can be noticed.
    state.counters["sets"] = static_cast<double> (chordSets.getEntriesForCategory ("User", {}).size());
}
BENCHMARK (reloadUserFiles)->Unit (benchmark::kMillisecond);

void entriesOfAllGenres (benchmark::State& state)
{
    // Set-up is outside the loop; only the category query is timed.
    ChordSets chordSets;
    chordSets.initChordSets (emptyFolder());

    for (auto _ : state)
        benchmark::DoNotOptimize (chordSets.getEntriesForCategory ("Genres", {}));
}
BENCHMARK (entriesOfAllGenres)->Unit (benchmark::kMicrosecond);

void chordsInAnotherScale (benchmark::State& state)
{
    ChordSets chordSets;
    chordSets.initChordSets (emptyFolder());
    // The set and both scales are looked up once, leaving only the conversion in the loop. The set
    // must exist, since it is dereferenced for the counter below.
    const auto set = chordSets.getVoicingSetsById (9); // eight voicings
    const auto& scales = MusicTheory::ScalesData::get();
    const auto from = scales.getScaleFromName ("C Major scale");
    const auto to = scales.getScaleFromName ("E Dorian mode");

    for (auto _ : state)
        benchmark::DoNotOptimize (ChordSets::getChordsFromChordSetInScale (set, from, to, 3, true));

    state.counters["voicings"] = static_cast<double> (set->voicings.size());
}
BENCHMARK (chordsInAnotherScale)->Unit (benchmark::kMicrosecond);
} // namespace
} // namespace Tonvia::Data
