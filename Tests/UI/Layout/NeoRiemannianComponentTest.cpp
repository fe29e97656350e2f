/*
 * Drives the Neo-Riemannian page on a real processor and checks its clips, relation names, colours
 * and layout. The fixture owns the view and shares one clip selection with it; a test changes the
 * page by a drop, a selection or a button click, then reads the rows back from the arrangements or
 * renders the view. A drop takes two steps in order: the manager rewrites the arrangement, then
 * the row's onDrop lets the view take note. Filled rows hold six clips, the source chord in cell 0
 * and its five transformations after it.
 */
#include "Support/ComponentRender.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "Support/PaintedText.h"
#include "UI/Layout/NeoRiemannianComponent.h"
#include "UI/Layout/ClipChord.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Colours = Stylesheet::Colours;

// Both lists follow the order of the cells behind the source chord, so entry 0 names cell 1: for A
// minor, "Parallel Major" belongs to the cell holding "A maj". The lists are compared whole, so
// the order counts too.
const juce::StringArray minorSource { "Parallel Major", "Leading Tone", "Relative Major", "Maj. Dominant", "Common Third" };
const juce::StringArray majorSource { "Parallel Minor", "Leading Tone", "Relative Minor", "Min. Subdominant", "Common Third" };

struct NeoRiemannianView : Tonvia::Test::CreateRowsFixture
{
    explicit NeoRiemannianView (int offset = 0)
    {
        view = std::make_unique<NeoRiemannianComponent> (processor(), &selection);
        view->setSize (1194, 509);
        view->setOffset (offset);
    }

    ParameterManager& parameters() { return processor().getParameterManager(); }
    State::CreateArrangementManager::ArrangementRef row (int index) { return manager().getNeoRiemannianArrangement (index); }

    // What a Main Track chord dropped on the row's drop zone does: the manager fills the row
    // from it and the lane tells the view.
    void drop (int index, size_t mainChord)
    {
        // mainChord indexes the clips of the main master track. The tests rely on clip 0 being a
        // major chord and clip 1 being A minor.
        const auto clip = main().getClip (mainMaster()->getClips()[mainChord]);
        manager().updateNeoRiemannianArrangement (index, copyChordOfClip (*clip));
        view->getRow (index).onDrop();
    }

    void select (int index, size_t cell)
    {
        const auto clips = clipsOf (row (index));
        // A fatal assertion leaves just this helper: if the row is too short, the failure is
        // recorded, the selection stays as it was and the calling test goes on.
        ASSERT_LT (cell, clips.size());
        selection.clearSelection();
        selection.addItem (clips[cell], true);
    }

    std::vector<std::vector<ClipPtr>> allRows()
    {
        // Comparing two of these snapshots compares the ClipPtr handles row by row, not the notes,
        // so a row refilled with new clips counts as changed even when its chords sound the same.
        std::vector<std::vector<ClipPtr>> rows;
        for (int index = 0; index < NeoRiemannianComponent::numRows; ++index)
            rows.push_back (clipsOf (row (index)));
        return rows;
    }

    // The view holds a pointer to the inherited selection. Members of the derived struct are
    // destroyed before those of its base, so the view goes first.
    std::unique_ptr<NeoRiemannianComponent> view;
};

TEST (NeoRiemannianComponentTest, ADroppedChordNamesItsTransformationsByItsKind)
{
    for (const auto& [mainChord, relations] : { std::pair { size_t { 1 }, minorSource }, std::pair { size_t { 0 }, majorSource } })
    {
        // A new fixture for each source starts with empty rows, so names from the minor drop
        // cannot reach the major check.
        NeoRiemannianView fixture;
        fixture.drop (0, mainChord);

        EXPECT_EQ (fixture.clipsOf (fixture.row (0)).size(), 6u) << "the chord and its five transformations";
        EXPECT_EQ (fixture.view->getRelations (0), relations);
        EXPECT_TRUE (fixture.view->getRelations (1).isEmpty());

        if (mainChord == 1)
        {
            EXPECT_EQ (fixture.chordNames (fixture.row (0))[1], "A maj") << "the parallel of A minor";
            const auto image = Tonvia::Test::renderComponent (*fixture.view, "neo_riemannian_a_minor");
            // The first relation stands in the 12 pixels under the third cell.
            EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 506, 136, 80, 12 }, Colours::ContentFill.overlaidWith (Colours::LabelDefault), 60));
        }
    }
}

TEST (NeoRiemannianComponentTest, SelectOnClickChainsRowsThroughTheSameCellOnlyWhileOn)
{
    NeoRiemannianView fixture;
    fixture.drop (0, 1);

    // Off: selections never fill a row.
    fixture.select (0, 1);
    EXPECT_TRUE (fixture.clipsOf (fixture.row (1)).empty());

    fixture.parameters().setValueFloat ("neo_riemannian_select_on_click", 1.0f, true);
    // Cell 2 of row 0 becomes cell 0 of row 1, and its five transformations fill the rest of that
    // row.
    fixture.select (0, 2);
    EXPECT_EQ (fixture.chordNames (fixture.row (1)).size(), 6);
    EXPECT_EQ (fixture.chordNames (fixture.row (1))[0], fixture.chordNames (fixture.row (0))[2]);

    // The same cell of the next row is another chord, though both rows number their clips alike.
    fixture.select (1, 2);
    EXPECT_EQ (fixture.chordNames (fixture.row (2)).size(), 6);
    EXPECT_EQ (fixture.chordNames (fixture.row (2))[0], fixture.chordNames (fixture.row (1))[2]);

    // The same chord again, or one of the last row, fills nothing.
    fixture.select (2, 2);
    // Row 2 has now filled row 3, and the snapshot is taken after that. The later select (3, 1)
    // depends on it: with row 3 still empty, the range check in select would fail.
    const auto chained = fixture.allRows();
    fixture.select (2, 2);
    EXPECT_EQ (fixture.allRows(), chained);
    fixture.select (3, 1);
    EXPECT_EQ (fixture.allRows(), chained);
    EXPECT_TRUE (fixture.view->getRelations (1).isEmpty()) << "only drops name a row";
}

TEST (NeoRiemannianComponentTest, TheMovementButtonsInvertTheOptionAndRefillTheRowsDownToTheFirstEmptyOne)
{
    NeoRiemannianView fixture;
    fixture.drop (0, 1);
    fixture.drop (1, 2);
    fixture.drop (3, 0);
    const auto before = fixture.allRows();
    // The option starts switched on, so the click that follows lands on the lit button and still
    // turns the option off. The two buttons show one parameter from opposite sides: 1 lights
    // Minimize, 0 lights Triads.
    ASSERT_TRUE (fixture.view->getMinimizeButton().getToggleState());

    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getMinimizeButton()));

    EXPECT_EQ (fixture.parameters().getValue ("neo_riemannian_minimize_movement"), 0.0f);
    EXPECT_FALSE (fixture.view->getMinimizeButton().getToggleState());
    EXPECT_TRUE (fixture.view->getTriadsButton().getToggleState());
    EXPECT_EQ (fixture.view->getTriadsLabel().findColour (juce::Label::textColourId), Colours::LabelActive);
    EXPECT_EQ (fixture.view->getMinimizeLabel().findColour (juce::Label::textColourId), Colours::LabelDefault);

    const auto after = fixture.allRows();
    EXPECT_NE (after[0], before[0]);
    EXPECT_NE (after[1], before[1]);
    EXPECT_TRUE (after[2].empty());
    EXPECT_EQ (after[3], before[3]) << "rows after the first empty one are left";

    // Plain triads: each transformation is a root-position triad.
    for (const auto& clip : after[0])
        EXPECT_EQ (clip->getNoteSequence()->getNotes().size(), 3u);

    // A click on the button that is now on inverts the option again.
    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getTriadsButton()));
    EXPECT_EQ (fixture.parameters().getValue ("neo_riemannian_minimize_movement"), 1.0f);
    EXPECT_TRUE (fixture.view->getMinimizeButton().getToggleState());
}

TEST (NeoRiemannianComponentTest, ClearAllEmptiesTheRowsAndTheirNames)
{
    NeoRiemannianView fixture;
    fixture.drop (0, 1);
    // Row 1 stays empty on purpose: clearing has to reach row 2 behind the gap, whereas a refill
    // stops at the first empty row.
    fixture.drop (2, 0);

    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getClearButton()));

    for (const auto& row : fixture.allRows())
        EXPECT_TRUE (row.empty());
    EXPECT_TRUE (fixture.view->getRelations (0).isEmpty());
    EXPECT_TRUE (fixture.view->getRelations (2).isEmpty());
}

TEST (NeoRiemannianComponentTest, EveryTransformationHeadingFitsItsBox)
{
    NeoRiemannianView fixture;
    for (int transform = 0; transform < NeoRiemannianComponent::numTransforms; ++transform)
    {
        const auto& heading = fixture.view->getHeading (transform);
        EXPECT_TRUE (Tonvia::Test::showsWholeText (heading)) << heading.getText() << " in " << heading.getBounds().toString();
    }
    Tonvia::Test::renderComponent (*fixture.view, "neo_riemannian_headings");
}

TEST (NeoRiemannianComponentTest, RowsAndDashesFollowTheOffset)
{
    for (const auto offset : { 0, 52 })
    {
        NeoRiemannianView fixture (offset);
        // Rows are 60 high and start 84 apart: row 3 is at 84 + 3 * 84 = 336. With an offset of 52
        // the two checked rows move to 136 and 388, while x and size stay the same.
        EXPECT_EQ (fixture.view->getRow (0).getBounds(), juce::Rectangle<int> (346, 84 + offset, 566, 60));
        EXPECT_EQ (fixture.view->getRow (3).getBounds(), juce::Rectangle<int> (346, 336 + offset, 566, 60));

        const auto image = Tonvia::Test::renderComponent (*fixture.view, "neo_riemannian_offset_" + juce::String (offset));
        EXPECT_TRUE (Tonvia::Test::anyPixelNear (image, { 459, 109 + offset, 16, 1 }, Colours::ContentFill.overlaidWith (Colours::SecHighlightDimmed), 30))
            << offset;
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
