#include "UI/Layout/ColoursComponent.h"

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

    for (const auto [start, up, expected] : { Case { 6, true, 6 }, Case { 0, false, 0 }, Case { 3, true, 4 }, Case { 3, false, 2 } })
    {
        const auto row = 1;
        create().setColorsOctave (row, start);
        auto& stepper = *view.getOctaveStepper (row);
        ASSERT_TRUE (clickButton (up ? stepper.getRightArrow() : stepper.getLeftArrow()));
        EXPECT_EQ (create().getColorsOctave (row), expected) << start << (up ? " up" : " down");
        Tonvia::Test::drainPostedMessages();
        if (expected != start)
        {
            EXPECT_EQ (stepper.getValue(), expected) << "the stepper shows a step";
        }
    }

    create().setColorsOctave (4, 5);
    auto& stepper = *view.getOctaveStepper (4);
    stepper.mouseDoubleClick (Tonvia::Test::mouseEventAt (stepper, { 45.0f, 16.0f }));
    EXPECT_EQ (create().getColorsOctave (4), 2);
    EXPECT_EQ (stepper.getValue(), 2.0);
}

TEST_F (ColoursComponentTest, TheComboArrowsStepTheColourSettingAndTheTextFollows)
{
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
    manager().clearClips (manager().getColorsArrangement (0));
    const auto slot = row.seqTimeToXFloat (row.getBarLength());
    row.setSize (juce::roundToInt (slot * 12.0f), 60);
    const auto image = Tonvia::Test::renderComponent (row);

    for (int index = 0; index < 12; ++index)
        EXPECT_EQ (Tonvia::Test::anyPainted (image, juce::Rectangle<int> (juce::roundToInt (slot * index) + 4, 40, 4, 4)), index < 7)
            << "slot " << index;
}

TEST_F (ColoursComponentTest, TheOffsetMovesEveryRowDown)
{
    const auto before = std::vector { view.getCombo (4).getY(), view.getChordRow (4)->getY(), view.getBindToggle (0).getY() };
    view.setOffset (52);
    EXPECT_EQ ((std::vector { view.getCombo (4).getY(), view.getChordRow (4)->getY(), view.getBindToggle (0).getY() }),
               (std::vector { before[0] + 52, before[1] + 52, before[2] + 52 }));
}
} // namespace
