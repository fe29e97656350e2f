/*
 * Tests the scale catalogue, first on a small JSON fixture with known entries and then on the
 * shipped data. The loader tests build their own catalogue, while most others read the shared one
 * from ScalesData::get(), whose scales are laid out root by root with the types in file order. On
 * top of that layout the tests check lookups by name and id, filtering and its sort order, voicing
 * and transposition arithmetic, and concurrent chord lookups. Scales are mostly compared as shared
 * pointers, so a match means the same object and not just an equal name.
 */
#include "MusicTheory/ScalesData.h"

#include "MusicTheory/EmbeddedCatalogues.h"
#include "MusicTheory/KeyConstants.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/Voicing.h"
#include "ScaleTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace Tonvia::MusicTheory
{
namespace
{
using namespace Testing;

// Two types of one family sharing a name and a mode number, a type of another family, and entries
// that cannot form a scale.
const char* const fixtureJson = R"({
  "First": { "parent scale": "MAJOR", "degree": 1, "name": "Test Major", "modDisplayName": "Test\nMajor",
             "formula": ["1", "2", "3", "4", "5", "6", "7"], "priority": 100, "alt names": ["Ionian", "Plain"],
             "style": "Happy, Light,Bright", "uuid": "00000000-0000-0000-0000-0000000000a1" },
  "Natural Label": { "parent scale": "MAJOR", "degree": 6, "name": "Test Minor", "modDisplayName": "Minor",
             "formula": ["1", "2", "b3", "4", "5", "b6", "b7"], "priority": 90, "alt names": [],
             "style": "Sad", "uuid": "00000000-0000-0000-0000-0000000000a2" },
  "Again": { "parent scale": "MAJOR", "degree": 6, "name": "Test Major", "modDisplayName": "Again",
             "formula": ["1", "2", "3", "5", "6"], "priority": 30, "alt names": [],
             "style": "Happy", "uuid": "00000000-0000-0000-0000-0000000000a3" },
  "Not an object": 5,
  "No formula": { "parent scale": "MAJOR", "degree": 2, "name": "Empty", "uuid": "00000000-0000-0000-0000-0000000000a4" },
  "No uuid": { "parent scale": "MAJOR", "degree": 3, "name": "Anonymous", "formula": ["1", "5"] },
  "Far": { "parent scale": "RYO", "degree": 3, "name": "Test Ryo", "modDisplayName": "Ryo",
           "formula": ["1", "b3", "4", "b6", "b7"], "priority": 30, "alt names": [],
           "style": "Calm", "uuid": "00000000-0000-0000-0000-0000000000a5" }
})";

// Stops at the shorter of count and the list, so a result that is too short shows up as a mismatch
// instead of an index past the end.
std::vector<juce::String> typeNamesOf (const std::vector<std::shared_ptr<Scale>>& scales, size_t count)
{
    std::vector<juce::String> result;

    for (size_t i = 0; i < count && i < scales.size(); ++i)
        result.push_back (scales[i]->getType()->name);

    return result;
}

// Three of the seven fixture entries are skipped: the one that is a plain number, the one without
// a formula and the one without a uuid.
TEST (ScalesDataLoader, ReadsTypesInFileOrderAndSkipsUnusableEntries)
{
    const ScalesData catalogue (fixtureJson);
    const auto& types = catalogue.getScaleTypes();

    // This has to be an assertion that ends the test, because the lines below index up to
    // types[3].
    ASSERT_EQ (types.size(), 4u);
    // Each type is built on 12 roots, so 4 types give 48 scales.
    EXPECT_EQ (catalogue.getScales().size(), 48u);

    const auto& first = *types[0];
    // The id is the position among the types that were kept, not among the JSON entries: "Far" is
    // the seventh entry but gets id 3.
    EXPECT_EQ (first.id, 0);
    EXPECT_EQ (first.name, "Test Major");
    // The parent scale and display name are expected in lower case, while the name keeps its case.
    EXPECT_EQ (first.parentScaleName, "major");
    EXPECT_EQ (first.modDisplayName, "test\nmajor");
    EXPECT_EQ (first.altNames, (std::vector<juce::String> { "Ionian", "Plain" }));
    EXPECT_EQ (first.styles, juce::StringArray ({ "Happy", "Light", "Bright" }));
    EXPECT_EQ (first.priority, 100);
    // The dashed form in the JSON and this undashed form stand for the same uuid.
    EXPECT_EQ (first.uuid, juce::Uuid ("000000000000000000000000000000a1"));
    EXPECT_EQ (types[1]->name, "Test Minor");   // the name, not the property's label
    EXPECT_EQ (types[3]->id, 3);

    // A repeated name keeps its first type, a repeated mode number its later one.
    EXPECT_EQ (catalogue.scaleTypesByName.at ("Test Major"), types[0]);
    // "Natural Label" and "Again" both claim degree 6, so the map by mode number holds only the
    // later one, while the family list on the next line keeps both.
    EXPECT_EQ (catalogue.getScaleFamilyFromScaleParentScaleName ("major").at (6), types[2]);
    EXPECT_EQ (catalogue.scaleFamilyLists.at ("major"), (std::vector<std::shared_ptr<ScaleType>> { types[0], types[1], types[2] }));
    EXPECT_EQ (catalogue.parentScaleNames, (std::set<juce::String> { "major", "ryo" }));
    EXPECT_EQ (catalogue.styleWords, (std::set<juce::String> { "Bright", "Calm", "Happy", "Light", "Sad" }));

    // Scales of equal names: the later one is found.
    EXPECT_EQ (catalogue.getScaleFromName ("C Test Major")->getType(), types[2]);
    // A scale's index is root * number of types + type id. With 4 types, index 4 is the first type
    // on the second root, and index 5 the second type on that root.
    EXPECT_EQ (catalogue.getScales()[4]->getName(), "C#/Db Test Major");
    EXPECT_EQ (catalogue.getScaleFromName ("Db Test Minor"), catalogue.getScales()[5]);
}

// Valid JSON that is not an object, such as an array or a string, is treated like text that does
// not parse: nothing is loaded, and lookups still work and find nothing.
TEST (ScalesDataLoader, TextThatIsNoObjectGivesAnEmptyCatalogue)
{
    for (const char* text : { "", "[1, 2]", "not json", "\"text\"" })
    {
        const ScalesData catalogue (text);
        EXPECT_TRUE (catalogue.getScaleTypes().empty()) << text;
        EXPECT_TRUE (catalogue.getScales().empty()) << text;
        EXPECT_EQ (catalogue.getScaleFromName ("C Major scale"), nullptr);
        EXPECT_TRUE (catalogue.getFilteredScales ("C", "", "").empty());
    }
}

TEST (ScalesData, ShippedCatalogue)
{
    const auto& catalogue = ScalesData::get();
    const auto& scales = catalogue.getScales();

    ASSERT_EQ (catalogue.getScaleTypes().size(), 77u);
    // 77 types on 12 roots give 924 scales.
    ASSERT_EQ (scales.size(), 924u);
    EXPECT_EQ (scales[0]->getName(), "C Major scale");
    EXPECT_EQ (scales[1]->getName(), "C Dorian mode");
    EXPECT_EQ (scales[5]->getName(), "C Minor scale");
    EXPECT_EQ (catalogue.parentScaleNames.size(), 15u);

    std::set<juce::String> names;

    for (size_t i = 0; i < scales.size(); ++i)
    {
        const auto& each = scales[i];
        // Roots form the outer order and types the inner one, so i = 78 is pitch 1 with type 1.
        // Code that turns an index into a root or type relies on this.
        EXPECT_EQ (each->getNote()->getPitch(), static_cast<int> (i / 77));
        EXPECT_EQ (each->getType()->id, static_cast<int> (i % 77));
        EXPECT_EQ (catalogue.getScaleFromScaleId (each->getScaleId(), true), each);
        // Writing an id as text and reading it back must lead to the same scale.
        EXPECT_EQ (catalogue.getScaleFromScaleId (ScaleId (each->getScaleId().toString()), true), each);

        // A scale on an accidental root is found under its combined, flat and sharp name; on a
        // natural root the three names are the same.
        for (const auto& name : { each->getName(), each->getFlatName(), each->getSharpName() })
        {
            EXPECT_EQ (catalogue.getScaleFromName (name), each) << name;
            names.insert (name);
        }
    }

    // The 7 natural roots give 7 * 77 = 539 names and the 5 accidental roots 5 * 77 * 3 = 1155,
    // together 1694. A clash between two scales' names would lower the count.
    EXPECT_EQ (names.size(), 1694u);
    // Name lookup is case sensitive, unlike the text search tested further down.
    EXPECT_EQ (catalogue.getScaleFromName ("c major scale"), nullptr);
    EXPECT_EQ (catalogue.getScaleFromScaleId (ScaleId(), true), nullptr);
}

TEST (ScalesData, Families)
{
    const auto& catalogue = ScalesData::get();
    // Collects a family's mode numbers in the order the map yields them, so the comparisons below
    // also check that they ascend.
    const auto keysOf = [&catalogue] (const juce::String& family)
    {
        std::vector<int> keys;

        for (const auto& [number, type] : catalogue.getScaleFamilyFromScaleParentScaleName (family))
            keys.push_back (number);

        return keys;
    };

    EXPECT_EQ (keysOf ("major"), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }));
    // Family keys are lower case and are matched exactly, so the capitalised name finds nothing.
    EXPECT_TRUE (keysOf ("Major").empty());
    // Mode numbers may have gaps: this family has no mode 2, so callers can't count up from 1.
    EXPECT_EQ (keysOf ("ryo"), (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ (catalogue.scaleFamilyLists.at ("major blues hexatonic").size(), 6u);
}

// Filtering does not keep plain catalogue order: "Minor scale", which has index 5 in the
// catalogue, moves up to second place, and the types from index 7 on keep their order.
TEST (ScalesData, FilteredScalesOfOneRootPutMinorAfterMajor)
{
    const auto& catalogue = ScalesData::get();

    // The root can be given by its combined name or by its flat spelling, with the same result.
    for (const char* rootName : { "C", "C#/Db", "Db" })
    {
        const auto onRoot = catalogue.getFilteredScales (rootName, "", "");
        ASSERT_EQ (onRoot.size(), 77u) << rootName;

        auto expected = std::vector<juce::String> { "Major scale", "Minor scale", "Dorian mode", "Phrygian mode",
                                                    "Lydian mode", "Mixolydian mode", "Locrian mode" };
        // The first seven names are written out because their order differs from the catalogue;
        // the rest is taken from the catalogue itself.
        for (size_t t = 7; t < 77; ++t)
            expected.push_back (catalogue.getScaleTypes()[t]->name);

        EXPECT_EQ (typeNamesOf (onRoot, 77), expected) << rootName;
    }

    // A note-name search also lists one root, with the same order.
    const auto bySearch = catalogue.getFilteredScales ("", "", "C#");
    ASSERT_EQ (bySearch.size(), 77u);
    EXPECT_EQ (bySearch[1]->getName(), "C#/Db Minor scale");

    EXPECT_EQ (catalogue.getFilteredScales ("D", "Dorian mode", ""),
               (std::vector<std::shared_ptr<Scale>> { scale ("D Dorian mode") }));
    // One "Minor scale" for each of the 12 roots.
    EXPECT_EQ (catalogue.getFilteredScales ("", "Minor scale", "").size(), 12u);
    EXPECT_TRUE (catalogue.getFilteredScales ("H", "", "").empty());
}

TEST (ScalesData, FilteredScalesBySearchText)
{
    const auto& catalogue = ScalesData::get();

    // The search word matches only "Major scale" types, once per root, which makes 12 results.
    const auto happy = catalogue.getFilteredScales ("", "", "happy");
    EXPECT_EQ (happy.size(), 12u);
    for (const auto& each : happy)
        EXPECT_EQ (each->getType()->name, "Major scale");

    // Root letter and type name joined without a blank.
    const auto cMajor = catalogue.getFilteredScales ("", "", "cmajor");
    // Ends the test on an empty result, since reading cMajor[0] would then be undefined.
    ASSERT_FALSE (cMajor.empty());
    EXPECT_EQ (cMajor[0], scale ("C Major scale"));
    for (const auto& each : cMajor)
    {
        EXPECT_EQ (each->getNote(), note ("C")) << each->getName();
        EXPECT_TRUE (each->getType()->name.startsWith ("Major")) << each->getName();
    }

    const auto dbMajor = catalogue.getFilteredScales ("", "", "dbmajor");
    // The root is listed as "C#/Db", yet the flat spelling in the search text is enough to bring
    // this scale to the front.
    EXPECT_EQ (dbMajor[0], scale ("Db Major scale"));
    EXPECT_TRUE (catalogue.getFilteredScales ("", "", "zzz").empty());
}

// Checks the whole order of the result: scales on B first, then higher priority, then names in
// descending order. The descending names let "B Minor scale" stand before "B Major scale" when
// their priorities are equal.
TEST (ScalesData, SearchStartingWithBPutsTheRootBFirst)
{
    const auto& catalogue = ScalesData::get();
    const auto found = catalogue.getFilteredScales ("", "", "b");

    ASSERT_GE (found.size(), 2u);
    EXPECT_EQ (found[0], scale ("B Minor scale"));
    EXPECT_EQ (found[1], scale ("B Major scale"));

    const auto onB = [] (const std::shared_ptr<Scale>& each) { return each->getNote()->getName() == "B"; };
    // Tuples compare from left to right and false sorts before true, so scales on B rank lowest.
    // The priority is negated so that a higher one comes earlier.
    const auto rank = [&onB] (const std::shared_ptr<Scale>& each) { return std::make_tuple (! onB (each), -each->getType()->priority); };

    for (size_t i = 1; i < found.size(); ++i)
    {
        const auto& before = found[i - 1];
        const auto& after = found[i];
        // The name comparison is strict, so two neighbours with equal rank and equal name, such as
        // a scale listed twice in a row, fail as well.
        ASSERT_TRUE (rank (before) < rank (after) || (rank (before) == rank (after) && before->getName() > after->getName()))
            << before->getName() << " / " << after->getName();
    }

    const std::set<std::shared_ptr<Scale>> foundSet (found.begin(), found.end());

    for (const auto& each : catalogue.getScales())
    {
        // Scales on accidental roots and "Major scale" on every root must be among the results.
        // Nothing is claimed here about the remaining scales.
        if (each->getNote()->isAccidental() || each->getType()->name == "Major scale")
        {
            EXPECT_EQ (foundSet.count (each), 1u) << each->getName();
        }
    }
}

// A note is interval + root offset + transposition, wrapped to one octave. With offset 2 and
// transposition 14, interval 4 becomes 20 and so pitch 8, G#/Ab. Negative sums wrap upwards: -8
// becomes 4, E.
TEST (ScalesData, VoicingIntervalsAsNotes)
{
    struct Case { std::vector<int> intervals; int rootOffset; int transposition; const char* distinct; const char* all; };
    const Case cases[] {
        { { 0, 4, 7, 12 }, 0, 0, "C E G", "C E G C" },
        { { -24, -8, -5, 0 }, 0, 0, "C E G", "C E G C" },
        { { 0, 4, 7 }, 0, -3, "A C#/Db E", "A C#/Db E" },
        { { 0, 4, 7 }, 2, 14, "E G#/Ab B", "E G#/Ab B" },
        { { 0, 4, 7 }, 60, 0, "C E G", "C E G" },
        { {}, 0, 0, "", "" },
    };

    for (const auto& c : cases)
    {
        const auto voicing = std::make_shared<Voicing> (c.intervals, "song", c.rootOffset, c.transposition);
        // With false, a note that occurs again in another octave is dropped and the first one
        // keeps its place; with true, each interval yields its note.
        EXPECT_EQ (namesOf (ScalesData::getNotesFromVoicingIntervals (voicing, false)).joinIntoString (" "), c.distinct);
        EXPECT_EQ (namesOf (ScalesData::getNotesFromVoicingIntervals (voicing, true)).joinIntoString (" "), c.all);
    }
}

TEST (ScalesData, VoicingIntervalsFittedInAScale)
{
    // The pairs hold octave and degree. The octave rounds down, so -13 lies in octave -2 with 11
    // semitones left, which is degree 7. Semitones between major steps also get a degree: 6 counts
    // as the fifth.
    const std::pair<int, std::pair<int, int>> pairs[] {
        { 0, { 0, 1 } }, { 14, { 1, 2 } }, { -1, { -1, 7 } }, { 11, { 0, 7 } }, { -12, { -1, 1 } }, { -13, { -2, 7 } }, { 6, { 0, 5 } },
    };

    for (const auto& [value, expected] : pairs)
        EXPECT_EQ (ScalesData::getOctaveDegreePairForVoicingIntervalValue (value), expected) << value;

    // Intervals are turned into degrees and the scale supplies the note for each degree. In A
    // minor, interval 4 is degree 3 and gives C, not C#. Degrees the scale lacks are left out, and
    // intervals 3 and 4 share degree 3, so C major gives E twice.
    struct Case { const char* scaleName; std::vector<int> intervals; const char* distinct; const char* all; };
    const Case cases[] {
        { "C Major scale", { 0, 4, 7, 11 }, "C E G B", "C E G B" },
        { "A Minor scale", { 0, 4, 7 }, "A C E", "A C E" },
        { "C Major Pentatonic scale", { 0, 5, 7, 11 }, "C G", "C G" },     // no IV, no VII
        { "C Major scale", { 0, 3, 4, 12 }, "C E", "C E E C" },
        { "C Major scale", { 5 }, "F", "F" },
    };

    for (const auto& c : cases)
    {
        const auto voicing = std::make_shared<Voicing> (c.intervals, "bright", 0, 0);
        const auto inScale = scale (c.scaleName);
        EXPECT_EQ (namesOf (ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, inScale, false)).joinIntoString (" "), c.distinct);
        EXPECT_EQ (namesOf (ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, inScale, true)).joinIntoString (" "), c.all);
    }
}

TEST (ScalesData, WhiteNotePositions)
{
    // Positions count the white keys from C = 1 to B = 7, and black keys give -1. Note 127 is 10 *
    // 12 + 7, a G, so its position is 5. Note -1 has no position, whereas -12 counts as a C.
    const std::pair<int, int> cases[] { { 60, 1 }, { 71, 7 }, { 61, -1 }, { -12, 1 }, { -1, -1 }, { 0, 1 }, { 65, 4 }, { 127, 5 } };

    for (const auto& [noteNumber, position] : cases)
        EXPECT_EQ (ScalesData::getWhiteNotePositionInOctave (noteNumber), position) << noteNumber;

    // The key tables agree: the white keys are C to B in order, the black keys have no position.
    for (size_t i = 0; i < Plugin::Constants::WHITE_KEYS.size(); ++i)
        EXPECT_EQ (ScalesData::getWhiteNotePositionInOctave (Plugin::Constants::WHITE_KEYS[i]), static_cast<int> (i) + 1);

    for (const auto key : Plugin::Constants::BLACK_KEYS)
        EXPECT_EQ (ScalesData::getWhiteNotePositionInOctave (key), -1) << key;

    // The white and black key tables together must be as long as the table of all keys.
    EXPECT_EQ (Plugin::Constants::WHITE_KEYS.size() + Plugin::Constants::BLACK_KEYS.size(), Plugin::Constants::ALL_KEYS.size());
    EXPECT_EQ (Plugin::Constants::subMenuSeparator, "/");
}

TEST (ScalesData, TransposeMidiNotesBetweenScales)
{
    // Notes move by degree: from C major to A minor, 64 is degree III and becomes C. The root
    // shift is +9, or -3 when folded, so the result is 72 or 60. Folding applies to shifts beyond
    // six semitones, so a shift of exactly six stays. Results come out ascending without repeats,
    // even when the input descends as in { 67, 60 }, and degrees missing from the target are
    // dropped.
    struct Case { std::vector<int> notes; const char* from; const char* to; bool fold; std::vector<int> expected; };
    const Case cases[] {
        { { 60, 64, 67 }, "C Major scale", "A Minor scale", true, { 57, 60, 64 } },
        { { 60, 64, 67 }, "C Major scale", "A Minor scale", false, { 69, 72, 76 } },
        { { 60, 62, 64, 65, 67, 69, 71 }, "C Major scale", "C Major Pentatonic scale", false, { 60, 62, 64, 67, 69 } },
        { { 61 }, "C Major scale", "C Minor scale", false, { 61 } },              // outside the source: kept
        { { 63, 64 }, "C Major scale", "C Minor scale", false, { 63 } },          // both land on Eb
        { { 67, 60 }, "C Major scale", "G Major scale", true, { 55, 62 } },       // up seven folds down
        { { 60 }, "C Major scale", "F#/Gb Major scale", true, { 66 } },            // six stays up
        { { 71 }, "B Major scale", "C Major scale", true, { 72 } },                // down eleven folds up
        { { 3, 15 }, "B Major scale", "C Minor scale", true, { 3, 15 } },          // D# below the root maps like D# above
        { {}, "C Major scale", "A Minor scale", true, {} },
    };

    const auto& catalogue = ScalesData::get();

    for (const auto& c : cases)
        EXPECT_EQ (catalogue.transposeMidiNotes (c.notes, scale (c.from), scale (c.to), c.fold), c.expected)
            << c.from << " -> " << c.to;

    // A missing scale gives an empty list rather than the unchanged notes.
    EXPECT_TRUE (catalogue.transposeMidiNotes ({ 60 }, nullptr, scale ("C Major scale"), true).empty());
}

TEST (ScalesData, ChordCacheIsFilledOnceAcrossThreads)
{
    // A catalogue of its own is needed, because earlier tests may already have asked the shared
    // one for these chords.
    const ScalesData fresh (EmbeddedCatalogues::getScalesJson());
    const auto cMajor = fresh.getScaleFromName ("C Major scale");
    // Sized before the threads start: each thread writes to its own element through a reference,
    // which growing the vector would invalidate.
    std::vector<std::vector<std::shared_ptr<const Chord>>> seen (8);
    std::vector<std::thread> threads;

    for (auto& result : seen)
        threads.emplace_back ([&result, &cMajor] { result = cMajor->getChordsForNote (NotesData::get().getNoteFromName ("G")); });

    // All threads must be joined before the results are read, and before the locals they refer to
    // are destroyed.
    for (auto& thread : threads)
        thread.join();

    // Without this check, eight empty results would be equal and the test would pass without
    // showing anything.
    ASSERT_FALSE (seen[0].empty());
    // The vectors hold shared pointers, so equality means that every thread received the very same
    // chord objects in the same order.
    for (const auto& result : seen)
        EXPECT_EQ (result, seen[0]);
}
} // namespace
} // namespace Tonvia::MusicTheory
