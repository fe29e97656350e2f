/*
 * Runs the queries of ChordSets against the full catalogue plus one user set. The fixture loads
 * both before each test; the tests then compare category lists, sub menus, lookups and display
 * names with the catalogue's own maps, and finally move chords from one scale into another. The
 * sets are shared pointers, so comparing lists checks that the same instances come back, in the
 * same order. Several exact counts and names belong to the catalogue data and have to change along
 * with it.
 */
#include "Data/ChordSets.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace
{
// The shipped catalogue, with one user set so that the "User" queries have something to find.
class ChordSetsQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creates the temporary folder as well as "Default" inside it. The XML file must be in
        // place before initChordSets is given the folder, and its name without the extension
        // becomes the name of the set.
        folder.getFile().getChildFile ("Default").createDirectory();
        folder.getFile().getChildFile ("Default/Mine.xml")
            .replaceWithText (R"(<CHORDSET version="2" uuid="3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c"><CHORD><NOTE MIDI="60"/><NOTE MIDI="64"/></CHORD></CHORDSET>)");
        chordSets.initChordSets (folder.getFile());
    }

    const ChordSetCatalogue& catalogue() const { return chordSets.getCatalogue(); }

    juce::TemporaryFile folder;
    ChordSets chordSets;
};

TEST_F (ChordSetsQueriesTest, EntriesPerCategory)
{
    const auto& c = catalogue();
    const auto mine = chordSets.getUserChordSets ("Default");
    ASSERT_EQ (mine.size(), 1u);

    // An empty sub menu asks for the whole category, flattened from its map. A progression may
    // carry a remark, so "I-IV-I-V (Resolving)" finds the sets of "I-IV-I-V". Community folders
    // are reached through "Artists" by name, but the whole "Artists" category leaves them out.
    // Unknown names, including "genres" in small letters, give an empty list.
    const struct
    {
        juce::Identifier category, subMenu;
        ChordSets::SetList expected;
    } rows[] {
        { "Genres", {}, ChordSets::getAllChordSetsFromMap (c.genreChordSets) },
        { "Genres", "Jazz", c.genreChordSets.at ("Jazz") },
        { "Common Progressions", "I-IV-I-V (Resolving)", chordSets.getCommonProgressionChordSets ("I-IV-I-V") },
        { "Common Progressions", {}, ChordSets::getAllChordSetsFromMap (c.commonProgressionChordSets) },
        { "Uncommon Progressions", "vi-I-bIII-bVII", c.uncommonProgressionChordSets.at ("vi-I-bIII-bVII") },
        { "Artists", "Profile 03", c.artistChordSets.at ("Profile 03") },
        { "Artists", "Community 02", c.communityChordSets.at ("Community 02") },
        { "Artists", {}, ChordSets::getAllChordSetsFromMap (c.artistChordSets) },
        { "Moods", "Chill", c.moodChordSets.at ("Chill") },
        { "User", {}, mine },
        { "User", "Default", mine },
        { "Favourites", "Default", {} },
        { "All Scales", {}, {} },
        { "Elsewhere", {}, {} },
        { "genres", {}, {} },
        { "Genres", "Nowhere", {} },
    };

    for (const auto& row : rows)
        EXPECT_EQ (chordSets.getEntriesForCategory (row.category, row.subMenu), row.expected)
            << row.category.toString() << " / " << row.subMenu.toString();

    // Genres in case-sensitive order of their names, sets within a genre in catalogue order.
    const auto allGenres = chordSets.getEntriesForCategory ("Genres", {});
    EXPECT_EQ (allGenres.size(), 588u);
    EXPECT_EQ (allGenres.front()->subfolder, "Ambient");
    EXPECT_EQ (allGenres.back()->subfolder, "Synthwave");
    // Orders by genre first and by id within a genre. The ids stand for catalogue order because
    // they are given out while the entries are read.
    EXPECT_TRUE (std::is_sorted (allGenres.begin(), allGenres.end(), [] (const auto& a, const auto& b)
                                 { return a->subfolder < b->subfolder || (a->subfolder == b->subfolder && a->id < b->id); }));

    // A set filed under several moods is listed once per mood.
    size_t tagged = 0;

    // Adds up the list lengths without removing duplicates, since the query for all moods is
    // expected to repeat a set in the same way.
    for (const auto& [mood, sets] : c.moodChordSets)
        tagged += sets.size();

    EXPECT_EQ (chordSets.getEntriesForCategory ("Moods", {}).size(), tagged);
    EXPECT_GT (tagged, c.songSetsById.size());
}

TEST_F (ChordSetsQueriesTest, SubMenus)
{
    const auto& c = catalogue();
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Common Progressions"), c.commonProgressionNames);
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Common Progressions").front().toString(), "I-ii-iii-IV-V");
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Genres").size(), 17u);
    // Looks at an entry in the middle of the list, where a change in the sorting would show even
    // if the size stayed the same.
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Genres")[8].toString(), "Gospel");
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Artists").size(), 40u);
    // The artist menu includes the community folders, and sorting puts them ahead of the profiles.
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Artists").front().toString(), "Community 01");
    EXPECT_EQ (chordSets.getSubMenuForCategory ("Moods"), c.moodNames);
    EXPECT_EQ (chordSets.getSubMenuForCategory ("User"), ChordSets::Names ({ "Default" }));
    EXPECT_TRUE (chordSets.getSubMenuForCategory ("Favourites").empty());
    EXPECT_TRUE (chordSets.getSubMenuForCategory ("All Scales").empty());
}

TEST_F (ChordSetsQueriesTest, LookupsAndDisplayNames)
{
    const auto& c = catalogue();
    const auto voicingSet = chordSets.getVoicingSetsById (0);
    const auto exploreSet = c.exploreChordSets.front();
    const auto songSet = c.genreChordSets.at ("Synthwave").front();
    const auto user = chordSets.getUserChordSets ("Default").front();

    EXPECT_EQ (chordSets.getChordSet (songSet->uuid), songSet);
    EXPECT_EQ (chordSets.getChordSet (user->uuid), user);
    // Explore and voicing sets have lookups of their own, so the general lookup by UUID must not
    // find them.
    EXPECT_EQ (chordSets.getChordSet (exploreSet->uuid), nullptr);
    EXPECT_EQ (chordSets.getChordSet (voicingSet->uuid), nullptr);
    EXPECT_EQ (chordSets.getExploreChordSet (exploreSet->uuid), exploreSet);
    EXPECT_EQ (chordSets.getChordSet (juce::Uuid()), nullptr);
    // An id without a voicing set gives null, and the matching scale query gives a default
    // ScaleId, so neither needs a check beforehand.
    EXPECT_EQ (chordSets.getVoicingSetsById (14), nullptr);
    EXPECT_EQ (chordSets.getVoicingSetsScaleIdById (14), MusicTheory::ScaleId());

    // A display name joins category, folder and set name with the given separator; a voicing set
    // has no folder level, hence "Voicings/Voicing 1". Community sets are named under "Community
    // Artists" although the menus list them under "Artists".
    const struct
    {
        ChordSets::SetPtr set;
        juce::String category, name;
    } names[] {
        { voicingSet, "Voicings", "Voicings/Voicing 1" },
        { songSet, "Genres", "Genres/Synthwave/Synthwave Loop 01" },
        { c.uncommonProgressionChordSets.at ("vi-I-bIII-bVII").front(), "Uncommon Progressions",
          "Uncommon Progressions/vi-I-bIII-bVII/Simple" },
        { c.artistChordSets.at ("Profile 01").front(), "Artists", "Artists/Profile 01/" + c.artistChordSets.at ("Profile 01").front()->name },
        { c.communityChordSets.at ("Community 01").front(), "Community Artists", "Community Artists/Community 01/Jam 01" },
        { chordSets.getCommonProgressionChordSets ("I-V-vi-IV").front(), "Common Progressions", "Common Progressions/I-V-vi-IV/Plain 25" },
        { user, "User", "User/Default/Mine" },
    };

    for (const auto& row : names)
    {
        // These functions are static and get nothing but the set, so the category has to follow
        // from the set's own fields.
        EXPECT_EQ (ChordSets::getCategoryFromChordSet (row.set), row.category);
        EXPECT_EQ (ChordSets::getNameFromChordSet (row.set, "/"), row.name);
        EXPECT_EQ (ChordSets::getShortNameFromChordSet (row.set), row.set->name);
    }
}

TEST_F (ChordSetsQueriesTest, ChordsMovedIntoAnotherScale)
{
    const auto& scales = MusicTheory::ScalesData::get();
    const auto cMajor = scales.getScaleFromName ("C Major scale");
    const auto set = chordSets.getVoicingSetsById (0);

    // The diatonic triads of C major, moved degree by degree into D major and into A minor.
    const struct
    {
        const char* scale;
        // Root pitch class, with C as 0, and chord type for each degree. The quality follows the
        // target scale and is not carried over: C-E-G, degrees 1, 3 and 5 of C major, becomes
        // A-C-E in A minor, so the first chord is { 9, "min" } and not a major chord on A.
        std::vector<std::pair<int, juce::String>> expected;
    } rows[] {
        { "D Major scale", { { 2, "maj" }, { 4, "min" }, { 6, "min" }, { 7, "maj" }, { 9, "maj" }, { 11, "min" }, { 1, "dim" } } },
        { "A Minor scale", { { 9, "min" }, { 11, "dim" }, { 0, "maj" }, { 2, "min" }, { 4, "min" }, { 5, "maj" }, { 7, "maj" } } },
    };

    for (const auto& row : rows)
    {
        const auto chords = ChordSets::getChordsFromChordSetInScale (set, cMajor, scales.getScaleFromName (row.scale), 3, false);
        // The loop indexes the expected rows by chord, so a different count has to end the test
        // here.
        ASSERT_EQ (chords.size(), row.expected.size()) << row.scale;

        for (size_t i = 0; i < chords.size(); ++i)
        {
            EXPECT_EQ ((std::pair { chords[i]->getRoot()->getPitch(), chords[i]->getChordType()->name }), row.expected[i])
                << row.scale << " chord " << i;

            // Moved chords sound at once, without waiting for an octave to be set.
            ASSERT_EQ (chords[i]->getMidiNotes().size(), 3u) << row.scale << " chord " << i;
            // The lowest note, reduced to its pitch class, must be the root: the moved triads stay
            // in root position.
            EXPECT_EQ (chords[i]->getMidiNotes().front() % 12, row.expected[i].first) << row.scale << " chord " << i;
        }
    }

    // A missing set gives no chords.
    EXPECT_TRUE (ChordSets::getChordsFromChordSetInScale (nullptr, cMajor, cMajor, 3, true).empty());

    // Without a source scale there are no degrees to map, so the voicings come back unmoved, the
    // same as getChords gives at that octave.
    const auto plain = ChordSets::getChordsFromChordSetInScale (set, nullptr, cMajor, 3, true);
    ASSERT_EQ (plain.size(), set->voicings.size());
    EXPECT_EQ (plain[1]->getMidiNotes(), set->getChords (3)[1]->getMidiNotes());
}
} // namespace
} // namespace Tonvia::Data
