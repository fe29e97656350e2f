/*
 * Checks the data object that joins the chord sets with the chord suggestions, from the shipped
 * catalogue to user sets read from XML files. Each test constructs a TonviaData on an empty
 * temporary folder, which becomes the root of its user sets. The shipped catalogue is one shared
 * object, while user sets belong to the instance and appear after initUserChordSetsFromXML has
 * read the folder again.
 */
#include "Data/TonviaData.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace Tonvia::Data
{
namespace
{
// A new fixture object is made for each test, so no test sees files written by another.
class TonviaDataTest : public ::testing::Test
{
protected:
    juce::TemporaryFile folder;
};

TEST_F (TonviaDataTest, ShippedCataloguesHoldTheirFigures)
{
    const TonviaData data (folder.getFile());
    const auto& catalogue = data.chordSets.getCatalogue();

    // The temporary path does not exist beforehand; constructing the data object creates the
    // directory.
    EXPECT_TRUE (folder.getFile().isDirectory());
    EXPECT_EQ (catalogue.voicingSetsById.size(), 14u);
    EXPECT_EQ (catalogue.factoryChordSets.size(), 984u);
    EXPECT_EQ (catalogue.exploreChordSets.size(), 51u);
    EXPECT_EQ (catalogue.artistSetsById.size(), 328u);
    EXPECT_EQ (catalogue.commonProgressionNames.size(), 16u);
    // A new folder holds no user sets, so the category starts empty.
    EXPECT_TRUE (data.chordSets.getEntriesForCategory ("User", {}).empty());
    EXPECT_NE (data.chordSets.getExploreChordSet (State::Constants::DEFAULT_EXPLORE_CHORD_SET_UUID), nullptr);
    // The suggestions must point at the chord sets of this same instance, hence the comparison of
    // addresses.
    EXPECT_EQ (data.chordSuggestions.getChordSets(), &data.chordSets);

    for (const auto& [progression, description] : Plugin::Constants::COMMON_PROGRESSIONS_DESC)
        EXPECT_EQ (data.chordSets.getCommonProgressionChordSets (juce::Identifier (progression)).size(), 3u) << progression;

    // Ids run without a gap in both spaces.
    for (int id = 0; id < 984; ++id)
        EXPECT_EQ (catalogue.factoryChordSets[static_cast<size_t> (id)]->id, id);
}

TEST_F (TonviaDataTest, VoicingSetsAreInCMajor)
{
    const TonviaData data (folder.getFile());
    const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    // The position in this list is the expected id, so Voicing 1 has id 0 and Triads Inverted id
    // 13. Reordering the names would break the test.
    const juce::StringArray names { "Voicing 1", "Voicing 2", "Voicing 3", "Voicing 4", "Voicing 5", "Voicing 6", "Voicing 7",
                                    "6ths & 7ths", "7ths Inverted", "Minor 7ths & 9ths", "Octaves & 3rds",
                                    "Octaves & Inverted 3rds", "Suspended 4ths, 7ths & 9ths", "Triads Inverted" };

    for (int id = 0; id < names.size(); ++id)
    {
        const auto set = data.chordSets.getVoicingSetsById (id);
        // The set is dereferenced below, so a missing id has to end the test here.
        ASSERT_NE (set, nullptr) << id;
        EXPECT_EQ (set->name, names[id]);
        EXPECT_EQ (data.chordSets.getVoicingSetsScaleIdById (id), cMajor->getScaleId()) << set->name;

        for (const auto& chord : set->getChords (3))
            EXPECT_TRUE (cMajor->containsChord (chord)) << set->name;
    }
}

// Every shipped voicing sounds a chord that the chord catalogue can name.
TEST_F (TonviaDataTest, EveryShippedVoicingIsANamedChord)
{
    const TonviaData data (folder.getFile());
    const auto& catalogue = data.chordSets.getCatalogue();
    // This is a copy, so the voicing sets can be appended without touching the shared catalogue.
    // The shared pointers are copied, not the sets.
    auto all = catalogue.factoryChordSets;

    for (const auto& [id, set] : catalogue.voicingSetsById)
        all.push_back (set);

    for (const auto& set : all)
    {
        for (const auto& voicing : set->voicings)
        {
            std::vector<int> midi;

            // Intervals are counted from middle C, 60, so an interval of 7 becomes note 67.
            for (const auto interval : voicing->intervals)
                midi.push_back (interval + 60);

            const auto chord = MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midi);
            // Two null checks come before the name is read. A chord type can also be present with
            // the name "?", which counts as unnamed, so the pointers alone do not prove a match.
            ASSERT_NE (chord, nullptr) << set->name;
            ASSERT_NE (chord->getChordType(), nullptr) << set->name;
            EXPECT_NE (chord->getChordType()->name, "?") << set->name << " " << juce::String (voicing->intervals.front());
        }
    }
}

// A set offered from elsewhere is checked, copied into "Imported" and found after the reload; exported
// again as a new file it reads back with the same chords.
TEST_F (TonviaDataTest, SetSurvivesImportReloadAndExport)
{
    TonviaData data (folder.getFile());
    juce::TemporaryFile offered (".xml");
    // The two chords are C major as 60, 64, 67 and A minor as 57, 60, 64. The fixed UUID lets the
    // set be found again after the reload.
    offered.getFile().replaceWithText (R"(<CHORDSET version="2" uuid="3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c">)"
                                       R"(<CHORD><NOTE MIDI="60"/><NOTE MIDI="64"/><NOTE MIDI="67"/></CHORD>)"
                                       R"(<CHORD><NOTE MIDI="57"/><NOTE MIDI="60"/><NOTE MIDI="64"/></CHORD></CHORDSET>)");
    ASSERT_TRUE (ChordSets::validateChordSetXMLV2 (offered.getFile()));

    // The name of the directory becomes the subfolder of the set, so the file has to be placed in
    // "Imported".
    const auto imported = folder.getFile().getChildFile ("Imported").getChildFile (offered.getFile().getFileName());
    ASSERT_TRUE (imported.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (offered.getFile().copyFileTo (imported));
    // The copied file was not there when the data object was constructed, so the folder must be
    // read again before the lookup.
    data.chordSets.initUserChordSetsFromXML (folder.getFile());

    const auto set = data.chordSets.getChordSet (juce::Uuid ("3f2b8a4e-5c1d-4e7a-9b0c-2d4e6f8a0b1c"));
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->subfolder, "Imported");
    // The shipped sets end at 983, so the first user set gets the next id.
    EXPECT_EQ (set->id, 984);
    EXPECT_EQ (data.chordSets.getUserChordSets ("Imported"), ChordSets::SetList ({ set }));

    // The set takes its name from the file name without the extension, which gives "Exported"
    // after the reload.
    const auto exportedFile = folder.getFile().getChildFile ("Default").getChildFile ("Exported.xml");
    ASSERT_TRUE (exportedFile.getParentDirectory().createDirectory().wasOk());
    const auto exported = data.chordSets.createUserChordSetFromChords (exportedFile, set->getChords (3));
    // The set has to be written to disk before the next reload, which reads from the files.
    ASSERT_TRUE (ChordSets::createXMLFromChordSet (exported)->writeTo (exportedFile));
    data.chordSets.initUserChordSetsFromXML (folder.getFile());

    const auto reread = data.chordSets.getChordSet (exported->uuid);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->name, "Exported");
    // The reload keeps the imported set and adds the exported one. Counting them twice would give
    // more than 2.
    EXPECT_EQ (data.chordSets.getEntriesForCategory ("User", {}).size(), 2u);
    // Equal sizes are required first, because the loop uses one index for both lists.
    ASSERT_EQ (reread->voicings.size(), set->voicings.size());

    for (size_t i = 0; i < set->voicings.size(); ++i)
        EXPECT_EQ (reread->voicings[i]->intervals, set->voicings[i]->intervals);

    // The set handed out before the reloads is still whole.
    EXPECT_EQ (set->getChords (3)[1]->getMidiNotes(), std::vector<int> ({ 57, 60, 64 }));
}

TEST (TonviaDataThreads, InstancesOnSeveralThreadsShareOneCatalogue)
{
    // Each thread gets its own folder, so the catalogue is the shared part under test and no files
    // collide.
    juce::TemporaryFile folders[4];
    // Holding shared pointers keeps each catalogue alive after its TonviaData is gone. Without
    // them, a freed address could be used again and two catalogues could look like one.
    std::shared_ptr<const ChordSetCatalogue> seen[4];
    std::vector<std::thread> threads;

    for (int i = 0; i < 4; ++i)
        threads.emplace_back ([&, i]
        {
            TonviaData data (folders[i].getFile());
            seen[i] = ChordSetCatalogue::getEmbedded();
            EXPECT_EQ (&data.chordSets.getCatalogue(), seen[i].get());
            EXPECT_EQ (data.chordSets.getCatalogue().factoryChordSets.size(), 984u);
        });

    // The array is read below, so every thread has to finish first.
    for (auto& thread : threads)
        thread.join();

    // A set drops duplicates, so four equal addresses leave one element; a second catalogue would
    // make it two.
    EXPECT_EQ (std::set<const ChordSetCatalogue*> ({ seen[0].get(), seen[1].get(), seen[2].get(), seen[3].get() }).size(), 1u);
}
} // namespace
} // namespace Tonvia::Data
