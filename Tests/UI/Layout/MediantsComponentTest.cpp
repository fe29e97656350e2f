/*
 * Tests a chain of chord rows in which choosing a chord fills the next row with its mediants. The
 * fixture makes a choice through the selection it shares with the view; the view answers by
 * filling rows in the arrangement manager and recording the chosen cell in the create state. The
 * tests read both back and look for the drawn mark in a rendering. The chosen chords also gather
 * in a row of their own, and a choice higher up the chain empties what depended on the old one.
 */
#include "Support/ComponentRender.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Manager = State::CreateArrangementManager;

struct MediantsView : Tonvia::Test::CreateRowsFixture
{
    explicit MediantsView (int offset = 0)
    {
        view = std::make_unique<MediantsComponent> (processor(), &selection);
        view->setSize (1194, 509);
        view->setOffset (offset);
    }

    Manager::ArrangementRef row (int type) { return manager().getMediantArrangement (type); }
    size_t count (int type) { return clipsOf (row (type)).size(); }
    // The cell chosen in a row, counted from 0, or -1 when the row has no mark. Row 0 is the one
    // filled with the scale's triads.
    int mark (int mediantRow) { return processor().getCreateState().getMediantsSelectedRow (mediantRow); }

    // A plain click on a chord: it alone is selected.
    void select (int type, size_t index)
    {
        // The clips are read afresh on each call because a choice in the row above replaces them.
        // An index out of range ends this helper but not the test.
        const auto clips = clipsOf (row (type));
        ASSERT_LT (index, clips.size()) << "row " << type;
        // Cleared first, so that choosing the same chord twice is a new selection both times.
        selection.clearSelection();
        selection.addItem (clips[index], true);
    }

    bool markDrawnAt (int x, int lineY, int offset = 0)
    {
        const auto image = Tonvia::Test::renderComponent (*view);
        return Tonvia::Test::anyPixelNear (image, { x, lineY + offset - 8, 1, 16 }, Colours::SecHighlightBright, 20);
    }

    std::unique_ptr<MediantsComponent> view;
};

TEST (MediantsComponentTest, TheChainFillsRowByRowAndCollectsEachChordOnce)
{
    MediantsView fixture;
    ASSERT_EQ (fixture.count (Manager::Mediant1), 7u) << "the scale's triads";

    fixture.select (Manager::Mediant1, 2);
    EXPECT_EQ (fixture.count (Manager::Mediant2), 8u) << "the chromatic mediants of E minor";
    EXPECT_EQ (fixture.count (Manager::Mediant3), 0u);
    EXPECT_EQ (fixture.count (Manager::Mediant4), 0u);
    EXPECT_EQ (fixture.mark (0), 2);
    EXPECT_TRUE (fixture.markDrawnAt (546, 107));
    EXPECT_EQ (fixture.count (Manager::LastPlayedChords), 1u);

    fixture.select (Manager::Mediant1, 2);
    EXPECT_EQ (fixture.count (Manager::LastPlayedChords), 1u) << "the same chord again is not collected twice";

    // The same cell of the next row: another clip, though both rows number their clips alike.
    fixture.select (Manager::Mediant2, 2);
    EXPECT_EQ (fixture.count (Manager::LastPlayedChords), 2u);
    EXPECT_EQ (fixture.count (Manager::Mediant3), 8u);
    EXPECT_EQ (fixture.mark (0), 2);
    EXPECT_EQ (fixture.mark (1), 2);
    EXPECT_TRUE (fixture.markDrawnAt (546, 191));

    fixture.select (Manager::Mediant3, 5);
    EXPECT_EQ (fixture.count (Manager::Mediant4), 8u);
    EXPECT_EQ (fixture.mark (2), 5);
    EXPECT_EQ (fixture.count (Manager::LastPlayedChords), 3u);

    // A chord of the last mediant row only feeds the collected chords.
    const auto rowsBefore = std::vector { fixture.clipsOf (fixture.row (Manager::Mediant2)), fixture.clipsOf (fixture.row (Manager::Mediant3)),
                                          fixture.clipsOf (fixture.row (Manager::Mediant4)) };
    fixture.select (Manager::Mediant4, 0);
    EXPECT_EQ (fixture.count (Manager::LastPlayedChords), 4u);
    // The clips themselves are compared, not their names, so a row refilled with equal chords
    // would fail.
    EXPECT_EQ ((std::vector { fixture.clipsOf (fixture.row (Manager::Mediant2)), fixture.clipsOf (fixture.row (Manager::Mediant3)),
                              fixture.clipsOf (fixture.row (Manager::Mediant4)) }),
               rowsBefore);
    EXPECT_EQ ((std::vector { fixture.mark (0), fixture.mark (1), fixture.mark (2) }), (std::vector { 2, 2, 5 }));

    // Selecting in the first row again empties the rows below the one it fills and their marks.
    fixture.select (Manager::Mediant1, 4);
    // The second row is refilled from the new chord, whereas the third loses the chords that came
    // from the old one.
    EXPECT_EQ (fixture.count (Manager::Mediant3), 0u);
    EXPECT_EQ ((std::vector { fixture.mark (0), fixture.mark (1), fixture.mark (2) }), (std::vector { 4, -1, -1 }));
}

TEST (MediantsComponentTest, TheMediantsOfAFlatKeysTonicTakeFlatNames)
{
    MediantsView fixture;
    // The scale changes after the view has been built, so the first row has to refill before its
    // tonic is selected.
    Tonvia::Test::CreateRowsFixture::selectScale (fixture.processor().getBrowseState(), "D#/Eb Major scale");
    fixture.select (Manager::Mediant1, 0);

    juce::StringArray shown;
    // Eight mediants are four roots, each with a minor and a major chord. Spelled with sharps, two
    // of these roots would read B and F# instead of Cb and Gb.
    for (const auto& clip : fixture.clipsOf (fixture.row (Manager::Mediant2)))
        shown.add (clip->getNoteSequence()->getChordName (false));

    // The lowered sixth and third of E flat.
    EXPECT_EQ (shown, juce::StringArray ({ "Cb min", "Cb maj", "C min", "C maj", "Gb min", "Gb maj", "G min", "G maj" }));
    Tonvia::Test::renderComponent (*fixture.view, "mediants_e_flat_major");
}

TEST (MediantsComponentTest, ClearAllKeepsTheScaleTriadsAndRemovesTheMarks)
{
    MediantsView fixture;
    // Kept as names, since clearing may refill the row with new clips for the same chords.
    const auto triads = fixture.chordNames (fixture.row (Manager::Mediant1));
    // Two choices leave two marks, two collected chords and filled second and third rows, so
    // clearing has something to remove in each of these places.
    fixture.select (Manager::Mediant1, 2);
    fixture.select (Manager::Mediant2, 1);

    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getClearButton()));

    EXPECT_EQ (fixture.chordNames (fixture.row (Manager::Mediant1)), triads);
    for (const auto type : { Manager::Mediant2, Manager::Mediant3, Manager::Mediant4, Manager::LastPlayedChords })
        EXPECT_EQ (fixture.count (type), 0u) << type;
    EXPECT_EQ ((std::vector { fixture.mark (0), fixture.mark (1), fixture.mark (2) }), (std::vector { -1, -1, -1 }));
    // This is where the mark for cell 2 of the first row is drawn while it is set.
    EXPECT_FALSE (fixture.markDrawnAt (546, 107));
}

TEST (MediantsComponentTest, RowsLinesAndMarksFollowTheOffset)
{
    for (const auto offset : { 0, 52 })
    {
        MediantsView fixture (offset);
        fixture.select (Manager::Mediant1, 2);

        // Rows are 84 pixels apart, so the fourth starts at 40 + 3 * 84 = 292 and the row of
        // collected chords at 376. The offset moves them down and leaves x and size alone.
        EXPECT_EQ (fixture.view->getMediantRow (0).getBounds(), juce::Rectangle<int> (346, 40 + offset, 647, 60));
        EXPECT_EQ (fixture.view->getMediantRow (3).getBounds(), juce::Rectangle<int> (346, 292 + offset, 647, 60));
        EXPECT_EQ (fixture.view->getLastPlayedRow().getBounds(), juce::Rectangle<int> (346, 376 + offset, 647, 60));
        EXPECT_TRUE (fixture.markDrawnAt (546, 107, offset)) << offset;

        const auto image = Tonvia::Test::renderComponent (*fixture.view, "mediants_offset_" + juce::String (offset));
        // The expected colour is the separator laid over the content fill, because that mixture is
        // what ends up in the image.
        const auto line = Colours::ContentFill.overlaidWith (Colours::SeparatorStrokeDark);
        // The point is left of the rows and between the fourth, which ends at y 352, and the
        // collected chords at 376, so no chord can cover it.
        EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 10, 359 + offset, 1, 1 }, line, 6)) << offset;
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
