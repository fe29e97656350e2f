/*
 * Checks how the phrase library orders its folders, builds its browsing tree, walks it and looks
 * sets up. The order tests run the sort functions on bare nodes, while the tree and lookup tests
 * build a whole library from fixture phrases and query it by index, name or UUID. Indexes refer to
 * the sorted tree, so a phrase added to a fixture can move the expected positions of others.
 */
#include "Support/ExpressionFixtures.h"

#include "Utilities/Constants.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace Fixtures = Tonvia::Test;
using Fixtures::PhraseFixture;

namespace
{
// The sorts are judged here by node type alone, so the children carry no properties. No undo
// manager is passed, as nothing is undone.
juce::ValueTree childrenOfTypes (const juce::StringArray& types)
{
    juce::ValueTree node { "Node" };
    for (const auto& type : types)
        node.appendChild (juce::ValueTree { type }, nullptr);
    return node;
}

// A null entry becomes a visible name, so a comparison fails with a readable list instead of a
// crash.
std::vector<juce::String> namesOf (const ExpressionSets::SetList& sets)
{
    std::vector<juce::String> names;
    for (const auto& set : sets)
        names.push_back (set != nullptr ? set->name : "<null>");
    return names;
}

// Performances has Adagio as its fourth sub-folder; Phrases / Common Phrases has two optional folders.
std::vector<PhraseFixture> browsingFixture()
{
    std::vector<PhraseFixture> phrases;
    // The sub-folders go in unsorted, so an expected order in the tests cannot come from insertion
    // alone.
    for (const auto* subfolder : { "Vivace", "Triplet Feel", "Common Performances", "Other Time Signature", "Ballad" })
        phrases.push_back ({ juce::String (subfolder) + " 1", "Performances", subfolder });
    for (int n = 1; n <= 6; ++n)
        phrases.push_back ({ "Adagio " + juce::String (n), "Performances", "Adagio" });
    // The text before the number names the optional folder: Chordal 1 and Chordal 2 share Chordal,
    // and Progression 2 gets its own. It is inserted first but has to come out after Chordal.
    phrases.push_back ({ "Progression 2", "Phrases", "Common Phrases" });
    phrases.push_back ({ "Chordal 1", "Phrases", "Common Phrases" });
    phrases.push_back ({ "Chordal 2", "Phrases", "Common Phrases" });
    phrases.push_back ({ "Lyrical 1", "Phrases", "Lyrical" });
    return phrases;
}
} // namespace

TEST (ExpressionSetsOrders, FolderOrderPutsCommonFirstAndTripletAndOtherTimeLast)
{
    // Triplet Feel stands before Triplet Bass on purpose of the check: an alphabetical order
    // inside the group would swap them.
    auto node = childrenOfTypes ({ "Triplet Feel", "Other Time Signature", "Adagio", "Common Performances", "Vivace",
                                   "Common A", "Triplet Bass", "Other Time 5/4" });
    ExpressionSets::sortFolderValueTree (node);
    // Common A is not longer than eight characters; the Triplet and Other Time groups keep their order.
    EXPECT_EQ (ExpressionSets::getChildTypes (node),
               juce::StringArray ({ "Common Performances", "Adagio", "Common A", "Vivace", "Triplet Feel", "Triplet Bass",
                                    "Other Time Signature", "Other Time 5/4" }));
}

TEST (ExpressionSetsOrders, TwoLongCommonFoldersKeepTheirOrder)
{
    // Both input orders must come back unchanged, which holds only if the comparison treats the
    // two folders as equal and the sort is stable.
    for (const auto& order : { juce::StringArray { "Common Bass", "Common Phrases" }, juce::StringArray { "Common Phrases", "Common Bass" } })
    {
        auto node = childrenOfTypes (order);
        ExpressionSets::sortFolderValueTree (node);
        EXPECT_EQ (ExpressionSets::getChildTypes (node), order);
    }
}

TEST (ExpressionSetsOrders, LeafOrderAndNameOrderDifferOnlyOnUnnumberedNames)
{
    // Numbers compare as numbers, so Riff A 2 comes before Riff A 10. The prefix decides first,
    // which puts Color A 3 ahead of Color B, and a leaf without a number follows the numbered ones
    // of its prefix.
    auto node = childrenOfTypes ({ "Riff A 2", "Riff A", "Riff A 10", "Riff A 1", "Color B", "Color A 3" });
    ExpressionSets::sortLeavesValueTree (node);
    EXPECT_EQ (ExpressionSets::getChildTypes (node),
               juce::StringArray ({ "Color A 3", "Color B", "Riff A 1", "Riff A 2", "Riff A 10", "Riff A" }));

    struct Case
    {
        const char* a;
        const char* b;
        bool aFirst;
    };
    // Here the unnumbered name comes first, the reverse of the leaf order. Equal names must give
    // false both ways, because standard sorting needs a strict order.
    for (const auto& c : { Case { "Passage 2", "Passage 10", true }, Case { "Passage 10", "Passage 2", false },
                           Case { "Passage", "Passage 1", true }, Case { "Passage 1", "Passage", false },
                           Case { "Passage 3", "Passage 3", false }, Case { "Alpha", "Beta", true } })
        EXPECT_EQ (ExpressionSets::nameComp (c.a, c.b), c.aFirst) << c.a << " / " << c.b;
}

TEST (ExpressionSetsOrders, ExtractIntegerSplitsAtTheFirstRunOfDigits)
{
    struct Case
    {
        const char* text;
        const char* prefix;
        std::optional<int> number;
    };
    // The prefix is trimmed, and whatever follows the first run of digits is ignored: the last
    // case yields an empty prefix and 6, not 8 or 3. Text without digits keeps its whole self as
    // prefix and has no number.
    for (const auto& c : { Case { "Color A 12", "Color A", 12 }, Case { "Progression 8 (I V vi IV)", "Progression", 8 },
                           Case { "Riff A", "Riff A", std::nullopt }, Case { "  6/8 3 ", "", 6 } })
    {
        const auto [prefix, number] = ExpressionSets::extractInteger (c.text);
        EXPECT_EQ (prefix, c.prefix) << c.text;
        EXPECT_EQ (number, c.number) << c.text;
    }
}

TEST (ExpressionSetsTrees, MainTreeIsSortedAtEveryLevel)
{
    ExpressionSets library;
    auto phrases = browsingFixture();
    // Sequences is added before Melody, yet Melody has to come first in the tree. The top level
    // follows a fixed folder order, neither insertion nor alphabet.
    phrases.push_back ({ "Pulse 1", "Sequences", "Pulses" });
    phrases.push_back ({ "Riff A", "Melody", "Riff A" });
    Fixtures::buildLibrary (library, phrases);

    const auto& tree = library.getMainTree();
    EXPECT_EQ (ExpressionSets::getFolderNames (tree), juce::StringArray ({ "Performances", "Phrases", "Melody", "Sequences" }));
    EXPECT_EQ (ExpressionSets::getSubFoldersNames (tree, 0),
               juce::StringArray ({ "Common Performances", "Adagio", "Ballad", "Vivace", "Triplet Feel", "Other Time Signature" }));
    // Folder 1 with sub-folder 0 is Phrases / Common Phrases in the sorted tree, so the lookup by
    // index and the one by name must agree.
    EXPECT_EQ (ExpressionSets::getOptionalFolderNames (tree, 1, 0), juce::StringArray ({ "Chordal", "Progression" }));
    EXPECT_EQ (ExpressionSets::getOptionalFolderNames (tree, "Phrases", "Common Phrases"), juce::StringArray ({ "Chordal", "Progression" }));
    EXPECT_TRUE (ExpressionSets::getOptionalFolderNames (tree, "Phrases", "Lyrical").isEmpty());
}

TEST (ExpressionSetsTrees, FolderQueriesAnswerEmptyOutOfRange)
{
    ExpressionSets library;
    Fixtures::buildLibrary (library, browsingFixture());
    const auto& tree = library.getMainTree();

    EXPECT_TRUE (ExpressionSets::hasSubFolder (tree, 1, 0));   // Common Phrases holds optional folders
    EXPECT_FALSE (ExpressionSets::hasSubFolder (tree, 0, 1));  // Adagio holds leaves only
    EXPECT_EQ (namesOf (library.getExpressionSets (tree, 0, 1, -1)),
               (std::vector<juce::String> { "Adagio 1", "Adagio 2", "Adagio 3", "Adagio 4", "Adagio 5", "Adagio 6" }));
    // With -1 as the last index the leaves of both optional folders are joined in tree order. An
    // index of 1 narrows the answer to the second one, Progression.
    EXPECT_EQ (namesOf (library.getExpressionSets (tree, 1, 0, -1)),
               (std::vector<juce::String> { "Chordal 1", "Chordal 2", "Progression 2" }));
    EXPECT_EQ (namesOf (library.getExpressionSets (tree, 1, 0, 1)), (std::vector<juce::String> { "Progression 2" }));

    // Indexes that are too high or negative, and an invalid tree, give an empty answer, so callers
    // need no range check of their own.
    EXPECT_TRUE (library.getExpressionSets (tree, 9, 0, -1).empty());
    EXPECT_TRUE (ExpressionSets::getSubFoldersNames (tree, -1).isEmpty());
    EXPECT_FALSE (ExpressionSets::hasSubFolder (tree, 0, 42));
    EXPECT_TRUE (ExpressionSets::getChildTypes ({}).isEmpty());
}

TEST (ExpressionSetsTrees, WalkReportsLeavesWithPathAndPrefix)
{
    ExpressionSets library;
    Fixtures::buildLibrary (library, browsingFixture());

    // Results are collected first and checked afterwards, so a single walk serves the path, the
    // prefix and the count.
    std::vector<std::tuple<ExpressionWalkPath, juce::String, juce::String>> reported;
    library.walkExpressionsTree (library.getMainTree(), [&] (const ExpressionWalkPath& path, const juce::String& prefix,
                                                             const ExpressionSets::SetPtr& set)
                                 { reported.emplace_back (path, prefix, set->name); });

    const auto separator = Plugin::Constants::MOTIONS_STRING_SEPARATOR;
    const auto adagio6 = std::find_if (reported.begin(), reported.end(), [] (const auto& r) { return std::get<2> (r) == "Adagio 6"; });
    ASSERT_NE (adagio6, reported.end());
    // Adagio has no optional folders, so the third and fourth numbers both hold the leaf index:
    // folder 0, sub-folder 1, sixth leaf as 5 and 5.
    EXPECT_EQ (std::get<0> (*adagio6), (ExpressionWalkPath { 0, 1, 5, 5 }));
    EXPECT_EQ (std::get<1> (*adagio6), "Performances" + separator + "Adagio");

    const auto chordal2 = std::find_if (reported.begin(), reported.end(), [] (const auto& r) { return std::get<2> (r) == "Chordal 2"; });
    ASSERT_NE (chordal2, reported.end());
    // With an optional folder the third number is that folder and the fourth the leaf inside it:
    // Chordal is 0 and its second phrase 1. The prefix gains a third part in the same way.
    EXPECT_EQ (std::get<0> (*chordal2), (ExpressionWalkPath { 1, 0, 0, 1 }));
    EXPECT_EQ (std::get<1> (*chordal2), "Phrases" + separator + "Common Phrases" + separator + "Chordal");

    // Equal counts show that the walk skips no set and reports none twice in this library.
    EXPECT_EQ (reported.size(), library.getAllExpressionSets().size());
    // An empty callback has to be accepted; calling an empty std::function would throw.
    library.walkExpressionsTree (library.getMainTree(), {});
}

TEST (ExpressionSetsTrees, WalkPathOfTheSixthLeafOfTheFourthSubFolder)
{
    ExpressionSets library;
    auto phrases = browsingFixture();
    // Accent and Acoustic sort between Common Performances and Adagio, which moves Adagio from
    // sub-folder 1 to 3.
    phrases.push_back ({ "Acoustic 1", "Performances", "Acoustic" });
    phrases.push_back ({ "Accent 1", "Performances", "Accent" });
    Fixtures::buildLibrary (library, phrases);
    ASSERT_EQ (ExpressionSets::getSubFoldersNames (library.getMainTree(), 0)[3], "Adagio");

    // The optional stays empty if the phrase is never reported, which separates a missing leaf
    // from a wrong path.
    std::optional<ExpressionWalkPath> adagio6;
    library.walkExpressionsTree (library.getMainTree(), [&] (const ExpressionWalkPath& path, const juce::String&,
                                                             const ExpressionSets::SetPtr& set)
                                 { if (set->name == "Adagio 6") adagio6 = path; });
    ASSERT_TRUE (adagio6.has_value());
    EXPECT_EQ (*adagio6, (ExpressionWalkPath { 0, 3, 5, 5 }));
}

TEST (ExpressionSetsLookups, UnknownUuidsFallBackToTheFirstSet)
{
    ExpressionSets empty;
    // After clearing there is no first set to fall back to, so null is the answer and callers must
    // expect it.
    empty.clearExpressionsSets();
    EXPECT_EQ (empty.getExpressionSetFromUUID (juce::Uuid()), nullptr);
    EXPECT_EQ (empty.getPassageSetFromUUID (juce::Uuid()), nullptr);
    EXPECT_TRUE (empty.getAllExpressions().empty());

    ExpressionSets library;
    auto phrases = browsingFixture();
    // Passage 10 is added ahead of Passage 2, so the fallback below proves that passages are
    // sorted by number before the first is taken.
    phrases.push_back ({ "Passage 10", "Passages", "" });
    phrases.push_back ({ "Passage 2", "Passages", "" });
    Fixtures::buildLibrary (library, phrases);

    const auto first = library.getAllExpressionSets().front();
    // An unknown UUID and the null UUID both end at the first regular set. A caller therefore
    // cannot tell a miss from a hit without comparing the UUID of the result.
    EXPECT_EQ (library.getExpressionSetFromUUID (juce::Uuid()), first);
    EXPECT_EQ (library.getExpressionSetFromUUID (juce::Uuid::null()), first);
    EXPECT_EQ (library.getPassageSetFromUUID (juce::Uuid())->name, "Passage 2");

    // Every known UUID must lead to its own set, otherwise the fallback could hide a broken index.
    for (const auto& set : library.getAllExpressionSets())
        EXPECT_EQ (library.getExpressionSetFromUUID (set->uuid), set);
}
} // namespace Tonvia::Data
