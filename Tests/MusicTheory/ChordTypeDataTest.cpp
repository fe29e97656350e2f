/*
 * Checks how a chord type catalogue is read from JSON and looked up by name, by interval key or by
 * typed text. A small fixture covers faulty and repeated entries, and the shipped catalogue is
 * checked for order, contents and key counts. Each formula becomes semitones, from which come the
 * interval lists and their keys such as 0-4-7. The static helpers for these steps are tested on
 * their own with plain tables.
 */
#include "MusicTheory/ChordTypeData.h"

#include <gtest/gtest.h>

#include <set>

namespace Tonvia::MusicTheory
{
namespace
{
// Entries that must be skipped sit between usable ones, so that the ids show the file positions.
const char* const fixtureJson = R"({
  "maj": { "name": "maj", "formula": ["1", "3", "5"], "optional": [],
           "notation": { "isMinor": false, "superscript": "M", "subscript": "" }, "uuid": "00000000-0000-0000-0000-0000000000c1" },
  "number": 5,
  "no uuid": { "name": "noUuid", "formula": ["1", "5"] },
  "null uuid": { "name": "nullUuid", "formula": ["1", "5"], "uuid": "00000000-0000-0000-0000-000000000000" },
  "nameless": { "formula": ["1", "5"], "uuid": "00000000-0000-0000-0000-0000000000c4" },
  "no formula": { "name": "bare", "uuid": "00000000-0000-0000-0000-0000000000c5" },
  "later": { "name": "later", "formula": ["1", "3", "5"], "optional": 2, "uuid": "00000000-0000-0000-0000-0000000000c6" },
  "min": { "name": "min", "formula": ["1", "b3", "5"], "optional": [],
           "notation": { "isMinor": true, "superscript": "m" }, "uuid": "00000000-0000-0000-0000-0000000000c7" },
  "twin": { "name": "min", "formula": ["1", "b3", "b5"], "uuid": "00000000-0000-0000-0000-0000000000c8" }
})";

// The order matters as much as the names, because the position in this list is compared with the
// id of each type. An entry added to the middle of the catalogue moves all ids after it.
const char* const shippedNames[] = {
    "maj", "min", "dim", "aug", "sus2", "sus4", "sus4 b9 #11", "maj7", "maj7(sus2)", "maj7(sus4)", "maj7(sus4) b9",
    "maj7(sus2) 13", "maj7(sus4) #11", "maj7 b9", "maj7 #9", "maj7 #9 #11", "maj7(b5)", "maj7(b5) b9", "maj7(b5) #9 13",
    "min7", "min7(b5)", "min7 b9", "min7 11", "min7 13", "min7 11 13", "min7 #11", "min11(b9)", "min11(b9) b13",
    "7 b9 #9", "min7 b9 #11", "7 b9 #9 b13", "min7 b9 #11 b13", "min11 b13", "min7(b5) b9", "min11(b5 b9)",
    "7(b5) b9 #9", "min11(b5 b9) b13", "7(b5) b9 #9 b13", "min13(b5 b9)", "min11 maj7 b13", "min7 maj7 #11", "min maj7",
    "min maj9", "min maj7 b9", "min maj7 #11", "min maj7 b9 #11", "min maj7 b9 #11 b13", "min maj9 #11", "min maj11",
    "min maj11(b9)", "min maj13(#11)", "min maj9 #11 b13", "min maj13", "min maj13(b9)", "min maj11 b13",
    "min maj11(b9) b13", "7", "7(sus2)", "7(sus4)", "7(sus2 b5)", "7(sus2 b5) b9", "9(b5) b9", "9(b5) b9 b13",
    "7(sus2) #11", "7(b5)", "7(b5) 11", "7(b5) #11", "9 13", "dim7", "dim7 b9", "dim9", "dim7 b9 #11", "dim13(b9 #11)",
    "dim11", "dim7 b9 #11 b13", "dim13", "6(b5) b9 #9", "dim11(b9)", "dim13(b9)", "6(b5) b9 #9 b13", "dim11(b9) b13",
    "dim #5", "6", "6 #9", "min6", "min6 11", "min6 b9", "min6 b9 b11", "min6 b9 b11 b13", "maj9", "maj9(sus4)",
    "maj9(sus4) #11", "maj13(sus4) #11", "maj9(sus4) b7 #11", "maj add 9", "maj add 13", "maj b9", "6 9", "min9",
    "min add 9 11", "min add 9", "min(no5) add 9", "min b9", "min add 11", "min add 13", "min #11", "min6 9", "9(b5)",
    "min9(b5)", "9(b5) #9", "9(b5) #9 b13", "9", "maj b9 #9", "7 b9", "11(b9) b13", "7 b9 b11 b13", "7 #9", "7 #11",
    "7(b5) b9", "7(b5) #9", "7(#5) b9", "7(#5) #9", "9(#5)", "9 b11", "9(#5) #11", "9(#5) #11 #13", "13(#5)", "13(b5)",
    "13(b5 b9)", "13(b11)", "13(#5 #9)", "13(#5 #11)", "9(sus4)", "7(sus4) b9", "min9 #11", "min9 b11", "min9 b11 b13",
    "min9 #11 b13", "maj9 #11", "maj9 #11 b13", "maj9 b7 #11", "9 #11", "9 #11 b13", "11", "11(b5)", "11(#5)",
    "11(#5 #9)", "11(b5 b9)", "11(b9)", "11(b5) b13", "11(b5 b9) b13", "11(b5 b9) #13", "11 b13", "min11", "min11(b5)",
    "min11(b5) b13", "maj11", "maj add 11", "maj add 9 11", "maj #11", "maj13", "maj13(sus4)", "maj13(#11)",
    "maj13(#9 #11)", "maj11 b13", "min13", "min13(#11)", "min13(#9 #11)", "min13(b5)", "min13(b9)", "13", "13(b9)",
    "13(#9 #11)", "13(b9 #11)", "13(#9)", "13(#11)", "13(sus4)", "7 11", "7 13", "7 11 13", "7 maj7", "5 maj7 #11",
    "7 maj7 #11", "7 maj7 b9 #9", "maj #9", "maj #9 b13", "maj7 11", "maj7 13", "maj7 11 13", "maj7 #11",
    "maj7 #11 b13", "aug #9 #11", "7(#5)", "maj7(#5)", "7(#5) maj7 b9", "aug add 9", "aug add 11", "aug add 9 11",
    "aug add 13", "maj9(#5)", "maj11(#5)", "maj11(#5 #9)", "maj11(b5)", "maj11(b9)", "maj11(b9) b13", "maj11(b5 b9)",
    "maj11(b5 b9) b13", "maj11(#9)", "maj11(#9) b7", "maj11(#9) b13", "maj13(#5)", "maj13(#9)", "maj13(#5 #9)",
    "maj9(#5) #11", "maj9(#5) b7 #11", "maj9(#5) #11 b13", "maj13(#5 #11)", "maj7(#5) #9", "maj7(#5) #9 #11",
    "maj7(#5) #9 #11 #13", "maj13(#5 #9 #11)", "maj7 #9 #11 #13", "dim b9", "dim b9 11", "dim b9 11 b13", "dim add 9",
    "dim #9", "5", "5 #11", "7(no3)", "maj7(no3)", "maj7(no3 b5)", "maj7(no3 #5)", "maj(b5)", "maj(b5) b9",
    "maj(b5) #9", "maj(b5) 11", "maj(no5)", "min(no5)", "min(no5) maj7", "min #11 b13", "maj(no5) 9", "sus2(b5)",
    "6(sus4)", "6(sus2)", "6(sus2) b9", "6 9 b9", "6 9 b9 b13", "6(sus2 b5)", "6(sus2 b5) b9", "6(sus2 b5) b9 11",
    "6(sus2 b5) b9 11 b13", "6(b5) 9 b9", "6(b5) 9 b9 b13", "6(sus2) b5 b9 11",
};

TEST (ChordTypeDataLoader, SkipsMalformedEntriesWhileTheirPositionsStillCount)
{
    const ChordTypeData catalogue (fixtureJson);
    const auto& types = catalogue.getChordTypes();

    // Nine entries are read and five skipped: a bare number and those without a usable uuid, name
    // or formula. The four that stay keep their file positions 0, 6, 7 and 8 as ids.
    ASSERT_EQ (types.size(), 4u);
    EXPECT_EQ (types[0]->id, 0);
    // The fixture writes this uuid with dashes and the test without them. Both forms are read as
    // the same value.
    EXPECT_EQ (types[0]->uuid, juce::Uuid ("000000000000000000000000000000c1"));
    EXPECT_EQ (types[0]->superscript, "M");
    EXPECT_EQ (types[1]->name, "later");
    EXPECT_EQ (types[1]->id, 6);
    // This entry has no notation object, so it falls back to not minor and an empty superscript
    // and is still accepted.
    EXPECT_FALSE (types[1]->isMinor);
    EXPECT_TRUE (types[1]->superscript.isEmpty());
    EXPECT_EQ (types[1]->matchingIntervals.size(), 1u); // "optional" that is no array counts as none
    // The third type in the list has the id 7, so an id must not be used as an index into
    // getChordTypes once entries have been skipped.
    EXPECT_EQ (types[2]->id, 7);
    EXPECT_TRUE (types[2]->isMinor);
    EXPECT_EQ (types[3]->id, 8);

    for (const auto* skipped : { "noUuid", "nullUuid", "bare", "" })
        EXPECT_EQ (catalogue.getChordTypeFromName (skipped), nullptr) << skipped;
}

TEST (ChordTypeDataLoader, TheFirstTypeKeepsARepeatedNameOrIntervalKey)
{
    const ChordTypeData catalogue (fixtureJson);

    // Two entries are called min. The name leads to the first, with id 7, while the second stays
    // in the list and is still found through its own key 0-3-6.
    EXPECT_EQ (catalogue.getChordTypeFromName ("min")->id, 7);
    // Two entries share the formula 1 3 5 and thus the key 0-4-7. The earlier one keeps it.
    EXPECT_EQ (catalogue.lookupChordTypeByInterval ("0-4-7")->name, "maj");
    EXPECT_EQ (catalogue.lookupChordTypeByInterval (std::vector<int> { 0, 3, 6 })->id, 8);
    EXPECT_EQ (catalogue.lookupChordTypeByInterval ("0-3-7")->id, 7);
}

TEST (ChordTypeDataLoader, TextThatIsNoObjectGivesOnlyTheRestType)
{
    // An array is refused even if its element looks like a chord type, because only an object at
    // the top level is read. Broken text must not throw either, and the rest type exists without
    // any input.
    for (const auto* json : { "", "[]", "[{\"name\": \"maj\"}]", "not json", "{" })
    {
        const ChordTypeData catalogue (json);

        EXPECT_TRUE (catalogue.getChordTypes().empty()) << json;
        EXPECT_EQ (catalogue.lookupChordTypeByInterval ("0-4-7"), nullptr) << json;
        EXPECT_EQ (catalogue.getRestChordType()->name, "Rest") << json;
    }
}

TEST (ChordTypeData, TheShippedCatalogueHoldsItsTypesInFileOrder)
{
    const auto& types = ChordTypeData::get().getChordTypes();
    // A difference in size has to stop the test here, since the loop below uses the same index for
    // both lists.
    ASSERT_EQ (types.size(), std::size (shippedNames));

    for (size_t i = 0; i < types.size(); ++i)
    {
        EXPECT_EQ (types[i]->name, shippedNames[i]);
        // In this catalogue no entry is skipped, so id and index agree.
        EXPECT_EQ (types[i]->id, static_cast<int> (i));
        EXPECT_FALSE (types[i]->uuid.isNull()) << shippedNames[i];
    }
}

TEST (ChordTypeData, TellingRowsOfTheShippedCatalogue)
{
    const struct
    {
        const char* name;
        // The spelling is kept as written: dim7 holds bb7, although that equals 9 semitones, the
        // same as 6.
        std::vector<juce::String> formula;
        bool isMinor;
        const char* superscript;
        // Counts the interval lists under which a type can be found. There is more than one where
        // notes may be left out: 0-4-10 lacks the fifth and still finds 7.
        size_t matchingLists;
    } rows[] = {
        { "maj", { "1", "3", "5" }, false, "M", 1 },
        { "min", { "1", "b3", "5" }, true, "m", 1 },
        { "dim", { "1", "b3", "b5" }, true, "o", 1 },
        { "aug", { "1", "3", "#5" }, false, "+", 1 },
        { "sus2", { "1", "2", "5" }, false, "sus2", 1 },
        { "maj7", { "1", "3", "5", "7" }, false, "M7", 2 },
        { "min7", { "1", "b3", "5", "b7" }, true, "m7", 2 },
        { "7", { "1", "3", "5", "b7" }, false, "7", 2 },
        { "dim7", { "1", "b3", "b5", "bb7" }, true, "o7", 1 },
        { "min6", { "1", "b3", "5", "6" }, true, "m6", 2 },
        { "9", { "1", "3", "5", "b7", "9" }, false, "9", 4 },
        { "13", { "1", "3", "5", "b7", "9", "11", "13" }, false, "13", 18 },
        { "maj add 11", { "1", "3", "5", "11" }, false, "M add 11", 4 },
        { "5", { "1", "5" }, false, "5", 1 },
        { "maj(no5)", { "1", "3" }, false, "M(no5)", 1 },
    };

    for (const auto& row : rows)
    {
        const auto type = ChordTypeData::get().getChordTypeFromName (row.name);
        ASSERT_NE (type, nullptr) << row.name;

        EXPECT_EQ (type->formula, row.formula) << row.name;
        EXPECT_EQ (type->isMinor, row.isMinor) << row.name;
        EXPECT_EQ (type->superscript, row.superscript) << row.name;
        EXPECT_EQ (type->matchingIntervals.size(), row.matchingLists) << row.name;
    }
}

TEST (ChordTypeData, IntervalKeysFindTheirTypes)
{
    // The text must match a key exactly, so another order or a trailing dash finds nothing.
    // Intervals above an octave are folded down in the keys: the ninth, 14, appears as 2 in
    // 0-2-4-10.
    const std::pair<const char*, const char*> cases[] = {
        { "0-4-7", "maj" }, { "0-4-10", "7" }, { "0-2-4-10", "9" }, { "0-7", "5" }, { "0-4", "maj(no5)" },
        { "0-7-4", "none" }, { "", "none" }, { "0-4-7-", "none" }, { "0", "none" }, { "4-7", "none" },
    };

    for (const auto& [key, expected] : cases)
    {
        const auto type = ChordTypeData::get().lookupChordTypeByInterval (juce::String (key));
        // A missing type is turned into the word none, so that hits and misses fit in one table.
        EXPECT_EQ (type != nullptr ? type->name : juce::String ("none"), expected) << key;
    }

    EXPECT_EQ (ChordTypeData::get().lookupChordTypeByInterval (std::vector<int> { 0, 4, 7 })->name, "maj");
    // The list is joined as it is and not sorted first, so callers have to pass the intervals in
    // ascending order.
    EXPECT_EQ (ChordTypeData::get().lookupChordTypeByInterval (std::vector<int> { 0, 7, 4 }), nullptr);
    EXPECT_EQ (ChordTypeData::get().lookupChordTypeByInterval (std::vector<int>()), nullptr);
}

TEST (ChordTypeData, EveryKeyOfTheShippedCatalogueFindsTheFirstTypeThatMakesIt)
{
    size_t pairs = 0;
    std::set<juce::String> keys;

    for (const auto& type : ChordTypeData::get().getChordTypes())
    {
        for (const auto& intervals : type->matchingIntervals)
        {
            const auto key = ChordTypeData::getIntervalsString (intervals);
            ++pairs;

            // The insertion succeeds only for the first type that makes a key, and that is the one
            // the lookup must return. Later types with the same key are counted in pairs but not
            // compared.
            if (keys.insert (key).second)
            {
                EXPECT_EQ (ChordTypeData::get().lookupChordTypeByInterval (key), type) << key;
            }
        }
    }

    EXPECT_EQ (pairs, 1166u);
    // 1166 lists make 1136 different keys, so 30 lists repeat a key made earlier. Both numbers
    // change when chord types are added or their optional notes are edited.
    EXPECT_EQ (keys.size(), 1136u);
}

TEST (ChordTypeData, NamesAreCaseSensitiveAndTheRestTypeIsNotListed)
{
    const auto& catalogue = ChordTypeData::get();
    const auto rest = catalogue.getRestChordType();

    EXPECT_EQ (catalogue.getChordTypeFromName ("maj")->id, 0);
    EXPECT_EQ (catalogue.getChordTypeFromName ("Maj"), nullptr);
    // The rest type is reached only through its own getter. Leaving it out of the names keeps it
    // from being found as an ordinary chord type.
    EXPECT_EQ (catalogue.getChordTypeFromName ("Rest"), nullptr);
    EXPECT_EQ (catalogue.restChordTypeName, "Rest");
    EXPECT_EQ (rest->name, "Rest");
    // This id is no position in the file, unlike the ids of the listed types.
    EXPECT_EQ (rest->id, 999);
    EXPECT_EQ (rest->superscript, "*");
    EXPECT_TRUE (rest->formula.empty());
    EXPECT_TRUE (rest->intervals.empty());
}

TEST (ChordTypeData, FormulaTables)
{
    // An unknown item gives 0, the same value as the root item 1, so a caller cannot tell the two
    // apart by the result.
    const std::pair<const char*, int> itemValues[] = { { "1", 0 },   { "b3", 3 },  { "bb7", 9 }, { "#13", 22 }, { "9", 14 },
                                                       { "#11", 18 }, { "b13", 20 }, { "x", 0 },   { "", 0 } };

    for (const auto& [item, semitones] : itemValues)
        EXPECT_EQ (ChordTypeData::getIntervalValueFromFormulaItem (item), semitones) << item;

    // The way back is not a full inverse: #13 gives 22 semitones, but 22 has no item. Where
    // several items share a value one is chosen, so 9 becomes 6 and not bb7.
    const std::pair<int, const char*> intervalItems[] = { { 0, "1" }, { 9, "6" }, { 13, "b9" }, { 21, "13" }, { 1, "" },
                                                          { 12, "" }, { 16, "" }, { 19, "" },   { 22, "" },   { -1, "" } };

    for (const auto& [semitones, item] : intervalItems)
        EXPECT_EQ (ChordTypeData::getFormulaFromInterval (semitones), item) << semitones;

    // An unknown item keeps its place as a 0 and is not left out, so the result is as long as the
    // formula.
    EXPECT_EQ (ChordTypeData::getIntervalsFromFormula ({ "1", "b3", "x", "13" }), (std::vector<int> { 0, 3, 0, 21 }));
    EXPECT_EQ (ChordTypeData::formulaToInterval.size(), 30u);
    EXPECT_EQ (ChordTypeData::intervalToFormula.size(), 18u);
    EXPECT_EQ (ChordTypeData::intervalNames.size(), 13u);
}

TEST (ChordTypeData, IntervalKeyText)
{
    EXPECT_EQ (ChordTypeData::getIntervalsString ({}), "");
    EXPECT_EQ (ChordTypeData::getIntervalsString ({ 0, 4, 7 }), "0-4-7");
    EXPECT_EQ (ChordTypeData::getIntervalsString ({ -1, 12 }), "-1-12");
    // The keys are compared as text and the numbers beside them are ignored. 0-10 comes before 0-4
    // because the character 1 sorts before 4.
    EXPECT_TRUE (ChordTypeData::sortIntervalsString ({ 5, "0-10" }, { 1, "0-4" }));
    // Equal keys must give false in both directions, as std::sort requires of a comparison. The
    // smaller number does not break the tie.
    EXPECT_FALSE (ChordTypeData::sortIntervalsString ({ 1, "0-4" }, { 5, "0-4" }));
}

TEST (ChordTypeData, IntervalChordTypeNamesFoldOntoOneOctave)
{
    // Values above an octave are reduced by 12: 13 becomes 1, and 31 becomes 7, a fifth. Multiples
    // of 12 are the exception, since 12 and 24 are called octave and only 0 is unison.
    const std::pair<int, const char*> cases[] = { { 0, "unison" }, { 6, "tritone" }, { 12, "octave" }, { 13, "min second" },
                                                  { 18, "tritone" }, { 24, "octave" }, { 31, "fifth" } };

    for (const auto& [semitones, name] : cases)
        EXPECT_EQ (ChordTypeData::getIntervalChordTypeName (semitones), name) << semitones;
}

TEST (ChordTypeData, IntervalsFromOldChordSetXml)
{
    const auto intervals = juce::parseXML (R"(<INTERVALS note0="0" note1="4" note2="7"/>)");
    const auto gap = juce::parseXML (R"(<INTERVALS note0="0" note2="7"/>)");
    const auto other = juce::parseXML (R"(<CHORD note0="0" note1="4"/>)");

    EXPECT_EQ (ChordTypeData::getIntervalsFromXML (intervals.get()), (std::vector<int> { 0, 4, 7 }));
    // The number of attributes sets how many notes are read, starting from note0. Two attributes
    // mean note0 and note1; the missing note1 reads as 0 and note2 is not reached.
    EXPECT_EQ (ChordTypeData::getIntervalsFromXML (gap.get()), (std::vector<int> { 0, 0 }));
    EXPECT_TRUE (ChordTypeData::getIntervalsFromXML (other.get()).empty());
    EXPECT_TRUE (ChordTypeData::getIntervalsFromXML (nullptr).empty());
}

TEST (ChordTypeData, TonicOfATypedName)
{
    // Only the beginning of the text is looked at, in either case, and an accidental is taken
    // along with its letter. That is why aug gives A here, although it is also a type name.
    const std::pair<const char*, const char*> cases[] = { { "Dbmaj7", "Db" }, { "c#m", "C#" }, { "Hm", "" }, { "E", "E" },
                                                          { "bbm", "Bb" },    { "", "" },       { "aug", "A" } };

    for (const auto& [name, tonic] : cases)
        EXPECT_EQ (ChordTypeData::get().getStartingTonicName (name), tonic) << name;
}

TEST (ChordTypeData, TonicAndCandidateTypeNamesOfATypedName)
{
    const struct
    {
        const char* query;
        const char* tonic;
        size_t count;
        // Holds just the first few names, enough to show that they come in catalogue order. The
        // full number is checked through count.
        std::vector<juce::String> leadingNames;
    } cases[] = {
        { "C maj7", "C", 26, { "maj", "maj7", "maj7(sus2)" } },
        { "dim7", "", 5, { "dim", "dim7", "dim7 b9", "dim7 b9 #11", "dim7 b9 #11 b13" } },
        { "C#m7", "C#", 0, {} },
        { "E", "E", 0, {} },
        { "Am", "A", 138, { "maj", "min", "maj7" } },
        { "", "", 0, {} },
        { "aug", "", 6, { "aug", "aug #9 #11" } },
    };

    for (const auto& each : cases)
    {
        // Text that matches a type name as a whole has no tonic, so aug gives an empty tonic here,
        // unlike in getStartingTonicName. With Am the A is split off and the remaining m matches
        // 138 names, maj among them.
        const auto [tonic, names] = ChordTypeData::get().getStartingTonicAndPossiblesTypeNames (each.query);

        EXPECT_EQ (tonic, each.tonic) << each.query;
        // This must stop the test on a wrong size, because the range built below would otherwise
        // run past the end of a shorter list.
        ASSERT_EQ (names.size(), each.count) << each.query;
        EXPECT_EQ (std::vector<juce::String> (names.begin(), names.begin() + static_cast<long> (each.leadingNames.size())), each.leadingNames)
            << each.query;
    }
}
} // namespace
} // namespace Tonvia::MusicTheory
