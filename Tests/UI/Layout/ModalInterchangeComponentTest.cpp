/*
 * Tests a view with one row of chords per mode and a radio group that picks the chord type. A
 * click travels from the button to a parameter and to the create state, whose change refills the
 * rows; a change of the browsed scale refills and renames them too. The fixture sets the parameter
 * before it builds the view and records the voicings the create state announces. The tests compare
 * buttons, labels, parameter, model and clips to see that these agree and that nothing is
 * announced twice.
 */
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
        // Set before the view is created, because the view takes its first button state from the
        // parameter.
        parameters().setValueFloat ("mod_int_voicing", voicing, false);
        view = std::make_unique<ModalInterchangeComponent> (processor(), &selection);
        view->setSize (1194, 509);
        view->setOffset (offset);
    }

    ParameterManager& parameters() { return processor().getParameterManager(); }

    std::vector<bool> buttonStates()
    {
        std::vector<bool> states;
        // One entry per chord type in button order, so a comparison also catches a second button
        // left on.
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
    // Member initialisers run before the constructor's body, so this is already listening when the
    // view is built. Otherwise an announcement made during construction would go unseen.
    Tonvia::Test::CreateNotices notices { processor().getCreateState() };
};

TEST (ModalInterchangeComponentTest, TheButtonsShowTheParameterAtConstructionWithPlainLabels)
{
    // A middle value and both ends of the five types are tried, so a fixed default could not pass.
    for (const auto& [voicing, on] : { std::pair { 2.0f, 2 }, std::pair { 0.0f, 0 }, std::pair { 4.0f, 4 } })
    {
        ModalView fixture (voicing);
        auto expected = std::vector<bool> (5, false);
        expected[static_cast<size_t> (on)] = true;

        EXPECT_EQ (fixture.buttonStates(), expected) << voicing;
        // The button is on but its label stays plain: the highlight comes with a click, not with
        // the initial state.
        EXPECT_EQ (fixture.highlightedLabels(), std::vector<bool> (5, false));
        EXPECT_TRUE (fixture.notices.modalVoicings.empty()) << "the model is not told at construction";
    }
}

TEST (ModalInterchangeComponentTest, AChordTypeClickMovesTheRadioSetsTheParameterAndTheModelOnce)
{
    ModalView fixture (2.0f);
    const auto firstRow = fixture.manager().getModalInterchangeArrangement (0);
    // Kept to show later that the click really replaced the clips.
    const auto before = fixture.clipsOf (firstRow);
    ASSERT_FALSE (before.empty());

    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getChordTypeButton (3)));
    EXPECT_EQ (fixture.buttonStates(), (std::vector { false, false, false, true, false }));
    EXPECT_EQ (fixture.highlightedLabels(), (std::vector { false, false, false, true, false }));
    // The parameter holds the button's index, 3, while the model holds the number of notes in a
    // chord, 6.
    EXPECT_EQ (fixture.parameters().getValue ("mod_int_voicing"), 3.0f);
    EXPECT_EQ (fixture.processor().getCreateState().getModalVoicing(), 6);
    EXPECT_EQ (fixture.notices.modalVoicings, std::vector<int> { 6 });

    const auto refilled = fixture.clipsOf (firstRow);
    // The lists hold the clips themselves, so they differ once the row has been refilled, whatever
    // the chords are.
    EXPECT_NE (refilled, before);
    EXPECT_EQ (refilled.front()->getNoteSequence()->getNotes().size(), 6u) << "eleventh chords";

    // Clicked again: the parameter is set again, the unchanged voicing refills nothing.
    ASSERT_TRUE (Tonvia::Test::clickButton (fixture.view->getChordTypeButton (3)));
    EXPECT_EQ (fixture.buttonStates(), (std::vector { false, false, false, true, false }));
    // Still a single entry: the second click reached the parameter but announced no new voicing.
    // The unchanged clips below confirm that no row was rebuilt.
    EXPECT_EQ (fixture.notices.modalVoicings, std::vector<int> { 6 });
    EXPECT_EQ (fixture.clipsOf (firstRow), refilled);
}

TEST (ModalInterchangeComponentTest, EachRowIsNamedAfterTheModeItShows)
{
    // Type 0 gives triads, which is why the expected names are plain major, minor, diminished and
    // augmented chords.
    ModalView fixture (0.0f);
    struct Case
    {
        // The rows are parallel modes on one root, not modes that share the scale's notes. For D
        // minor, row 2 is Major and starts with D maj; the relative major would start with F maj.
        // The row field says which row's chords are compared.
        const char* browse;
        juce::StringArray modes;
        int row;
        juce::StringArray chords;
    };

    // The labels follow the rows, which start from the Browse scale's own mode; one row's chords
    // (spelled from the key's root) show that the label names what it holds.
    const Case cases[] {
        { "C Major scale", { "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian" }, 3,
          { "C maj", "D maj", "E min", "F# dim", "G maj", "A min", "B min" } },
        { "D#/Eb Major scale", { "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Minor", "Locrian" }, 2,
          { "Eb min", "Fb maj", "Gb maj", "Ab min", "Bb dim", "Cb maj", "Db min" } },
        { "D Minor scale", { "Minor", "Locrian", "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian" }, 0,
          { "D min", "E dim", "F maj", "G min", "A min", "Bb maj", "C maj" } },
        { "D Minor scale", { "Minor", "Locrian", "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian" }, 2,
          { "D maj", "E min", "F# min", "G maj", "A maj", "B min", "C# dim" } },
        { "F#/Gb Minor scale", { "Minor", "Locrian", "Major", "Dorian", "Phrygian", "Lydian", "Mixolydian" }, 3,
          { "F# min", "G# min", "A maj", "B maj", "C# min", "D# dim", "E maj" } },
        { "A Harmonic Minor scale", { "Harmonic Minor", "Locrian #6", "Ionian #5", "Dorian #4", "Phrygian Dominant", "Lydian #2", "Ultralocrian" }, 4,
          { "A maj", "Bb maj", "C# dim", "D min", "E dim", "F aug", "G min" } },
    };

    for (const auto& c : cases)
    {
        // The same view is used for all the scales, so its labels and rows have to follow each
        // change and keep nothing from the previous case.
        Tonvia::Test::CreateRowsFixture::selectScale (fixture.processor().getBrowseState(), c.browse);

        juce::StringArray labels;
        for (int row = 0; row < ModalInterchangeComponent::numModes; ++row)
            labels.add (fixture.view->getModeLabel (row).getText());
        EXPECT_EQ (labels, c.modes) << c.browse;

        juce::StringArray shown;
        for (const auto& clip : fixture.clipsOf (fixture.manager().getModalInterchangeArrangement (c.row)))
            shown.add (clip->getNoteSequence()->getChordName (false));
        // The names check the spelling as well: E flat Phrygian has to read Fb maj and Cb maj, not
        // E maj and B maj.
        EXPECT_EQ (shown, c.chords) << c.browse << ", row " << c.row;

        // The scale name is turned into a usable file name: "D#/Eb Major scale" loses its last
        // word, and the replacements then make it "DsxEb_Major".
        Tonvia::Test::renderComponent (*fixture.view, "modal_interchange_" + juce::String (c.browse).upToFirstOccurrenceOf (" scale", false, false)
                                                                                     .replaceCharacters (" #/", "_sx"));
    }
}

TEST (ModalInterchangeComponentTest, TheRowsAndCaptionsSitWhereTheOffsetPutsThem)
{
    for (const auto offset : { 0, 52 })
    {
        ModalView fixture (0.0f, offset);
        auto& view = *fixture.view;

        EXPECT_EQ (view.getRow (0).getBounds(), juce::Rectangle<int> (346, 22 + offset, 566, 60));
        // Seven rows of 60 pixels with gaps of 2 put the last one at 22 + 6 * 62 = 394. The offset
        // is added to y only, for the rows as for the buttons and their labels.
        EXPECT_EQ (view.getRow (6).getBounds(), juce::Rectangle<int> (346, 394 + offset, 566, 60));
        EXPECT_EQ (view.getChordTypeButton (4).getBounds(), juce::Rectangle<int> (108, 266 + offset, 20, 20));
        EXPECT_EQ (view.getChordTypeLabel (4).getBounds(), juce::Rectangle<int> (118, 259 + offset, 46, 29));

        Tonvia::Test::renderComponent (view, "modal_interchange_offset_" + juce::String (offset));
    }
}
} // namespace
} // namespace Tonvia::UI::Layout
