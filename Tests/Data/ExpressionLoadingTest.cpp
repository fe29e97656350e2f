/*
 * Runs phrase archives through the library loader and checks what each phrase becomes: its cleaned
 * name, link to a minor twin, optional folder, base scale, tags and order. Sets are mostly looked
 * up by their cleaned name, so a broken name rule also surfaces as a null lookup. Two scale tests
 * go round the archive: one calls getBaseScale on bare note data, the other links hand-made sets.
 */
#include "Support/ExpressionFixtures.h"

#include "Analysis/Analyse.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace Fixtures = Tonvia::Test;
using Fixtures::PhraseFixture;
using Fixtures::TagRow;

namespace
{
// Returns the first set with exactly this name, or null. It searches the main list only, so a
// minor variant that has been linked to its twin can't be found here.
ExpressionSets::SetPtr findByName (const ExpressionSets& library, const juce::String& name)
{
    for (const auto& set : library.getAllExpressionSets())
        if (set->name == name)
            return set;
    return nullptr;
}

const std::vector<int> cMinorTriad { 60, 63, 67 };
const std::vector<int> whiteNotes { 60, 62, 64, 65, 67, 69, 71 };
} // namespace

TEST (ExpressionLoadingNames, NameRulesCutKeySuffixesAndMarkMinorVariantsOnce)
{
    struct Case
    {
        const char* written;
        const char* folder;
        const char* subfolder;
        const char* expectedName;     // the regular set, or the major twin a variant links to
        bool expectMinorLinked;
    };

    // Covers a key suffix after a dash, with or without the note, a bare maj, dashes inside
    // brackets that turn into spaces, and trailing blanks.
    const std::vector<Case> cases {
        { "Jazz Lick 2 - C Major", "Phrases", "Jazz Licks", "Jazz Lick 2", false },
        { "Emotive Phrase 3 - Major", "Phrases", "Emotive", "Emotive Phrase 3", false },
        { "Pulse 4 maj", "Sequences", "Pulses", "Pulse 4", false },
        { "Progression 8 (I-V-vi-IV)", "Phrases", "Common Phrases", "Progression 8 (I V vi IV)", false },
        { "Lyrical 9  ", "Phrases", "Lyrical", "Lyrical 9", false },
    };

    std::vector<PhraseFixture> phrases;
    for (const auto& c : cases)
        phrases.push_back ({ c.written, c.folder, c.subfolder });

    // Minor twins written four ways; the "C Minor" one once took "_minor" twice and was lost.
    phrases.push_back ({ "Emotive Phrase 3 - Minor", "Phrases", "Emotive", cMinorTriad });
    phrases.push_back ({ "Jazz Lick 2 - C Minor", "Phrases", "Jazz Licks", cMinorTriad });
    phrases.push_back ({ "Pulse 4 min", "Sequences", "Pulses", cMinorTriad });
    phrases.push_back ({ "Melodic Bass 1", "Bass", "Melodic Bass" });
    phrases.push_back ({ "Melodic Bass 1 Minor", "Bass", "Melodic Bass", cMinorTriad });

    ExpressionSets library;
    Fixtures::buildLibrary (library, phrases);

    for (const auto& c : cases)
        EXPECT_NE (findByName (library, c.expectedName), nullptr) << c.written;

    // Melodic Bass 1 is not in cases and accounts for the extra 1 in the final count: ten phrases
    // go in, the four minor variants leave the list, and six sets stay.
    for (const auto* twin : { "Emotive Phrase 3", "Jazz Lick 2", "Pulse 4", "Melodic Bass 1" })
    {
        const auto set = findByName (library, twin);
        ASSERT_NE (set, nullptr) << twin;
        ASSERT_NE (set->relativeMinorSet, nullptr) << twin;
        EXPECT_EQ (set->relativeMinorSet->name, juce::String (twin) + "_minor");
        EXPECT_EQ (set->relativeMinorSet->folder, set->folder);
    }

    EXPECT_EQ (findByName (library, "Jazz Lick 2")->baseScale, ExpressionSets::getCMajor());
    EXPECT_EQ (findByName (library, "Jazz Lick 2")->relativeMinorSet->baseScale, ExpressionSets::getCMinor());
    EXPECT_EQ (findByName (library, "Melodic Bass 1")->relativeMinorSet->baseScale, ExpressionSets::getCMinor());
    // Minor variants live only behind their twins.
    EXPECT_EQ (library.getAllExpressionSets().size(), cases.size() + 1);
}

TEST (ExpressionLoadingNames, OptionalFolderOnlyBelowCommonSubFoldersOfThreeFolders)
{
    ExpressionSets library;
    // Chordal 6 loses its number to give the optional folder Chordal, and Walking, with no number,
    // is used whole. Chordal 7 is not in a Common sub-folder, and Common A 1 is in one but under
    // Melody, so both stay empty.
    Fixtures::buildLibrary (library, { { "Chordal 6", "Phrases", "Common Phrases" },
                                   { "Chordal 7", "Phrases", "Chordal Studies" },
                                   { "Common A 1", "Melody", "Common A" },
                                   { "Walking", "Bass", "Common Bass" } });

    EXPECT_EQ (findByName (library, "Chordal 6")->optionalFolder, "Chordal");
    EXPECT_EQ (findByName (library, "Chordal 7")->optionalFolder, "");
    EXPECT_EQ (findByName (library, "Common A 1")->optionalFolder, "");
    EXPECT_EQ (findByName (library, "Walking")->optionalFolder, "Walking");
}

TEST (ExpressionLoadingScales, FixedKeysNamedKeysAndAnalysis)
{
    // The empty braces replace the fixture's default triad, so there is nothing to analyse and the
    // scale stays the default ScaleId.
    auto withoutNotes = PhraseFixture { "Funk 9", "Bass", "Funk", {} };
    ExpressionSets library;
    // Four of the phrases hold the same white notes, so differing keys come from folder and name.
    // Chordal 6 and Progression 16 even share a sub-folder and still get A minor and C minor.
    Fixtures::buildLibrary (library, { { "Funk 7", "Bass", "Funk", whiteNotes },
                                   { "Chordal 6", "Phrases", "Common Phrases", whiteNotes },
                                   { "Progression 16 (i-V-i-iv)", "Phrases", "Common Phrases", whiteNotes },
                                   withoutNotes,
                                   { "Lyrical 1", "Phrases", "Lyrical", whiteNotes } });

    EXPECT_EQ (findByName (library, "Funk 7")->baseScale, ExpressionSets::getCMinor());
    EXPECT_EQ (findByName (library, "Chordal 6")->baseScale, ExpressionSets::getAMinor());
    EXPECT_EQ (findByName (library, "Progression 16 (i V i iv)")->baseScale, ExpressionSets::getCMinor());
    EXPECT_EQ (findByName (library, "Funk 9")->baseScale, MusicTheory::ScaleId {});

    // The white notes read as C major or A minor, whichever the analysis ranks higher, never as a mode.
    const auto lyrical = findByName (library, "Lyrical 1")->baseScale;
    EXPECT_TRUE (lyrical == ExpressionSets::getCMajor() || lyrical == ExpressionSets::getAMinor());
}

TEST (ExpressionLoadingScales, WithoutCMajorOrAMinorAmongTheBestTheTopResultDecides)
{
    // F sharp major shares just two pitch classes, 5 and 11, with the white notes, so C major and
    // A minor are poor matches.
    const std::vector<int> fSharpMajor { 54, 56, 58, 59, 61, 63, 65 };
    ExpressionsData data;
    data.metaData.allNotesNumber = fSharpMajor;

    MusicTheory::Analyse analyse;
    std::vector<std::shared_ptr<MusicTheory::Note>> notes;
    // The analysis is repeated here on pitch classes, 54 becoming 6 and 65 becoming 5, so the
    // expected scale is whatever ranks first and none is written into the test.
    for (auto n : fSharpMajor)
        notes.push_back (MusicTheory::NotesData::get().getNoteFromPitch (n % 12));
    analyse.setNotes (notes);
    analyse.quickRun();
    ASSERT_FALSE (analyse.getResults()->empty());

    EXPECT_EQ (ExpressionSets::getBaseScale (data, "Phrases", "Lyrical", "Lyrical 1"),
               analyse.getResults()->front().getScale()->getScaleId());
}

TEST (ExpressionLoadingScales, MelodyVariationsTakeTheKeyOfTheirNamedSet)
{
    ExpressionSets library;
    // Riff A 1 is listed before Riff A, so it has to get the key even when its named set comes
    // later. Its white notes would not give C minor by themselves. Riff B 1 has no set called Riff
    // B and falls back to analysis.
    Fixtures::buildLibrary (library, { { "Riff A 1", "Melody", "Riff A", whiteNotes },
                                   { "Riff A", "Melody", "Riff A", whiteNotes },
                                   { "Riff B 1", "Melody", "Riff B", cMinorTriad } });

    EXPECT_EQ (findByName (library, "Riff A")->baseScale, ExpressionSets::getCMinor()); // fixed
    EXPECT_EQ (findByName (library, "Riff A 1")->baseScale, ExpressionSets::getCMinor());
    EXPECT_NE (findByName (library, "Riff B 1")->baseScale, MusicTheory::ScaleId {}); // analysed, no named set
}

TEST (ExpressionLoadingScales, MinorVariantsOfFixedFoldersGetTheirKeyWithoutATwin)
{
    ExpressionSets library;
    // The library is emptied so that no major twin can supply the key; it has to come from the
    // set's own folder.
    library.clearExpressionsSets();
    const auto minor = std::make_shared<ExpressionSet> (juce::Uuid(), "Triplet 3_minor", "Bass", "Triplet Bass", "", "", "",
                                                        ExpressionsData {}, 0, MusicTheory::ScaleId {});
    const auto avantGarde = std::make_shared<ExpressionSet> (juce::Uuid(), "Avant Garde 1_minor", "Phrases", "Avant Garde", "", "",
                                                             "", ExpressionsData {}, 0, MusicTheory::ScaleId {});
    // Changes the shared sets in place, so the new scale is visible through minor and avantGarde.
    library.linkMinorRelativeSets ({ minor, avantGarde });
    EXPECT_EQ (minor->baseScale, ExpressionSets::getCMinor());
    EXPECT_EQ (avantGarde->baseScale, ExpressionSets::getAMinor());
}

// Rows are tried in order and the first matching one with tags wins, so Tense and Jazz are
// ignored. Names and types need not be identical: Phrase fits the Phrases folder, EDM 2 finds EDM
// Bass 2, and 6/8 Phrase 1 finds 6/8 1. The final count is 10: four sets in the main tree, three
// mood entries (Calm, Driving, Gentle) and three genre entries (Pop, Rock, EDM).
TEST (ExpressionLoadingTags, RowsMatchByNameAndTypeAndSplitIntoTags)
{
    ExpressionSets library;
    Fixtures::buildLibrary (library,
                        { { "Lyrical 1", "Phrases", "Lyrical" },
                          { "EDM Bass 2", "Bass", "EDM Bass" },
                          { "6/8 1", "Phrases", "Other Time Phrases" },
                          { "Pulse 1", "Sequences", "Pulses" } },
                        { { "Phrase", "lyrical 1", "", "" },              // no tags: the next row decides
                          { "Phrases", "Lyrical 1", "Calm,, Dark", "Pop,, Rock" },
                          { "Phrases", "Lyrical 1", "Tense", "Jazz" },
                          { "Bass", "EDM 2", "Up, Driving", "EDM" },
                          { "Phrase", "6/8 Phrase 1", "Gentle", "" },
                          { "Rhythm", "Pulse 1", "Warm", "Funk" } });  // wrong type

    const auto lyrical = findByName (library, "Lyrical 1");
    // The set keeps the raw tag text, empty pieces included; the splitting shows only in the
    // trees.
    EXPECT_EQ (lyrical->mood, "Calm,, Dark");
    EXPECT_EQ (lyrical->genre, "Pop,, Rock");
    EXPECT_EQ (findByName (library, "EDM Bass 2")->mood, "Up, Driving");
    EXPECT_EQ (findByName (library, "6/8 1")->mood, "Gentle");
    EXPECT_EQ (findByName (library, "Pulse 1")->mood, "");

    // After an empty piece the mood text loses its next tag; the genre text keeps it. "Up" is too short.
    EXPECT_EQ (ExpressionSets::getFolderNames (library.getMoodTree()), juce::StringArray ({ "Calm", "Driving", "Gentle" }));
    EXPECT_EQ (ExpressionSets::getFolderNames (library.getGenreTree()), juce::StringArray ({ "EDM", "Pop", "Rock" }));
    // Index 1 is Pop in the sorted list above, and its one set, Lyrical 1, comes from Phrases.
    EXPECT_EQ (ExpressionSets::getSubFoldersNames (library.getGenreTree(), 1), juce::StringArray ({ "Phrases" }));

    // Untagged sets are only in the main tree; every other set once more per tag.
    EXPECT_EQ (library.getAllExpressions().size(), 4u + 1 + 1 + 1 + 2 + 1);
}

TEST (ExpressionLoadingEntries, PassagesSortByNameAndMalformedEntriesAreSkipped)
{
    auto noSignature = PhraseFixture { "Lyrical 1", "Phrases", "Lyrical" };
    noSignature.withTimeSignature = false;
    // Passage 10 is stored before Passage 2 because plain text order would also put it first, so
    // only a numeric sort passes. Lyrical 1 and Lyrical 2 load as well. The rest are each skipped
    // for one reason: cut-off JSON, an array, an object without fields, a Drums folder, and a
    // valid phrase under a .txt name.
    const auto zip = Fixtures::makeZip ({ { "Fixture/Passages/Passage 10.json", Fixtures::makePhraseJson ({ "Passage 10", "Passages", "" }) },
                                      { "Fixture/Passages/Passage 2.json", Fixtures::makePhraseJson ({ "Passage 2", "Passages", "" }) },
                                      { "Fixture/Phrases/Lyrical 1.json", Fixtures::makePhraseJson (noSignature) },
                                      { "Fixture/Phrases/Lyrical 2.json", Fixtures::makePhraseJson ({ "Lyrical 2", "Phrases", "Lyrical" }) },
                                      { "Fixture/broken.json", "{ \"name\": " },
                                      { "Fixture/array.json", "[1, 2]" },
                                      { "Fixture/empty.json", "{}" },
                                      { "Fixture/Drums/Beat 1.json", Fixtures::makePhraseJson ({ "Beat 1", "Drums", "Beats" }) },
                                      { "Fixture/Phrases/Lyrical 3.txt", Fixtures::makePhraseJson ({ "Lyrical 3", "Phrases", "Lyrical" }) } });
    ExpressionSets library;
    library.initExpressionsSetsFromJSON (zip.getData(), zip.getSize(), "[]");

    // The size is asserted first because the checks after it index into the list.
    ASSERT_EQ (library.getPassageSets().size(), 2u);
    EXPECT_EQ (library.getPassageSets()[0]->name, "Passage 2");
    EXPECT_EQ (library.getPassageSets()[0]->index, 0);
    EXPECT_EQ (library.getPassageSets()[1]->indexInType, 1);

    ASSERT_EQ (library.getAllExpressionSets().size(), 2u);
    const auto& first = *library.getAllExpressionSets()[0];
    // A phrase without a time signature gets 4/4, while the next one keeps the 3/4 written in its
    // JSON.
    EXPECT_EQ (first.expressionsData.metaData.timeSignature, (MetaData::TimeSignature { 4, 4 }));
    EXPECT_EQ (library.getAllExpressionSets()[1]->expressionsData.metaData.timeSignature, (MetaData::TimeSignature { 3, 4 }));
    EXPECT_EQ (first.expressionsData.events.size(), 3u);
    EXPECT_EQ (library.getAllExpressionSets()[1]->index, 1);
    EXPECT_EQ (library.getExpressionSetsOfType (1).size(), 2u);
}
} // namespace Tonvia::Data
