/*
 * Checks how chord charts turn stored shapes into playable positions for a key and a chord type.
 * The first three tests load small JSON charts, so the result of moving, ordering or rejecting a
 * shape can be worked out by hand; the last two load nothing and walk the charts that a new
 * instance already holds. Keys and chord types are passed as UUIDs, which the helpers look up in
 * the music theory data by pitch and name.
 */
#include "Data/ChordsUIData.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"

#include <gtest/gtest.h>

#include <set>

namespace Tonvia::Data
{
namespace
{
juce::Uuid keyUuid (int pitch)
{
    return MusicTheory::NotesData::get().getNoteFromPitch (pitch)->getUuid();
}

juce::Uuid typeUuid (const char* name)
{
    return MusicTheory::ChordTypeData::get().getChordTypeFromName (name)->uuid;
}

const juce::String openE = R"({"frets": [0, 2, 2, 1, 0, 0], "fingers": [1, 3, 4, 2, 1, 1], "openFingers": [-1, 2, 3, 1, -1, -1],
    "barres": [0, 0, 0, 0, 0, 0], "tonicString": 1, "transposable": true, "position_uuid": "6fe48286cc995a828da0366643508016"})";
const juce::String openG = R"({"frets": [3, 2, 0, 0, 0, 3], "fingers": [2, 1, -1, -1, -1, 4], "openFingers": [2, 1, -1, -1, -1, 4],
    "barres": [-1, -1, 0, 0, 0, -1], "tonicString": 1, "transposable": false, "position_uuid": "43964506-3746-56bc-8827-1dca53048483"})";

std::string chart (const juce::String& typeName, const juce::StringArray& shapes)
{
    return ("[{\"suffix_uuid\": \"" + typeUuid (typeName.toRawUTF8()).toDashedString() + "\", \"positions\": [" + shapes.joinIntoString (",")
            + "]}]")
        .toStdString();
}
} // namespace

TEST (ChordsUIData, TheOpenEShapeMovesToEveryKey)
{
    ChordsUIData charts;
    charts.loadChordPositionsJson (chart ("maj", { openE, openG }));

    struct Case
    {
        int key;
        std::vector<int> frets;
        int baseFret;
    };
    // The tonic string is the low E, pitch class 4, so C needs a shift of (0 - 4) mod 12 = 8 and
    // the frets 0 2 2 1 0 0 become 8 10 10 9 8 8. The base fret is one below the lowest fret, here
    // 7, but not less than 1, as E and F show.
    for (const auto& c : { Case { 0, { 8, 10, 10, 9, 8, 8 }, 7 }, Case { 4, { 0, 2, 2, 1, 0, 0 }, 1 }, Case { 5, { 1, 3, 3, 2, 1, 1 }, 1 } })
    {
        const auto list = charts.getPositions (keyUuid (c.key), typeUuid ("maj"));
        const auto moved = std::find_if (list.begin(), list.end(), [] (const auto& p) { return p->transposable; });
        ASSERT_NE (moved, list.end()) << c.key;
        EXPECT_EQ ((*moved)->frets, c.frets) << c.key;
        EXPECT_EQ ((*moved)->baseFret, c.baseFret) << c.key;
        EXPECT_EQ ((*moved)->fingers, (std::vector<int> { 1, 3, 4, 2, 1, 1 }));
        if (c.key == 0)
        {
            EXPECT_EQ ((*moved)->barres, std::vector<int> (6, 8));
        }
    }

    // The fixed open G is only in G; moved to D or D#, the E shape reaches fret 12 or 13 and is dropped.
    EXPECT_EQ (charts.getPositions (keyUuid (7), typeUuid ("maj")).size(), 2u);
    // C sharp shifts the shape by 9, so its highest fret is 11 and it is still kept.
    EXPECT_EQ (charts.getPositions (keyUuid (1), typeUuid ("maj")).size(), 1u);
    EXPECT_EQ (charts.getPositions (keyUuid (2), typeUuid ("maj")).size(), 0u);
    EXPECT_EQ (charts.getPositions (keyUuid (3), typeUuid ("maj")).size(), 0u);
    // juce::Uuid() makes a new random ID, so it matches no key. That and a chord type without a
    // chart both give an empty list.
    EXPECT_TRUE (charts.getPositions (juce::Uuid(), typeUuid ("maj")).empty());
    EXPECT_TRUE (charts.getPositions (keyUuid (4), typeUuid ("min")).empty());
}

TEST (ChordsUIData, ListsComeInBaseFretThenTonicStringOrder)
{
    // An A shape (tonic string 2) and the E shape: in A the open A shape comes before the E shape at the fifth fret.
    const juce::String openA = R"({"frets": [-1, 0, 2, 2, 2, 0], "fingers": [-1, 1, 2, 3, 4, 1], "openFingers": [-1, -1, 1, 2, 3, -1],
        "barres": [-1, 0, 0, 0, 0, 0], "tonicString": 2, "transposable": true, "position_uuid": "1a2b3c4d5e6f40718293a4b5c6d7e8f9"})";
    ChordsUIData charts;
    charts.loadChordPositionsJson (chart ("maj", { openA, openE }));

    for (int key = 0; key < 12; ++key)
    {
        const auto list = charts.getPositions (keyUuid (key), typeUuid ("maj"));
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_TRUE (list[i - 1]->baseFret < list[i]->baseFret
                         || (list[i - 1]->baseFret == list[i]->baseFret && list[i - 1]->tonicString <= list[i]->tonicString));
    }
    // In A the A shape stays open, while the E shape shifts by 5 to a lowest fret of 5 and a base
    // fret of 4, so the A shape comes first.
    const auto inA = charts.getPositions (keyUuid (9), typeUuid ("maj"));
    ASSERT_EQ (inA.size(), 2u);
    EXPECT_EQ (inA[0]->tonicString, 2);
    EXPECT_EQ (inA[1]->baseFret, 4);
}

TEST (ChordsUIData, BadShapesAndEntriesAreSkipped)
{
    // Each entry but the last is the valid E shape with one edit, so an empty result can be traced
    // to that edit. The text to replace has to match openE exactly, or the shape stays valid and
    // loads.
    const juce::StringArray bad {
        openE.replace ("\"tonicString\": 1", "\"tonicString\": 7"),              // no such string
        openE.replace ("\"tonicString\": 1", "\"tonicString\": 0"),
        openE.replace ("[0, 2, 2, 1, 0, 0]", "[0]"),                             // list too short
        openE.replace ("\"frets\": [0, 2, 2, 1, 0, 0]", "\"frets\": [-1, 2, 2, 1, 0, 0]"), // muted tonic
        openE.replace ("\"transposable\": true", "\"transposable\": 1"),
        openE.replace ("\"position_uuid\": \"6fe48286cc995a828da0366643508016\"", "\"position_uuid\": 5"),
        openE.replace ("[1, 3, 4, 2, 1, 1]", "[1, 3, 4, 2, 1, 5]"),              // no fifth finger
        openE.replace ("[0, 2, 2, 1, 0, 0]", "[0, 2, 2, 1, 0, \"x\"]"),
        "42",
    };

    for (const auto& shape : bad)
    {
        ChordsUIData charts;
        charts.loadChordPositionsJson (chart ("maj", { shape }));
        EXPECT_TRUE (charts.getPositions (keyUuid (4), typeUuid ("maj")).empty()) << shape;
    }

    ChordsUIData charts;
    charts.loadChordPositionsJson (R"([{"suffix_uuid": "not a uuid", "positions": []}, {"positions": []}, 3, {"suffix_uuid": 7}])");
    EXPECT_TRUE (charts.getPositions (keyUuid (4), typeUuid ("maj")).empty());

    // A second entry for a chord type adds nothing.
    auto twoEntries = chart ("maj", { openE });
    // The closing bracket of the first array becomes a comma, and the second array is appended
    // from index 1, without its opening bracket, which leaves one valid array of two entries.
    twoEntries.back() = ',';
    twoEntries.append (chart ("maj", { openG }), 1);
    charts.loadChordPositionsJson (twoEntries);
    // In G the E shape fits at a shift of 3. The open G shape would make it two if the second
    // entry counted.
    EXPECT_EQ (charts.getPositions (keyUuid (7), typeUuid ("maj")).size(), 1u);
}

TEST (ChordsUIData, ShippedChartsValidateAndSoundTheirChords)
{
    ChordsUIData charts;
    const auto& instrument = *charts.getInstrument();
    EXPECT_EQ (instrument.tuning, juce::StringArray ({ "E2", "A2", "D3", "G3", "B3", "E4" }));
    // MIDI note numbers of the tuning above; a string's number plus its fret, modulo 12, is the
    // pitch class it sounds.
    const std::array<int, 6> openStrings { 40, 45, 50, 55, 59, 64 };

    int typesWithCharts = 0;
    for (const auto& type : MusicTheory::ChordTypeData::get().getChordTypes())
    {
        if (charts.getPositions (keyUuid (0), type->uuid).empty())
            continue;
        ++typesWithCharts;

        for (int key = 0; key < 12; ++key)
        {
            for (const auto& shape : charts.getPositions (keyUuid (key), type->uuid))
            {
                EXPECT_TRUE (shape->validate (instrument));
                const auto tonic = static_cast<size_t> (shape->tonicString - 1);
                EXPECT_EQ ((openStrings[tonic] + shape->frets[tonic]) % 12, key);
            }
        }
    }
    // Pins the number of charted types, so that charts failing to load can't pass by leaving the
    // loops with nothing to check.
    EXPECT_EQ (typesWithCharts, 63);

    // Shared, not loaded again: a second instance gives the very same shapes.
    ChordsUIData second;
    EXPECT_EQ (second.getPositions (keyUuid (0), typeUuid ("maj")).front(), charts.getPositions (keyUuid (0), typeUuid ("maj")).front());
}

TEST (ChordsUIData, EveryChartedChordTypeHasShapesInEveryKeyThatSoundItsNotes)
{
    ChordsUIData charts;
    const std::array<int, 6> openStrings { 40, 45, 50, 55, 59, 64 };
    const auto& notes = MusicTheory::NotesData::get();

    int chartedTypes = 0;
    for (const auto& type : MusicTheory::ChordTypeData::get().getChordTypes())
    {
        // A type counts as charted when a single key has a shape, so a gap in another key shows up
        // as a failure below instead of the type being skipped.
        const auto charted = [&] (int key) { return ! charts.getPositions (keyUuid (key), type->uuid).empty(); };
        const std::array keys { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
        if (std::none_of (keys.begin(), keys.end(), charted))
            continue;
        ++chartedTypes;

        for (const auto key : keys)
        {
            const auto root = notes.getNoteFromPitch (key);
            // The chord lookup takes the part of the note name before the first slash, or the
            // whole name when there is none.
            const auto chord = MusicTheory::ChordsData::get().getChordFromName (root->getName().upToFirstOccurrenceOf ("/", false, false), type->name);
            ASSERT_NE (chord, nullptr) << root->getName() << " " << type->name;
            std::set<int> wanted;
            for (const auto& note : chord->getNotes())
                wanted.insert (note->getPitch());

            const auto shapes = charts.getPositions (root->getUuid(), type->uuid);
            EXPECT_FALSE (shapes.empty()) << root->getName() << " " << type->name << " has no shape of its own";
            for (const auto& shape : shapes)
            {
                // Muted strings are negative and add nothing. For E major, 0 2 2 1 0 0 sounds 40
                // 47 52 56 59 64, which reduces to the set 4, 8, 11. Comparing sets ignores
                // doubled notes but catches a missing or a foreign one.
                std::set<int> sounded;
                for (size_t string = 0; string < openStrings.size(); ++string)
                    if (shape->frets[string] >= 0)
                        sounded.insert ((openStrings[string] + shape->frets[string]) % 12);
                EXPECT_EQ (sounded, wanted) << root->getName() << " " << type->name;
            }
        }
    }
    EXPECT_EQ (chartedTypes, 63);
}
} // namespace Tonvia::Data
