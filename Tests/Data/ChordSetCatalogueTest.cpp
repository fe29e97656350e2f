/*
 * Builds chord set catalogues from small JSON texts and checks how entries are filed, named,
 * numbered and tagged. The entry and tagRow helpers write the JSON, a table pairs each input with
 * a function holding its expectations, and one test runs every row through the ChordSetCatalogue
 * constructor. The last two tests go through ChordSets instead, to cover the separate explore
 * lists and clearing. Ids follow catalogue order, so the order of entries within a fixture
 * matters.
 */
#include "Data/ChordSets.h"

#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

#include <functional>

namespace Tonvia::Data
{
namespace
{
// Turns the identifiers into plain strings, so that one EXPECT_EQ compares content and order
// together.
std::vector<juce::String> namesOf (const ChordSetCatalogue::Names& names)
{
    std::vector<juce::String> texts;

    for (const auto& name : names)
        texts.push_back (name.toString());

    return texts;
}

// Reads the name of each set in list order. The pointers are dereferenced unchecked, so the list
// must not hold null.
std::vector<juce::String> namesOf (const ChordSetCatalogue::SetList& sets)
{
    std::vector<juce::String> texts;

    for (const auto& set : sets)
        texts.push_back (set->name);

    return texts;
}

// One catalogue entry; voicings are given as JSON, so that broken ones can be written too.
std::string entry (const std::string& name, const std::string& type, const std::string& subfolder,
                   const std::string& voicings = R"([{"intervals": [0, 4, 7]}, {"intervals": [5, 9, 12]}])",
                   const std::string& uuid = "")
{
    // The arguments are pasted in without escaping, so a quote or backslash in a name would break
    // the JSON. The "uuid" key is left out when none is given, and the category is fixed at "c",
    // which lets a test tell it from the section name.
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "category": "c", "source": "s", "subfolder": ")" + subfolder
         + R"(", "voicings": )" + voicings + (uuid.empty() ? std::string() : R"(, "uuid": ")" + uuid + "\"") + "}";
}

// The moods are one string with commas, not a JSON array; splitting it is part of what is tested.
std::string tagRow (const std::string& type, const std::string& name, const std::string& moods)
{
    return R"({"Type": ")" + type + R"(", "Name": ")" + name + R"(", "Feel/Mood": ")" + moods + R"(", "Genre": null})";
}

// The expectations are a function because each case looks at other members of the catalogue. An
// ASSERT inside one ends only that function, and the remaining cases still run.
struct CatalogueCase
{
    const char* description;
    std::string chordSetsJson;
    std::string taggingJson;
    std::function<void (const ChordSetCatalogue&)> check;
};

const CatalogueCase catalogueCases[] {
    { "an uncommon name loses its progression; one without a blank becomes empty",
      R"({"Uncommon": [)" + entry ("vi-I-bIII-bVII Simple", "", "vi-I-bIII-bVII") + "," + entry ("Lonely", "", "vi-I-bIII-bVII") + "]}",
      "[]",
      [] (const ChordSetCatalogue& c)
      {
          // The progression comes from the subfolder and is listed once for both entries. In the
          // names, everything up to the first blank goes: "vi-I-bIII-bVII Simple" becomes
          // "Simple", and "Lonely", having no blank, becomes empty.
          EXPECT_EQ (namesOf (c.uncommonProgressionNames), std::vector<juce::String> ({ "vi-I-bIII-bVII" }));
          EXPECT_EQ (namesOf (c.uncommonProgressionChordSets.at ("vi-I-bIII-bVII")), std::vector<juce::String> ({ "Simple", "" }));
      } },
    { "a one-note voicing is dropped, and a set left without voicings takes no id",
      R"({"Song Sets": [)" + entry ("A", "song", "Pop", R"([{"intervals": [0]}, {"intervals": [0, 7]}])") + ","
          + entry ("Empty", "song", "Pop", R"([{"intervals": [3]}, {"intervals": []}])") + "," + entry ("B", "song", "Pop") + "]}",
      "[]",
      [] (const ChordSetCatalogue& c)
      {
          // "A" loses [0] and keeps [0, 7]. "Empty" has only a one-note and a no-note voicing, so
          // it disappears before ids are given out and "B" gets 1, not 2.
          ASSERT_EQ (c.songSetsById.size(), 2u);
          EXPECT_EQ (c.songSetsById.at (0)->voicings.size(), 1u);
          EXPECT_EQ (c.songSetsById.at (1)->name, "B");
      } },
    { "a common-progressions song set is filed under its progression and keeps its song-set id",
      R"({"Song Sets": [)" + entry ("Coloured 1 (I-IV-I-V)", "song", "Common Progressions") + "," + entry ("Verse", "song", "Pop") + "]}",
      "[]",
      [] (const ChordSetCatalogue& c)
      {
          // "Coloured 1 (I-IV-I-V)" is split at the bracket: the inner text becomes the key and
          // the rest the name. The set still uses up song id 0, but songSetsById has no entry for
          // it, so "Verse" is found at 1.
          const auto& sets = c.commonProgressionChordSets.at ("I-IV-I-V");
          ASSERT_EQ (sets.size(), 1u);
          EXPECT_EQ (sets[0]->name, "Coloured 1");
          EXPECT_EQ (sets[0]->category, "Common Progressions");
          EXPECT_EQ (sets[0]->id, 0);
          EXPECT_EQ (c.songSetsById.size(), 1u);
          EXPECT_EQ (c.songSetsById.at (1)->name, "Verse");
          EXPECT_EQ (namesOf (c.genreNames), std::vector<juce::String> ({ "Pop" }));
          EXPECT_EQ (c.factoryChordSets.front(), sets[0]);
      } },
    { "a tagged common-progressions set is listed under its mood as filed",
      R"({"Song Sets": [)" + entry ("Plain 1 (I-V-vi-IV)", "song", "Common Progressions") + "]}",
      "[" + tagRow ("Song Sets", "plain 1 (i-v-vi-iv)", "Hopeful") + "]",
      [] (const ChordSetCatalogue& c)
      {
          // The tag row matches the full original name, progression included, without regard to
          // case. The mood list must hold the very instance that is filed under the progression,
          // hence the comparison of pointers.
          ASSERT_EQ (c.moodChordSets.at ("Hopeful").size(), 1u);
          EXPECT_EQ (c.moodChordSets.at ("Hopeful").front(), c.commonProgressionChordSets.at ("I-V-vi-IV").front());
      } },
    { "voicing sets and song sets both count from 0",
      R"({"Voicings": [)" + entry ("Voicing 1", "voicing", "") + R"(], "Song Sets": [)" + entry ("First", "song", "Pop") + "]}",
      "[]",
      [] (const ChordSetCatalogue& c)
      {
          EXPECT_EQ (c.voicingSetsById.at (0)->name, "Voicing 1");
          EXPECT_EQ (c.songSetsById.at (0)->name, "First");
          // Only the song set is counted here; voicing sets stay out of the factory list.
          EXPECT_EQ (c.factoryChordSets.size(), 1u);
      } },
    { "an irregular mood list gives eight moods",
      R"({"Song Sets": [)" + entry ("Night Drive", "song", "Synthwave") + "]}",
      "[" + tagRow ("Song Sets", "night drive", "Chill, Smooth,Playful,, Driving, Animated, Happy, Lighthearted, Fun, Funky,") + "]",
      [] (const ChordSetCatalogue& c)
      {
          // The missing blank still separates Smooth from Playful and the final comma adds
          // nothing. Driving, the word after the doubled comma, is not taken up, which leaves
          // eight of the nine words.
          EXPECT_EQ (namesOf (c.moodNames), std::vector<juce::String> ({ "Animated", "Chill", "Fun", "Funky", "Happy", "Lighthearted",
                                                                          "Playful", "Smooth" }));
          EXPECT_EQ (c.moodChordSets.at ("Fun").front()->name, "Night Drive");
      } },
    { "moods keep case-sensitive order; short words and other types are ignored",
      R"({"Song Sets": [)" + entry ("One", "song", "Pop") + "," + entry ("Two", "song", "Pop") + "]}",
      "[" + tagRow ("Song Set", "One", "Uplifting, Sad, ok") + "," + tagRow ("Song Sets", "Two", "calm, Sad, Zen") + ","
          + tagRow ("Artist Sets", "One", "Angry") + "]",
      [] (const ChordSetCatalogue& c)
      {
          // Both "Song Set" and "Song Sets" tag song sets, while the "Artist Sets" row adds no
          // Angry although its name matches. "ok" is too short at two letters and "Zen" is kept at
          // three; "calm" comes last because capitals sort before small letters.
          EXPECT_EQ (namesOf (c.moodNames), std::vector<juce::String> ({ "Sad", "Uplifting", "Zen", "calm" }));
          EXPECT_EQ (namesOf (c.moodChordSets.at ("Sad")), std::vector<juce::String> ({ "One", "Two" }));
      } },
    { "a \"Community Sets\" row does not tag a community set; community folders join the artists",
      R"({"Artist Sets": [)" + entry ("Hook", "artist", "profile 02") + "," + entry ("Riff", "artist", "Profile 01") + R"(], "Community": [)"
          + entry ("Jam", "community", "Community 01") + "]}",
      "[" + tagRow ("Community Sets", "Jam", "Friendly") + "]",
      [] (const ChordSetCatalogue& c)
      {
          // Community folders share the list of artist names and the run of artist ids, so Jam
          // gets 2 after Hook and Riff, but their sets are not in artistChordSets.
          EXPECT_TRUE (c.moodNames.empty());
          EXPECT_EQ (namesOf (c.artistNames), std::vector<juce::String> ({ "Community 01", "Profile 01", "profile 02" }));
          EXPECT_EQ (c.artistChordSets.count ("Community 01"), 0u);
          EXPECT_EQ (c.artistSetsById.size(), 3u);
          EXPECT_EQ (c.artistSetsById.at (2)->category, "Community");
      } },
    { "equal UUIDs reach the lists, the maps keep the first",
      R"({"Song Sets": [)" + entry ("First", "song", "Pop", R"([{"intervals": [0, 4]}])", "6a08de79-aa6c-457d-ba55-066d66442555") + ","
          + entry ("Second", "song", "Pop", R"([{"intervals": [0, 4]}])", "6a08de79aa6c457dba55066d66442555") + "]}",
      "[]",
      [] (const ChordSetCatalogue& c)
      {
          // The two texts are the same UUID with and without dashes. Both sets are listed, while a
          // lookup by UUID gives the earlier one and its id 0.
          EXPECT_EQ (c.factoryChordSets.size(), 2u);
          EXPECT_EQ (c.factoryChordSetsByUuid.size(), 1u);
          EXPECT_EQ (c.factoryChordSetsByUuid.begin()->second->name, "First");
          EXPECT_EQ (c.songSetIdsByUuid.begin()->second, 0);
      } },
    { "values of the wrong kind are skipped",
      R"({"Song Sets": {"a": 1}, "Uncommon": [3, "x", {"name": "p v", "voicings": {"intervals": [0, 4]}},
          {"name": "p w", "subfolder": "p", "voicings": [{"intervals": "0, 4"}, [0, 4], {"intervals": [0, "4", 7]}]}]})",
      R"({"Name": "w"})",
      [] (const ChordSetCatalogue& c)
      {
          // Each value fails in its own way: an object where a list belongs, list items that are
          // no objects, and intervals that are no list of numbers. In the last voicing, skipping
          // only the "4" would leave 0 and 7, enough notes for a voicing to be kept.
          EXPECT_TRUE (c.factoryChordSets.empty());
          EXPECT_TRUE (c.moodNames.empty());
      } },
    { "text that does not parse adds nothing", R"({"Song Sets": [)", "[", [] (const ChordSetCatalogue& c)
      { EXPECT_TRUE (c.factoryChordSets.empty()); } },
};

TEST (ChordSetCatalogue, CataloguesOfSmallFixtures)
{
    for (const auto& testCase : catalogueCases)
    {
        SCOPED_TRACE (testCase.description);
        // The explore text is an empty object for every case, so nothing checked here can come
        // from it.
        const ChordSetCatalogue catalogue (testCase.chordSetsJson, "{}", testCase.taggingJson);
        testCase.check (catalogue);
    }
}

TEST (ChordSetCatalogue, ExploreSetsAreOnlyInTheExploreLists)
{
    const std::string explore = R"({"Explore": [)" + entry ("Pop Bright", "bright", "Pop", R"([{"intervals": [0, 4, 7]}])",
                                                            "6a08de79-aa6c-457d-ba55-066d66442555") + "]}";
    ChordSets chordSets;
    chordSets.initChordSetsFromJSON ("{}", explore, "[]");
    const auto& catalogue = chordSets.getCatalogue();

    ASSERT_EQ (catalogue.exploreChordSets.size(), 1u);
    const auto& set = catalogue.exploreChordSets.front();
    // The section name becomes the category and the entry's own "c" moves to entryCategory, while
    // its type ends up as the kind of the voicings.
    EXPECT_EQ (set->category, "Explore");
    EXPECT_EQ (set->entryCategory, "c");
    EXPECT_EQ (set->voicings.front()->kind, "bright");
    EXPECT_EQ (chordSets.getExploreChordSet (set->uuid), set);
    EXPECT_EQ (chordSets.getChordSet (set->uuid), nullptr);
    EXPECT_TRUE (catalogue.factoryChordSets.empty());
}

TEST (ChordSetCatalogue, ClearingEmptiesEverything)
{
    ChordSets chordSets;
    chordSets.initChordSetsFromJSON();
    // Without this check, the expectations below would also hold if nothing had been loaded in the
    // first place.
    ASSERT_FALSE (chordSets.getCatalogue().moodNames.empty());

    chordSets.clearChordSets();
    const auto& catalogue = chordSets.getCatalogue();
    EXPECT_TRUE (catalogue.factoryChordSets.empty());
    EXPECT_TRUE (catalogue.moodNames.empty());
    EXPECT_TRUE (catalogue.exploreChordSets.empty());
    EXPECT_TRUE (catalogue.voicingSetsById.empty());
    EXPECT_TRUE (chordSets.getSubMenuForCategory ("Genres").empty());
}
} // namespace
} // namespace Tonvia::Data
