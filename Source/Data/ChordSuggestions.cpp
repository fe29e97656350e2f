/*
 * Proposes chords to follow a given chord, ranked by how often such a step occurs in the song and
 * artist sets. Building finds a scale for each progression, writes neighbouring chords as text
 * steps like "0_A-7_B" (position, chord type, dash, position, chord type), counts them over all
 * transpositions and packs the counts into a word graph. There are two graphs, one with positions
 * in semitones above the scale's note and one with degree numerals. A query turns its chord into
 * the first half of a step, completes it in the graph and converts the completions back into
 * chords. The graphs start empty, so one of the initialise or build functions must run before a
 * query can find anything.
 */
#include "Data/ChordSuggestions.h"

#include "Analysis/Analyse.h"
#include "Data/ChordSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/ranked-completer.h>
#include <dawgdic/ranked-guide-builder.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <mutex>
#include <tuple>

namespace Tonvia::Data
{
namespace
{
constexpr int notesPerOctave = 12;
constexpr int degreesPerScale = 7;
// Shorter progressions contribute nothing. With four chords, the loop in
// getTonalAndDegreeSuggestionFromChords yields two steps.
constexpr size_t minimumChords = 4;
constexpr int chordSetOctave = 3;

using Counts = std::map<std::string, int>;

/** The two tokens of a step, each split into its position (semitones or numeral) and chord type. */
struct Step
{
    std::string firstPosition, firstType, secondPosition, secondType;

    // Splits "7_A-0_B" into "7", "A", "0" and "B". Text without a dash, or with a half that has no
    // underscore, gives nothing.
    static std::optional<Step> parse (const std::string& text)
    {
        const auto dash = text.find ('-');
        if (dash == std::string::npos)
            return std::nullopt;

        const auto first = text.substr (0, dash), second = text.substr (dash + 1);
        // Each half is cut at its first underscore, so a type name may itself contain underscores.
        // The dash above is also the first one found, which means the first half must not contain
        // any.
        const auto firstCut = first.find ('_'), secondCut = second.find ('_');
        if (firstCut == std::string::npos || secondCut == std::string::npos)
            return std::nullopt;

        return Step { first.substr (0, firstCut), first.substr (firstCut + 1), second.substr (0, secondCut), second.substr (secondCut + 1) };
    }

    // Puts the stored types at new positions and ignores the stored ones: with types A and B, join
    // ("2", "9") gives "2_A-9_B".
    std::string join (const std::string& first, const std::string& second) const
    {
        return first + "_" + firstType + "-" + second + "_" + secondType;
    }
};

int pitchClassOf (const std::shared_ptr<MusicTheory::Note>& note)
{
    // -1 stands for a missing note; rootAndType relies on it being below any real pitch class.
    return note != nullptr ? note->getPitch() : -1;
}

/** The chord's token parts, or nothing for a rest, a rootless chord or a missing scale. */
std::optional<std::pair<int, std::string>> rootAndType (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                        const std::shared_ptr<const MusicTheory::Scale>& scale)
{
    // The null tests come first because the later conditions dereference the chord and the scale.
    if (chord == nullptr || scale == nullptr || chord->getChordType() == nullptr || pitchClassOf (chord->getRoot()) < 0
        || pitchClassOf (scale->getNote()) < 0)
        return std::nullopt;

    return std::pair { pitchClassOf (chord->getRoot()), chord->getChordType()->name.toStdString() };
}

/** Counts each step once for every member of its transposition class: the same counts as adding
    every transposed copy and counting them all, without building those copies.
*/
Counts countTranspositionClasses (const ChordSuggestions::StringLists& lists, int classSize,
                                  const std::function<std::optional<int> (const std::string&)>& positionOf,
                                  const std::function<std::string (int)>& nameOf)
{
    // Steps are grouped by the distance between their positions and their two types, so steps that
    // differ only in where they start share one entry.
    std::map<std::tuple<int, std::string, std::string>, int> classes;
    Counts counts;

    for (const auto& list : lists)
    {
        for (const auto& text : list)
        {
            const auto step = Step::parse (text);
            const auto a = step ? positionOf (step->firstPosition) : std::nullopt;
            const auto b = step ? positionOf (step->secondPosition) : std::nullopt;

            // A step that cannot be parsed, or whose position is unknown, cannot be moved either,
            // so it is counted once under its own text.
            if (! a || ! b)
            {
                ++counts[text];
                continue;
            }

            // Adding classSize keeps the result from going negative: from 9 to 2 among twelve
            // positions is (2 - 9 + 12) % 12 = 5.
            ++classes[{ (*b - *a + classSize) % classSize, step->firstType, step->secondType }];
        }
    }

    for (const auto& [key, count] : classes)
    {
        const auto& [distance, firstType, secondType] = key;
        const Step step { {}, firstType, {}, secondType };

        // Each start position receives the full count of the class. A distance of 5 seen three
        // times adds 3 to 0 to 5, 1 to 6 and so on, wrapping round at 7 to 0. The ranking of
        // followers is therefore the same from each start position, whatever key the material was
        // in.
        for (int shift = 0; shift < classSize; ++shift)
            counts[step.join (nameOf (shift), nameOf ((shift + distance) % classSize))] += count;
    }

    return counts;
}

void buildFromCounts (const Counts& counts, dawgdic::Dictionary& dictionary, dawgdic::RankedGuide& guide)
{
    dawgdic::DawgBuilder builder;

    // std::map keeps the strings in ascending byte order, which the builder requires.
    for (const auto& [text, count] : counts)
        if (! text.empty())
            builder.Insert (text.c_str(), text.size(), count);

    // The order is fixed: the dictionary is made from the finished word graph, and the guide from
    // both. A guide fits only the dictionary it was built with, which is why WordGraph keeps the
    // two together.
    dawgdic::Dawg dawg;
    builder.Finish (&dawg);
    dawgdic::DictionaryBuilder::Build (dawg, &dictionary);
    dawgdic::RankedGuideBuilder::Build (dawg, dictionary, &guide);
}

/** The chords of sets read at octave 3, inversion 0 and transposition 0, one chord per distinct voicing:
    the factory sets repeat a few hundred voicings thousands of times, and naming a voicing's chord
    is the dearest part of the build.
*/
class VoicingChords
{
public:
    ChordSuggestions::Chords of (const ChordSet& set)
    {
        ChordSuggestions::Chords chords;
        chords.reserve (set.voicings.size());

        for (const auto& voicing : set.voicings)
        {
            // operator[] adds a null entry the first time a voicing is seen, and the next lines
            // fill it. The key holds each value that varies between the chords made here, so two
            // voicings with equal keys can share one chord. Progressions therefore share chord
            // objects, and changing one would change it for the others.
            auto& chord = chordsByVoicing[{ voicing->intervals, voicing->kind, voicing->rootOffset }];

            if (chord == nullptr)
                chord = std::make_shared<MusicTheory::Chord> (
                    std::make_shared<MusicTheory::Voicing> (voicing->intervals, voicing->kind, voicing->rootOffset, 0), chordSetOctave, 0);

            chords.push_back (chord);
        }

        return chords;
    }

private:
    std::map<std::tuple<std::vector<int>, juce::String, int>, std::shared_ptr<MusicTheory::Chord>> chordsByVoicing;
};

std::optional<int> semitonesOf (const std::string& text)
{
    // At most two characters, all of them digits, so std::stoi can neither throw nor overflow.
    // "11" gives 11, while "12", "-1" and empty text give nothing.
    if (text.empty() || text.size() > 2 || ! std::all_of (text.begin(), text.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    const auto value = std::stoi (text);
    return value < notesPerOctave ? std::optional (value) : std::nullopt;
}
} // namespace

// Both graphs exist from the start, though empty, so the queries can dereference them unchecked.
// The position of a numeral in degreeNumerals serves as its number when the degree graph is built.
ChordSuggestions::ChordSuggestions()
    : degreeNumerals ([] { juce::StringArray numerals; for (const auto& d : MusicTheory::ScalesData::degrees) numerals.add (d); return numerals; }()),
      tonalGraph (std::make_shared<WordGraph>()),
      degreeGraph (std::make_shared<WordGraph>())
{
}

void ChordSuggestions::initialise (const ChordSets& chordSetsToUse)
{
    // Weak pointers let the list find dictionaries in use without keeping them alive; they go away
    // with the last instance that holds them.
    struct Built
    {
        std::weak_ptr<const ChordSetCatalogue> catalogue;
        std::weak_ptr<const WordGraph> tonal, degree;
    };

    // Every instance reads the same shipped catalogue: its dictionaries are built once while any
    // instance holds them. The lock also keeps two first instances from building both.
    static std::mutex lock;
    static std::vector<Built> built;

    // Only the address is kept, so the store has to outlive the later calls that read it.
    chordSets = &chordSetsToUse;
    const auto catalogue = chordSetsToUse.getSharedCatalogue();
    const std::scoped_lock guard (lock);

    // Entries of which any part is gone cannot be shared any more. Clearing them out here keeps
    // the static list from growing as catalogues come and go.
    std::erase_if (built, [] (const Built& entry) { return entry.catalogue.expired() || entry.tonal.expired() || entry.degree.expired(); });

    for (const auto& entry : built)
    {
        // An instance can release its graphs without taking the lock, so an entry may expire even
        // after the clean-up above. Holding strong pointers before testing them rules out adopting
        // a graph that has just vanished.
        auto sharedTonal = entry.tonal.lock();
        auto sharedDegree = entry.degree.lock();

        // Catalogues are compared by identity, not by content: a store that built its own
        // catalogue from texts gets its own dictionaries, even if the texts are equal. An expired
        // catalogue locks to null, so a new one at a reused address is not mistaken for it.
        if (entry.catalogue.lock() == catalogue && sharedTonal != nullptr && sharedDegree != nullptr)
        {
            tonalGraph = std::move (sharedTonal);
            degreeGraph = std::move (sharedDegree);
            return;
        }
    }

    // Runs with the lock held, so an instance arriving meanwhile waits and then finds the finished
    // entry.
    const auto [tonalLists, degreeLists] = preBuildSuggestionDictsParallel();
    buildTonalSuggestionDic (tonalLists, true);
    buildScaleDegreeSuggestionDic (degreeLists, true);
    // Added only after both graphs are built, so an exception on the way leaves no half-finished
    // entry for others to find.
    built.push_back ({ catalogue, tonalGraph, degreeGraph });
}

std::pair<ChordSuggestions::StringLists, ChordSuggestions::StringLists> ChordSuggestions::preBuildSuggestionDictsParallel() const
{
    // The first member collects the semitone steps and the second the degree steps, with one inner
    // list per collection.
    std::pair<StringLists, StringLists> lists;

    // Before a store has been given there is nothing to read, and two empty collections of lists
    // are returned.
    if (chordSets == nullptr)
        return lists;

    // The two collections one after the other: each needs its own analyser, and both together take
    // a few milliseconds.
    for (const auto* sets : { &chordSets->getCatalogue().songSetsById, &chordSets->getCatalogue().artistSetsById })
    {
        auto [tonal, degree] = getAllTonalAndScaleDegreeSuggestionStringsFromChordSet (*sets);
        lists.first.push_back (std::move (tonal));
        lists.second.push_back (std::move (degree));
    }

    return lists;
}

std::pair<ChordSuggestions::StringList, ChordSuggestions::StringList>
    ChordSuggestions::getAllTonalAndScaleDegreeSuggestionStringsFromChordSet (const SetsById& sets)
{
    std::pair<StringList, StringList> strings;
    MusicTheory::Analyse analyse;
    VoicingChords chords;

    // One analyser and one chord cache serve the whole collection. The analyser can be reused
    // because analyseScale clears it before each progression; the cache gains with each voicing
    // that recurs in a later set.
    for (const auto& [id, set] : sets)
        if (set != nullptr)
            getTonalAndDegreeSuggestionFromChords (strings.first, strings.second, chords.of (*set), analyse);

    return strings;
}

void ChordSuggestions::getTonalAndDegreeSuggestionFromChordSet (StringList& tonal, StringList& degree, const SetPtr& set,
                                                                MusicTheory::Analyse& analyse)
{
    getTonalAndDegreeSuggestionFromChords (tonal, degree, getChordsFromChordSet (set, chordSetOctave), analyse);
}

void ChordSuggestions::getScaleAndChordsFromChordSet (const SetPtr& set, std::shared_ptr<const MusicTheory::Scale>& scale,
                                                      Chords& chords, MusicTheory::Analyse& analyse)
{
    chords = getChordsFromChordSet (set, chordSetOctave);
    scale = analyseScale (chords, analyse);
}

ChordSuggestions::Chords ChordSuggestions::getChordsFromChordSet (const SetPtr& set, int octave)
{
    return ChordSets::getChordsFromChordSet (ChordSet::getTransposedSet (set, 0), octave);
}

std::shared_ptr<const MusicTheory::Scale> ChordSuggestions::analyseScale (const Chords& chords, MusicTheory::Analyse& analyse)
{
    // Needed because callers reuse the analyser: without it, state from the previous progression
    // could enter this result. The scale of the first result is taken, and null means that no
    // scale was found, in which case the progression adds no steps.
    analyse.clear();
    analyse.setChords (chords);
    analyse.quickRunSingleResult();
    const auto results = analyse.getResults();
    return results != nullptr && ! results->empty() ? results->front().getScale() : nullptr;
}

// Builds both graphs from progressions given directly. It neither reads the chord-set store nor
// enters its graphs in the shared list, so they stay with this instance. Each collection gets its
// own analyser and its own list of steps.
void ChordSuggestions::initialise (const std::vector<std::vector<Chords>>& collections)
{
    StringLists tonal, degree;

    for (const auto& collection : collections)
    {
        MusicTheory::Analyse analyse;
        auto& tonalList = tonal.emplace_back();
        auto& degreeList = degree.emplace_back();

        for (const auto& progression : collection)
            getTonalAndDegreeSuggestionFromChords (tonalList, degreeList, progression, analyse);
    }

    buildTonalSuggestionDic (tonal, true);
    buildScaleDegreeSuggestionDic (degree, true);
}

void ChordSuggestions::getTonalAndDegreeSuggestionFromChords (StringList& tonal, StringList& degree, const Chords& chords,
                                                              MusicTheory::Analyse& analyse)
{
    if (chords.size() < minimumChords)
        return;

    const auto scale = analyseScale (chords, analyse);

    if (scale == nullptr)
        return;

    // The step formed by the last two chords is left out.
    for (size_t i = 0; i + 2 < chords.size(); ++i)
    {
        // Five chords give three steps: first to second, second to third and third to fourth. All
        // tokens are relative to the one scale found for the whole progression.
        const auto firstTonal = getTonalProgressionStringForChordInScale (chords[i], scale);
        const auto secondTonal = getTonalProgressionStringForChordInScale (chords[i + 1], scale);
        const auto firstDegree = getScaleDegreeProgressionStringForChordInScale (chords[i], scale);
        const auto secondDegree = getScaleDegreeProgressionStringForChordInScale (chords[i + 1], scale);

        // Both kinds of token come from rootAndType and are empty under the same conditions.
        // Testing the semitone tokens therefore also guarantees that the degree tokens are not
        // empty, which the calls of front() below require.
        if (firstTonal.empty() || secondTonal.empty())
            continue;

        // A chord followed by itself is no step worth suggesting. Equality is judged on root and
        // type, so two voicings of the same chord count as a repeat.
        if (firstTonal != secondTonal)
            tonal.push_back (firstTonal + "-" + secondTonal);

        // A leading underscore means that the scale gave no degree for the root. Such a step is
        // left out of the degree list but may still be in the semitone list.
        if (firstDegree != secondDegree && firstDegree.front() != '_' && secondDegree.front() != '_')
            degree.push_back (firstDegree + "-" + secondDegree);
    }
}

std::string ChordSuggestions::getTonalProgressionStringForChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                        const std::shared_ptr<const MusicTheory::Scale>& scale)
{
    const auto parts = rootAndType (chord, scale);

    if (! parts)
        return {};

    // Semitones from the scale's note up to the chord's root: root 0 over scale note 9 gives (0 -
    // 9 + 12) % 12 = 3, so the token starts with "3_".
    const auto distance = (parts->first - scale->getNote()->getPitch() + notesPerOctave) % notesPerOctave;
    return std::to_string (distance) + "_" + parts->second;
}

std::string ChordSuggestions::getScaleDegreeProgressionStringForChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                              const std::shared_ptr<const MusicTheory::Scale>& scale)
{
    const auto parts = rootAndType (chord, scale);
    // If the scale has no degree for this pitch the numeral is empty and the token starts with an
    // underscore; callers test for that separately from an empty token.
    return parts ? scale->getPitchDegree (parts->first).toStdString() + "_" + parts->second : std::string {};
}

std::shared_ptr<const ChordSuggestions::WordGraph> ChordSuggestions::buildWordGraph (const std::function<void (WordGraph&)>& build)
{
    // A fresh graph each time: a graph another instance shares is never changed.
    auto graph = std::make_shared<WordGraph>();
    build (*graph);
    return graph;
}

void ChordSuggestions::buildTonalSuggestionDic (const StringLists& lists, bool withTranspositions)
{
    tonalGraph = buildWordGraph ([&] (WordGraph& graph)
    {
        if (! withTranspositions)
            return buildSuggestionDic (lists, graph.dictionary, graph.guide);

        // The positions are written as plain numbers from 0 to 11, the form semitonesOf reads back
        // both here and in getTonalSuggestionFromChordInScale.
        buildFromCounts (countTranspositionClasses (lists, notesPerOctave, semitonesOf, [] (int shift) { return std::to_string (shift); }),
                         graph.dictionary, graph.guide);
    });
}

void ChordSuggestions::buildScaleDegreeSuggestionDic (const StringLists& lists, bool withTranspositions)
{
    degreeGraph = buildWordGraph ([&] (WordGraph& graph)
    {
        if (! withTranspositions)
            return buildSuggestionDic (lists, graph.dictionary, graph.guide);

        // Distances are counted in scale degrees, not semitones: from place 4 to place 0 it is (0
        // - 4 + 7) % 7 = 3. A numeral missing from the array gives nothing, and its step is then
        // counted without being moved.
        const auto positionOf = [this] (const std::string& numeral) -> std::optional<int>
        {
            const auto index = degreeNumerals.indexOf (juce::String (numeral));
            return index >= 0 ? std::optional (index) : std::nullopt;
        };
        const auto nameOf = [this] (int place) { return degreeNumerals[place].toStdString(); };
        buildFromCounts (countTranspositionClasses (lists, degreesPerScale, positionOf, nameOf), graph.dictionary, graph.guide);
    });
}

void ChordSuggestions::buildSuggestionDic (const StringLists& lists, dawgdic::Dictionary& dictionary, dawgdic::RankedGuide& guide)
{
    Counts counts;

    // The division into lists has no effect on the result, since equal steps are added up across
    // all of them.
    for (const auto& list : lists)
        for (const auto& text : list)
            ++counts[text];

    buildFromCounts (counts, dictionary, guide);
}

std::vector<std::pair<std::string, int>> ChordSuggestions::getSuggestionStringsForProgressionStringInDic (
    const std::string& token, const dawgdic::Dictionary& dictionary, const dawgdic::RankedGuide& guide)
{
    // The dash closes the token. Without it, a chord type whose name merely begins with this one
    // would match as well.
    const auto prefix = token + "-";
    auto index = dictionary.root();

    // The size test comes first because an unbuilt dictionary has no entries to follow. Follow
    // moves index from the root to the node behind the prefix, and it fails when no counted step
    // starts with this chord.
    if (dictionary.size() == 0 || ! dictionary.Follow (prefix.c_str(), prefix.size(), &index))
        return {};

    std::vector<std::pair<std::string, int>> result;
    dawgdic::RankedCompleter completer (dictionary, guide);
    // Starts at that node but hands over the prefix too, so that key() returns the whole step and
    // Step::parse can read it.
    completer.Start (index, prefix.c_str(), prefix.size());

    // The ranked completer delivers completions from the highest count down, and the callers
    // depend on this order when they stop at their maximum.
    while (completer.Next())
        result.emplace_back (std::string (completer.key(), completer.length()), completer.value());

    return result;
}

ChordSuggestions::Chords ChordSuggestions::getTonalSuggestionFromChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                               const std::shared_ptr<const MusicTheory::Scale>& scale,
                                                                               int maximum) const
{
    const auto token = getTonalProgressionStringForChordInScale (chord, scale);

    // A token that is not empty also shows that the scale and its note exist, so the loop below
    // uses them without a test.
    if (token.empty() || maximum <= 0)
        return {};

    Chords result;

    for (const auto& [text, count] : getSuggestionStringsForProgressionStringInDic (token, tonalGraph->dictionary, tonalGraph->guide))
    {
        const auto step = Step::parse (text);
        const auto distance = step ? semitonesOf (step->secondPosition) : std::nullopt;
        const auto type = distance ? MusicTheory::ChordTypeData::get().getChordTypeFromName (step->secondType) : nullptr;

        // Completions with an unreadable position or an unknown chord type are passed over before
        // the maximum is tested, so they take no place from usable ones.
        if (type == nullptr)
            continue;
        if (static_cast<int> (result.size()) >= maximum)
            break;

        // Turns the distance back into a pitch class: 5 semitones above scale note 9 is (5 + 9) %
        // 12 = 2.
        const auto root = MusicTheory::NotesData::get().getNoteFromPitch ((*distance + scale->getNote()->getPitch()) % notesPerOctave);
        result.push_back (std::make_shared<MusicTheory::Chord> (root, type));
    }

    return result;
}

ChordSuggestions::Chords ChordSuggestions::getScaleDegreeSuggestionFromChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                                     const std::shared_ptr<const MusicTheory::Scale>& scale,
                                                                                     int maximum) const
{
    const auto token = getScaleDegreeProgressionStringForChordInScale (chord, scale);

    // A root without a degree in this scale has no entry point in the degree graph, so nothing is
    // suggested for it.
    if (token.empty() || token.front() == '_' || maximum <= 0)
        return {};

    Chords result;

    for (const auto& [text, count] : getSuggestionStringsForProgressionStringInDic (token, degreeGraph->dictionary, degreeGraph->guide))
    {
        const auto step = Step::parse (text);
        const auto type = step ? MusicTheory::ChordTypeData::get().getChordTypeFromName (step->secondType) : nullptr;
        const auto root = step ? scale->getNoteAtDegree (step->secondPosition) : nullptr;

        if (type == nullptr || root == nullptr)
            continue;
        if (static_cast<int> (result.size()) >= maximum)
            break;

        auto next = std::make_shared<MusicTheory::Chord> (root, type);

        // Counting moved each step to all degrees while keeping its chord types, so a completion
        // can contain notes foreign to this scale. Those chords are dropped and do not count
        // towards the maximum; the semitone suggestions have no such filter.
        if (scale->containsChord (next))
            result.push_back (std::move (next));
    }

    return result;
}
} // namespace Tonvia::Data
