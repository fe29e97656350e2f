/*
 * Tests the Colours sub-page, where each row has an octave stepper, a combo for its colour setting
 * and a row of chords. The tests act on these controls and compare them with the Create state,
 * which holds the octaves and settings, or with the tiles and pixels of the rows. That state
 * belongs to the processor and not to the view, so changes to it are put back: octaves in
 * TearDown, and the scale, setting and bass display at the end of the test that alters them.
 */
#include "UI/Layout/ColoursComponent.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/ColoursTrackViewComponent.h"

#include "Support/ComponentRender.h"
#include "Support/CreatePageFixture.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingPopUpOpener.h"

namespace
{
using Tonvia::Test::clickButton;
using Tonvia::UI::Layout::ColoursComponent;

class ColoursComponentTest : public Tonvia::Test::CreatePageTest
{
protected:
    ColoursComponentTest() { view.setBounds (0, 0, 1194, 509); }

    // Two is also the value a double click resets to. The loop runs before the base class tears
    // down, while the processor's state can still be reached.
    void TearDown() override
    {
        for (int row = 0; row < ColoursComponent::numRows; ++row)
            create().setColorsOctave (row, 2);
        CreatePageTest::TearDown();
    }

    static Tonvia::State::Create& create() { return processor().getCreateState(); }

    ColoursComponent view { processor(), &selection };
};

TEST_F (ColoursComponentTest, TheOctaveStaysWithinZeroToSixAndADoubleClickResetsItToTwo)
{
    struct Case
    {
        int start;
        bool up;
        int expected;
    };

    // Both limits are tried from the limit itself: 6 up stays 6 and 0 down stays 0. Starting at 3,
    // a step gives 4 or 2.
    for (const auto [start, up, expected] : { Case { 6, true, 6 }, Case { 0, false, 0 }, Case { 3, true, 4 }, Case { 3, false, 2 } })
    {
        const auto row = 1;
        create().setColorsOctave (row, start);
        auto& stepper = *view.getOctaveStepper (row);
        ASSERT_TRUE (clickButton (up ? stepper.getRightArrow() : stepper.getLeftArrow()));
        EXPECT_EQ (create().getColorsOctave (row), expected) << start << (up ? " up" : " down");
        Tonvia::Test::drainPostedMessages();
        // At a limit the click changes nothing, so the stepper's own value is compared only when a
        // step took place.
        if (expected != start)
        {
            EXPECT_EQ (stepper.getValue(), expected) << "the stepper shows a step";
        }
    }

    // Starts at 5, away from the default, so that the reset to 2 is a visible change.
    create().setColorsOctave (4, 5);
    auto& stepper = *view.getOctaveStepper (4);
    stepper.mouseDoubleClick (Tonvia::Test::mouseEventAt (stepper, { 45.0f, 16.0f }));
    EXPECT_EQ (create().getColorsOctave (4), 2);
    EXPECT_EQ (stepper.getValue(), 2.0);
}

TEST_F (ColoursComponentTest, TheComboArrowsStepTheColourSettingAndTheTextFollows)
{
    // One step forward, one back to the start, then one more back, so stepping backwards is also
    // tested from the original setting.
    for (const auto next : { true, false, false })
    {
        const auto before = create().getColourSettings (2);
        auto& combo = view.getCombo (2);
        (next ? combo.onNext : combo.onPrevious)();
        const auto expected = next ? before.next() : before.prev();
        EXPECT_EQ (create().getColourSettings (2).getName(), expected.getName());
        EXPECT_EQ (combo.getText(), expected.getName());
    }
    EXPECT_EQ (view.getCombo (0).getText(), create().getColorsVoicingString (0)) << "other rows keep theirs";
}

TEST_F (ColoursComponentTest, AComboClickOpensTheColoursPopUpForItsRowOnlyWithAnEditor)
{
    // Clicked before an opener exists, so this must simply do nothing. The single opening counted
    // below comes from the second click.
    view.getCombo (3).onClick();

    Tonvia::Test::RecordingPopUpOpener opener (processor());
    view.getCombo (3).onClick();
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Tonvia::UI::Components::PopUpOpener::colours);
    ASSERT_TRUE (opener.openings[0].settings.has_value());
    EXPECT_EQ (opener.openings[0].settings->arrangementUid, manager().getColorsArrangement (3).lock()->getUid());
    EXPECT_TRUE (opener.openings[0].settings->isInstrument);
    EXPECT_EQ (opener.openings[0].settings->trackUid, 0u);
}

TEST_F (ColoursComponentTest, AWideRowShowsOnlySevenSlotBackgrounds)
{
    auto& row = *view.getChordRow (0);
    // With the clips gone, whatever is painted at the sample points comes from the row itself and
    // not from a chord tile.
    manager().clearClips (manager().getColorsArrangement (0));
    const auto slot = row.seqTimeToXFloat (row.getBarLength());
    row.setSize (juce::roundToInt (slot * 12.0f), 60);
    const auto image = Tonvia::Test::renderComponent (row);

    // Checks both sides of the limit: slots 0 to 6 must be painted and slots 7 to 11 must be
    // blank.
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ (Tonvia::Test::anyPainted (image, juce::Rectangle<int> (juce::roundToInt (slot * index) + 4, 40, 4, 4)), index < 7)
            << "slot " << index;
}

TEST_F (ColoursComponentTest, InvertedSeventhsShowTheScalesSeventhsOverTheirBass)
{
    auto& browse = processor().getBrowseState();
    const auto previousScale = browse.getScaleId();
    const auto previousSetting = create().getColourSettings (0);
    parameters().setValueFloat ("show_bass_inversion", 1.0f, false);
    browse.setSelectedScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("D Major scale")->getScaleId());
    manager().applyColourSettings (manager().getColorsArrangement (0).lock()->getUid(),
                                   { Tonvia::State::ColourCategory::Inversion, Tonvia::State::InversionSubcategory::SeventhsInverted });
    Tonvia::Test::drainPostedMessages();

    auto& row = *view.getChordRow (0);
    juce::StringArray shown;
    // Clip views that are not chord tiles are skipped, so the joined text holds just the names of
    // chords, in the order of the row's views.
    for (const auto& clipView : row.getTrackComponent().getClipComponents())
        if (const auto* tile = dynamic_cast<const Tonvia::UI::Components::ChordComponent*> (clipView.get()))
            shown.add (tile->getShownName());

    // The bass moves through third, fifth and seventh in turn: F# is the third of D, B the fifth
    // of E, E the seventh of F#, and then the cycle starts again with B under G.
    EXPECT_EQ (shown.joinIntoString (", "), "D maj7 / F#, E min7 / B, F# min7 / E, G maj7 / B, A 7 / E, B min7 / A, C# min7(b5) / E");
    Tonvia::Test::renderComponentOver (view, juce::Colours::black, "colours-inv-7ths-inverted-d-major");

    // A failed EXPECT does not leave the test, so these restoring calls run even if the names
    // differ.
    manager().applyColourSettings (manager().getColorsArrangement (0).lock()->getUid(), previousSetting);
    parameters().setValueFloat ("show_bass_inversion", 0.0f, false);
    browse.setSelectedScale (previousScale);
}

TEST_F (ColoursComponentTest, TheOffsetMovesEveryRowDown)
{
    // The positions are copied before the offset is set. One combo, one chord row and one toggle
    // stand for the three kinds of control that must move by the same amount.
    const auto before = std::vector { view.getCombo (4).getY(), view.getChordRow (4)->getY(), view.getBindToggle (0).getY() };
    view.setOffset (52);
    EXPECT_EQ ((std::vector { view.getCombo (4).getY(), view.getChordRow (4)->getY(), view.getBindToggle (0).getY() }),
               (std::vector { before[0] + 52, before[1] + 52, before[2] + 52 }));
}
} // namespace
