#include "Support/ComponentRender.h"
#include "Support/CreateNotices.h"
#include "Support/CreateRowsFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/ModalInterchangeComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Colours = Stylesheet::Colours;

struct ModalView : Tonvia::Test::CreateRowsFixture
{
    explicit ModalView (float voicing, int offset = 0)
    {
        parameters().setValueFloat ("mod_int_voicing", voicing, false);
        view = std::make_unique<ModalInterchangeComponent> (processor(), &selection);
        view->setSize (1194, 509);
        view->setOffset (offset);
    }

    ParameterManager& parameters() { return processor().getParameterManager(); }

    std::vector<bool> buttonStates()
    {
        std::vector<bool> states;
        for (int type = 0; type < ModalInterchangeComponent::numChordTypes; ++type)
            states.push_back (view->getChordTypeButton (type).getToggleState());
        return states;
    }

    std::vector<bool> highlightedLabels()
    {
        std::vector<bool> highlighted;
        for (int type = 0; type < ModalInterchangeComponent::numChordTypes; ++type)
            highlighted.push_back (view->getChordTypeLabel (type).findColour (juce::Label::textColourId) == Colours::LabelActive);
        return highlighted;
    }

    std::unique_ptr<ModalInterchangeComponent> view;
    Tonvia::Test::CreateNotices notices { processor().getCreateState() };
};

TEST (ModalInterchangeComponentTest, TheButtonsShowTheParameterAtConstructionWithPlainLabels)
{
    for (const auto& [voicing, on] : { std::pair { 2.0f, 2 }, std::pair { 0.0f, 0 }, std::pair { 4.0f, 4 } })
    {
        ModalView fixture (voicing);
        auto expected = std::vector<bool> (5, false);
        expected[static_cast<size_t> (on)] = true;

        EXPECT_EQ (fixture.buttonStates(), expected) << voicing;
        EXPECT_EQ (fixture.highlightedLabels(), std::vector<bool> (5, false));
        EXPECT_TRUE (fixture.notices.modalVoicings.empty()) << "the model is not told at construction";
    }
}

TEST (ModalInterchangeComponentTest, AChordTypeClickMovesTheRadioSetsTheParameterAndTheModelOnce)
{
    ModalView fixture (2.0f);
    const auto firstRow = fixture.manager().getModalInterchangeArrangement (0);
    const auto before = fixture.clipsOf (firstRow);
    ASSERT_FALSE (before.empty());

    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getChordTypeButton (3)));
    EXPECT_EQ (fixture.buttonStates(), (std::vector { false, false, false, true, false }));
    EXPECT_EQ (fixture.highlightedLabels(), (std::vector { false, false, false, true, false }));
    EXPECT_EQ (fixture.parameters().getValue ("mod_int_voicing"), 3.0f);
    EXPECT_EQ (fixture.processor().getCreateState().getModalVoicing(), 6);
    EXPECT_EQ (fixture.notices.modalVoicings, std::vector<int> { 6 });

    const auto refilled = fixture.clipsOf (firstRow);
    EXPECT_NE (refilled, before);
    EXPECT_EQ (refilled.front()->getNoteSequence()->getNotes().size(), 6u) << "eleventh chords";

    // Clicked again: the parameter is set again, the unchanged voicing refills nothing.
    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getChordTypeButton (3)));
    EXPECT_EQ (fixture.buttonStates(), (std::vector { false, false, false, true, false }));
    EXPECT_EQ (fixture.notices.modalVoicings, std::vector<int> { 6 });
    EXPECT_EQ (fixture.clipsOf (firstRow), refilled);
}

TEST (ModalInterchangeComponentTest, EachRowIsNamedAfterTheModeItShows)
{
    ModalView fixture (0.0f);
    struct Case
    {
        int row;
        juce::String mode, third;
    };

    // The modes of C: the third chord tells them apart.
    for (const auto& [row, mode, third] : { Case { 0, "Major", "E min" }, Case { 3, "Lydian", "E min" },
                                            Case { 4, "Mixolydian", "E dim" }, Case { 5, "Minor", "D#/Eb maj" } })
    {
        EXPECT_EQ (fixture.view->getModeLabel (row).getText(), mode);
        EXPECT_EQ (fixture.chordNames (fixture.manager().getModalInterchangeArrangement (row))[2], third) << mode;
    }
    EXPECT_EQ (fixture.chordNames (fixture.manager().getModalInterchangeArrangement (3))[3], "F#/Gb dim") << "Lydian's raised fourth";
}

TEST (ModalInterchangeComponentTest, TheRowsAndCaptionsSitWhereTheOffsetPutsThem)
{
    for (const auto offset : { 0, 52 })
    {
        ModalView fixture (0.0f, offset);
        auto& view = *fixture.view;

        EXPECT_EQ (view.getRow (0).getBounds(), juce::Rectangle<int> (346, 22 + offset, 566, 60));
        EXPECT_EQ (view.getRow (6).getBounds(), juce::Rectangle<int> (346, 394 + offset, 566, 60));
        EXPECT_EQ (view.getChordTypeButton (4).getBounds(), juce::Rectangle<int> (108, 266 + offset, 20, 20));
        EXPECT_EQ (view.getChordTypeLabel (4).getBounds(), juce::Rectangle<int> (118, 259 + offset, 46, 29));

        Tonvia::Test::renderComponent (view, "modal_interchange_offset_" + juce::String (offset));
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
