/*
 * Exercises the path from chord progressions to suggested next chords. A progression becomes step
 * strings in two notations, semitones above the scale's root ("0_maj-5_maj") and scale degrees
 * ("I_maj-IV_maj"). The strings are counted in dictionaries, and looking up a chord in a scale
 * returns its likely followers, highest count first. The first tests feed in small hand-made
 * progressions and strings whose counts can be worked out by hand. The later ones start from
 * ChordSets, with small JSON or the shipped data, and also check that instances share their
 * dictionaries until one is rebuilt.
 */
#include "Data/ChordSuggestions.h"

#include "Analysis/Analyse.h"
#include "Data/ChordSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tonvia::Data
{
namespace
{
// Root and type must be spelled as in the music theory tables, for example "D#/Eb" for the black
// key above D.
std::shared_ptr<MusicTheory::Chord> chord (const char* root, const char* type)
{
    return std::make_shared<MusicTheory::Chord> (MusicTheory::NotesData::get().getNoteFromName (root),
                                                 MusicTheory::ChordTypeData::get().getChordTypeFromName (type));
}

std::shared_ptr<const MusicTheory::Scale> scale (const char* name)
{
    return MusicTheory::ScalesData::get().getScaleFromName (name);
}

// Keeps the order of the chords, so a comparison also checks their ranking.
std::vector<juce::String> namesOf (const ChordSuggestions::Chords& chords)
{
    std::vector<juce::String> names;
    for (const auto& c : chords)
        names.push_back (c->getRoot()->getName() + " " + c->getChordType()->name);
    return names;
}

using Steps = std::vector<std::pair<std::string, int>>;

// C F G C as chord-set voicings, semitones above C.
std::string setEntry (const std::string& name, const std::string& type, const std::string& subfolder)
{
    // Builds the JSON by joining text without escaping, so the arguments must not contain quotes
    // or backslashes. Offsets above 11 stay as they are: G major is 7, 11, 14.
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "subfolder": ")" + subfolder
         + R"(", "voicings": [{"intervals": [0, 4, 7]}, {"intervals": [5, 9, 12]}, {"intervals": [7, 11, 14]}, {"intervals": [0, 4, 7]}]})";
}

// Compares chords by their sounding notes, so octave and order count but object identity does not.
std::vector<std::vector<int>> midiNotesOf (const ChordSuggestions::Chords& chords)
{
    std::vector<std::vector<int>> notes;
    for (const auto& c : chords)
        notes.push_back (c->getMidiNotes());
    return notes;
}
} // namespace

TEST (ChordSuggestions, AProgressionGivesItsStepsWithoutTheLast)
{
    ChordSuggestions::StringList tonal, degree;
    MusicTheory::Analyse analyse;
    ChordSuggestions::getTonalAndDegreeSuggestionFromChords (tonal, degree, { chord ("C", "maj"), chord ("F", "maj"), chord ("G", "maj"), chord ("C", "maj") },
                                                             analyse);
    // C F G C has three steps, C to F, F to G and G to C. The last one is left out, so two remain
    // in each notation.
    EXPECT_EQ (tonal, (ChordSuggestions::StringList { "0_maj-5_maj", "5_maj-7_maj" }));
    EXPECT_EQ (degree, (ChordSuggestions::StringList { "I_maj-IV_maj", "IV_maj-V_maj" }));

    // Three chords are too few; a repeated chord makes no step.
    tonal.clear();
    ChordSuggestions::getTonalAndDegreeSuggestionFromChords (tonal, degree, { chord ("C", "maj"), chord ("F", "maj"), chord ("G", "maj") }, analyse);
    ChordSuggestions::getTonalAndDegreeSuggestionFromChords (tonal, degree, { chord ("C", "maj"), chord ("C", "maj"), chord ("F", "maj"), chord ("G", "maj") },
                                                             analyse);
    // The second call has four chords, enough to count. C to C makes no step, C to F is kept, and
    // F to G is left out as the last. The three-chord call before it added nothing to the list.
    EXPECT_EQ (tonal, (ChordSuggestions::StringList { "0_maj-5_maj" }));
}

// The tonal token is the distance in semitones from the scale's root, so A in C major is 9. The
// degree token has an empty numeral for a root outside the scale, which turns D#/Eb major into
// "_maj".
TEST (ChordSuggestions, TokensOfChordsInAndOutsideTheScale)
{
    const auto cMajor = scale ("C Major scale");
    struct Case
    {
        std::shared_ptr<MusicTheory::Chord> chord;
        std::string tonal, degree;
    };
    for (const auto& c : { Case { chord ("A", "min"), "9_min", "VI_min" }, Case { chord ("D#/Eb", "maj"), "3_maj", "_maj" },
                           Case { chord ("B", "dim"), "11_dim", "VII_dim" } })
    {
        EXPECT_EQ (ChordSuggestions::getTonalProgressionStringForChordInScale (c.chord, cMajor), c.tonal);
        EXPECT_EQ (ChordSuggestions::getScaleDegreeProgressionStringForChordInScale (c.chord, cMajor), c.degree);
    }

    // A missing scale, a missing chord and a rest all give an empty token instead of a partial one
    // such as "_maj".
    EXPECT_EQ (ChordSuggestions::getTonalProgressionStringForChordInScale (chord ("C", "maj"), nullptr), "");
    EXPECT_EQ (ChordSuggestions::getTonalProgressionStringForChordInScale (nullptr, cMajor), "");
    const auto rest = MusicTheory::ChordsData::get().getRestChord();
    EXPECT_EQ (ChordSuggestions::getTonalProgressionStringForChordInScale (rest, cMajor), "");
}

TEST (ChordSuggestions, StepsCountWithTheirTranspositions)
{
    ChordSuggestions suggestions;
    // The flag makes each step count in all its transpositions, so a chord that never appears in
    // the input can still get suggestions.
    suggestions.buildTonalSuggestionDic ({ { "0_maj-5_maj", "2_min-7_maj" }, { "7_maj-0_maj" } }, true);
    suggestions.buildScaleDegreeSuggestionDic ({ { "I_maj-IV_maj", "V_maj-I_maj" } }, true);

    // 7_maj-0_maj is 0_maj-5_maj moved up a fifth: every member of that class counts 2.
    const auto cMajor = scale ("C Major scale");
    // D major is token 2_maj. Moving 0_maj-5_maj up by 2 gives 2_maj-7_maj, and 7 semitones above
    // C is G.
    EXPECT_EQ (namesOf (suggestions.getTonalSuggestionFromChordInScale (chord ("D", "maj"), cMajor, 20)), (std::vector<juce::String> { "G maj" }));
    // 2_min-7_maj moved up by 2 is 4_min-9_maj, so E minor leads to A major.
    EXPECT_EQ (namesOf (suggestions.getTonalSuggestionFromChordInScale (chord ("E", "min"), cMajor, 20)), (std::vector<juce::String> { "A maj" }));
    EXPECT_EQ (namesOf (suggestions.getScaleDegreeSuggestionFromChordInScale (chord ("G", "maj"), cMajor, 20)),
               (std::vector<juce::String> { "C maj" })); // V -> I; V -> I of the rotation IV->VII is not in the scale

    // The same counts as adding all transposed copies and counting them.
    ChordSuggestions::StringList copies;
    // Writes out 12 copies of each of the two steps. 2_maj-7_maj appears at d = 2 from the first
    // and at d = 7 from the second, since (7 + 7) % 12 = 2 and (0 + 7) % 12 = 7. Its count is
    // therefore 2.
    for (const auto& [a, b] : { std::pair { 0, 5 }, std::pair { 7, 0 } })
        for (int d = 0; d < 12; ++d)
            copies.push_back (std::to_string ((a + d) % 12) + "_maj-" + std::to_string ((b + d) % 12) + "_maj");
    dawgdic::Dictionary dictionary;
    dawgdic::RankedGuide guide;
    ChordSuggestions::buildSuggestionDic ({ copies }, dictionary, guide);
    EXPECT_EQ (ChordSuggestions::getSuggestionStringsForProgressionStringInDic ("2_maj", dictionary, guide), (Steps { { "2_maj-7_maj", 2 } }));
    // The two copies must merge into a single entry with a count, not appear twice.
    EXPECT_EQ (ChordSuggestions::getSuggestionStringsForProgressionStringInDic ("2_maj", dictionary, guide).size(), 1u);
}

TEST (ChordSuggestions, SuggestionsComeByCountAndSkipUnknownTypes)
{
    ChordSuggestions suggestions;
    // Counts are 3 for the unknown type, 2 for F and 1 for G, given in an order that differs from
    // the ranking. Without transpositions, just these steps exist.
    suggestions.buildTonalSuggestionDic ({ { "0_maj-7_maj", "0_maj-5_maj", "0_maj-5_maj", "0_maj-9_nosuch", "0_maj-9_nosuch", "0_maj-9_nosuch" } }, false);
    const auto cMajor = scale ("C Major scale");
    const auto c = chord ("C", "maj");

    EXPECT_EQ (namesOf (suggestions.getTonalSuggestionFromChordInScale (c, cMajor, 20)), (std::vector<juce::String> { "F maj", "G maj" }));
    // The unknown type has the highest count, yet F is still returned, so a skipped entry does not
    // use up the limit.
    EXPECT_EQ (namesOf (suggestions.getTonalSuggestionFromChordInScale (c, cMajor, 1)), (std::vector<juce::String> { "F maj" }));
    EXPECT_TRUE (suggestions.getTonalSuggestionFromChordInScale (c, cMajor, 0).empty());
    EXPECT_TRUE (suggestions.getTonalSuggestionFromChordInScale (c, nullptr, 20).empty());
    // No step starts with 0_min, and without a match there is no fallback to the major chord on
    // the same root.
    EXPECT_TRUE (suggestions.getTonalSuggestionFromChordInScale (chord ("C", "min"), cMajor, 20).empty());

    // In another key the steps move with the scale's root.
    EXPECT_EQ (namesOf (suggestions.getTonalSuggestionFromChordInScale (chord ("D", "maj"), scale ("D Major scale"), 1)),
               (std::vector<juce::String> { "G maj" }));

    // An instance that was never given any data must answer with empty lists.
    ChordSuggestions empty;
    EXPECT_TRUE (empty.getTonalSuggestionFromChordInScale (c, cMajor, 20).empty());
    EXPECT_TRUE (empty.getScaleDegreeSuggestionFromChordInScale (c, cMajor, 20).empty());
}

TEST (ChordSuggestions, ARestOrAMissingScaleGetsNoSuggestions)
{
    ChordSuggestions suggestions;
    // One collection holding one progression. Its final step, G to C, is left out as usual.
    suggestions.initialise ({ { { chord ("C", "maj"), chord ("F", "maj"), chord ("G", "maj"), chord ("C", "maj") } } });
    const auto cMajor = scale ("C Major scale");
    EXPECT_EQ (namesOf (suggestions.getScaleDegreeSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20)),
               (std::vector<juce::String> { "F maj" }));
    const auto rest = MusicTheory::ChordsData::get().getRestChord();
    // A rest has no token to look up. The D#/Eb chord below does have one, but with an empty
    // numeral, and that must lead to no suggestion either.
    EXPECT_TRUE (suggestions.getTonalSuggestionFromChordInScale (rest, cMajor, 20).empty());
    EXPECT_TRUE (suggestions.getScaleDegreeSuggestionFromChordInScale (rest, cMajor, 20).empty());
    EXPECT_TRUE (suggestions.getScaleDegreeSuggestionFromChordInScale (chord ("D#/Eb", "maj"), cMajor, 20).empty());
}

TEST (ChordSuggestionsFromChordSets, SongSetsAndArtistAndCommunitySetsAreTheTwoCollections)
{
    // The common-progression, voicing and uncommon sets take no part.
    const auto json = R"({"Song Sets": [)" + setEntry ("Verse", "song", "Pop") + "," + setEntry ("Common 1 (I-IV-V-I)", "song", "Common Progressions")
                    + R"(], "Artist Sets": [)" + setEntry ("Hit", "artist", "Artist 1") + R"(], "Community": [)"
                    + setEntry ("Shared", "community", "Community 1") + R"(], "Voicings": [)" + setEntry ("Voicing 1", "voicing", "")
                    + R"(], "Uncommon": [)" + setEntry ("I-IV-V-I Plain", "", "I-IV-V-I") + "]}";
    ChordSets sets;
    // The other two inputs are an empty object and an empty list, so the sets come from the JSON
    // above alone.
    sets.initChordSetsFromJSON (json, "{}", "[]");
    ChordSuggestions suggestions;
    suggestions.initialise (sets);

    const auto [tonal, degree] = suggestions.preBuildSuggestionDictsParallel();
    const ChordSuggestions::StringList oneTonal { "0_maj-5_maj", "5_maj-7_maj" }, oneDegree { "I_maj-IV_maj", "IV_maj-V_maj" };
    // One list per collection: the song set first, then the artist and community sets joined,
    // which is why the same two steps appear twice in the second.
    EXPECT_EQ (tonal, (ChordSuggestions::StringLists { oneTonal, { "0_maj-5_maj", "5_maj-7_maj", "0_maj-5_maj", "5_maj-7_maj" } }));
    EXPECT_EQ (degree, (ChordSuggestions::StringLists { oneDegree, { "I_maj-IV_maj", "IV_maj-V_maj", "I_maj-IV_maj", "IV_maj-V_maj" } }));
    // The address is that of the caller's own object, not of a copy.
    EXPECT_EQ (suggestions.getChordSets(), &sets);

    // Built with the transpositions: both steps count in every key, each three times (tied).
    auto inD = namesOf (suggestions.getTonalSuggestionFromChordInScale (chord ("D", "maj"), scale ("D Major scale"), 20));
    // Tied entries have no agreed order, so the names are sorted before the comparison.
    std::sort (inD.begin(), inD.end());
    // In D major, 0_maj-5_maj leads to G. 5_maj-7_maj moved down by 5 becomes 0_maj-2_maj, which
    // leads to E. Tonal suggestions are not limited to the scale, as E major is not a chord of D
    // major.
    EXPECT_EQ (inD, (std::vector<juce::String> { "E maj", "G maj" }));
    EXPECT_EQ (namesOf (suggestions.getScaleDegreeSuggestionFromChordInScale (chord ("F", "maj"), scale ("C Major scale"), 20)),
               (std::vector<juce::String> { "G maj" }));

    // Without a call to initialise there are no chord sets to read, and the result is two empty
    // collections.
    const ChordSuggestions unset;
    const auto [noTonal, noDegree] = unset.preBuildSuggestionDictsParallel();
    EXPECT_TRUE (noTonal.empty());
    EXPECT_TRUE (noDegree.empty());
}

TEST (ChordSuggestionsFromChordSets, ShippedSetsGiveStepsAndSuggestions)
{
    ChordSets sets;
    sets.initChordSetsFromJSON();
    const auto& catalogue = sets.getCatalogue();
    ChordSuggestions suggestions;
    suggestions.initialise (sets);

    const auto [tonal, degree] = suggestions.preBuildSuggestionDictsParallel();
    ASSERT_EQ (tonal.size(), 2u);
    ASSERT_EQ (degree.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_GT (tonal[i].size(), 1000u) << i;
        EXPECT_GT (degree[i].size(), 1000u) << i;
    }

    // Set by set, the same strings as the whole collection at once.
    ChordSuggestions::StringList songTonal, songDegree;
    // One Analyse object serves all the sets. The results can match those of the whole collection
    // only if nothing carries over from one set to the next.
    MusicTheory::Analyse analyse;
    for (const auto& [id, set] : catalogue.songSetsById)
        ChordSuggestions::getTonalAndDegreeSuggestionFromChordSet (songTonal, songDegree, set, analyse);
    // Compares whole lists, so the order of the strings must agree as well as their content.
    EXPECT_EQ (songTonal, tonal[0]);
    EXPECT_EQ (songDegree, degree[0]);

    const auto cMajor = scale ("C Major scale");
    const auto next = suggestions.getScaleDegreeSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20);
    EXPECT_FALSE (next.empty());
    EXPECT_LE (next.size(), 20u);
    // Degree suggestions stay inside the scale, unlike the tonal ones checked below, which may
    // leave it and here fill the limit of 20.
    for (const auto& c : next)
        EXPECT_TRUE (cMajor->containsChord (c)) << c->getRoot()->getName();
    EXPECT_EQ (suggestions.getTonalSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20).size(), 20u);
}

TEST (ChordSuggestionsFromChordSets, InstancesOnOneCatalogueShareTheirDictionaries)
{
    ChordSets firstSets, secondSets;
    firstSets.initChordSetsFromJSON();
    secondSets.initChordSetsFromJSON();
    ChordSuggestions first, second;
    first.initialise (firstSets);
    second.initialise (secondSets);
    // The two ChordSets are separate objects loaded from the same shipped data, so sharing must
    // not depend on using the same ChordSets.
    EXPECT_TRUE (second.sharesDictionariesWith (first)) << "a second instance builds nothing again";

    const auto cMajor = scale ("C Major scale");
    const auto before = second.getTonalSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20);

    // Rebuilding one leaves the other's dictionaries as they were.
    first.buildTonalSuggestionDic ({}, false);
    // Rebuilding must give the first instance dictionaries of its own. Changing the shared ones in
    // place would also empty the suggestions of the second.
    EXPECT_FALSE (second.sharesDictionariesWith (first));
    EXPECT_TRUE (first.getTonalSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20).empty());
    EXPECT_EQ (second.getTonalSuggestionFromChordInScale (chord ("C", "maj"), cMajor, 20).size(), before.size());
}

TEST (ChordSuggestionsFromChordSets, ASetIsReadUntransposedAtOctaveThree)
{
    ChordSets sets;
    sets.initChordSetsFromJSON();
    // Takes whichever song set has the lowest place in the catalogue's map; the checks below do
    // not depend on its content beyond it having some steps.
    const auto set = sets.getCatalogue().songSetsById.begin()->second;
    const auto expected = midiNotesOf (set->getChords (3));

    MusicTheory::Analyse analyse;
    std::shared_ptr<const MusicTheory::Scale> found;
    ChordSuggestions::Chords chords;
    // The set goes in transposed by 5, yet the notes must equal those of the original at octave 3.
    // Otherwise the same song would add different steps depending on how it happened to be
    // transposed.
    ChordSuggestions::getScaleAndChordsFromChordSet (ChordSet::getTransposedSet (set, 5), found, chords, analyse);
    EXPECT_EQ (midiNotesOf (chords), expected);
    ASSERT_NE (found, nullptr);
    // Index 0 is expected for each chord, so voicings are not recorded as inversions here.
    for (const auto& c : chords)
        EXPECT_EQ (c->getInversionIdx(), 0);

    // The set's own steps are those of its chords.
    ChordSuggestions::StringList tonal, degree, chordTonal, chordDegree;
    ChordSuggestions::getTonalAndDegreeSuggestionFromChordSet (tonal, degree, set, analyse);
    ChordSuggestions::getTonalAndDegreeSuggestionFromChords (chordTonal, chordDegree, set->getChords (3), analyse);
    EXPECT_FALSE (tonal.empty());
    EXPECT_EQ (tonal, chordTonal);
    EXPECT_EQ (degree, chordDegree);

    // Both outputs still hold the results of the earlier call. A null set must clear them, or a
    // caller would go on working with the previous set's scale and chords.
    ChordSuggestions::getScaleAndChordsFromChordSet (nullptr, found, chords, analyse);
    EXPECT_TRUE (chords.empty());
    EXPECT_EQ (found, nullptr);
}
} // namespace Tonvia::Data
