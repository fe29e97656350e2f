/*
 * Checks the instrument panel: the humanize, motion, semitone and keys lock controls, and the
 * choice between keyboard and fretboard. The Panel fixture supplies the processor and tracks but
 * builds the component on request, so a test can prepare parameters, transforms or chords first
 * and see what the panel makes of them. Controls are then worked by clicks, menu results or direct
 * calls to the panel's mouse and timer handlers. Results are read from parameters, clip
 * transforms, the undo list and the state of the child components.
 */
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Support/PaintedText.h"
#include "Support/ComponentRender.h"
#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "Support/RecordingPopUpOpener.h"
#include "UI/Layout/KeyboardComponent.h"
#include "UI/Style/Colours.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::clickButton;

// A processor with the panel at the editor's size; parameters are set before the panel is built.
struct Panel : Tonvia::Test::LaneFixture
{
    void set (const juce::String& id, float value) { processor().getParameterManager().setValueFloat (id, value, false); }
    float value (const juce::String& id) { return processor().getParameterManager().getValue (id); }

    KeyboardComponent& build()
    {
        // A second call would destroy the earlier panel, so references taken from it must not be
        // used after that.
        panel = std::make_unique<KeyboardComponent> (processor(), &selection);
        // The x positions in the mouse test below depend on the layout at this size.
        panel->setSize (1292, 144);
        return *panel;
    }

    int semitones (const ClipPtr& clip)
    {
        const auto transform = clip->getNoteSequence()->getTransformOfType (typeid (Sequencer::Transforms::Modifiers::Semitones), true).lock();
        // A missing property reads as 0, the same as a chord that has not been transposed.
        return transform->properties.getOrDefault ("semitones", 0);
    }

    // Setting up a test may leave entries of its own, so tests take this count beforehand and
    // compare the difference.
    int undoSteps() { return undoManager().getUndoDescriptions().size(); }

    // As a member of the derived struct it is destroyed before the LaneFixture base, whose
    // processor and selection it was built on.
    std::unique_ptr<KeyboardComponent> panel;
};

juce::Colour textColour (const juce::Label& label)
{
    return label.findColour (juce::Label::textColourId);
}

TEST (KeyboardComponentTest, HumanizeDivisionAndAmountBelongToSwingAndQuantizeAndAllFollowThePower)
{
    struct Case
    {
        bool power;
        int type;
        bool typeEnabled, divisionEnabled;
    };

    for (const auto& [power, type, typeEnabled, divisionEnabled] : { Case { true, 2, true, false }, // "Timing"
                                                                     Case { true, 4, true, true },  // "Swing"
                                                                     Case { false, 4, false, false } })
    {
        Panel fixture;
        auto& panel = fixture.build();
        auto& parameters = fixture.processor().getParameterManager();

        // Menu results run one above the parameter value, since a JUCE menu returns 0 when it is
        // dismissed: "Swing", value 4, is picked with result 5.
        panel.getHumanizeType().handleMenuResult (type + 1, parameters.getParamData ("global_humanize_type"));
        // A click flips the toggle, so it is sent just when the present state differs from the
        // wanted one.
        if (panel.getHumanizeToggle().getToggleState() != power)
        {
            ASSERT_TRUE (clickButton (panel.getHumanizeToggle()));
        }

        // In the third case the type still reads 4 with the power off: switching off greys the
        // controls but keeps the choice.
        EXPECT_EQ (fixture.value ("global_humanize_type"), static_cast<float> (type));
        EXPECT_EQ (panel.getHumanizeType().isEnabled(), typeEnabled) << power << " " << type;
        EXPECT_EQ (panel.getHumanizeDivision().isEnabled(), divisionEnabled) << power << " " << type;
        EXPECT_EQ (panel.getHumanizeAmount().isEnabled(), divisionEnabled) << power << " " << type;
    }
}

TEST (KeyboardComponentTest, TheGlobalMotionShowsItsOwnTimingSlider)
{
    struct Case
    {
        const char* motion;
        bool arpeggio, expression;
    };
    constexpr Sequencer::ActionContext silent { false, true, true, false };

    for (const auto& [motion, arpeggio, expression] : { Case { "arpeggio", true, false }, Case { "performance", false, true },
                                                        Case { "strumming", false, false } })
    {
        Panel fixture;
        auto& project = fixture.processor().getProject();
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. The transform is created before build(), so the panel meets it on
        // construction.
        if (motion == std::string ("arpeggio"))
            project.createGlobalTransform<Sequencer::Arpeggio::Transform> (silent);
        else if (motion == std::string ("performance"))
            project.createGlobalTransform<Sequencer::Expression::Performances::Transform> (juce::Uuid(), silent);
        else
            project.createGlobalTransform<Sequencer::Strumming::Transform> (Sequencer::Strumming::ProfileType::Slow, silent);

        auto& panel = fixture.build();
        // Asking for the shared base type finds whichever of the three motions was created above.
        const auto global = project.getGlobalTransformWithType<Sequencer::MotionTransform>().lock();

        // Strumming expects neither of these two sliders, so a slider left visible from another
        // motion would fail here.
        EXPECT_EQ (panel.getArpeggioTiming().isVisible(), arpeggio) << motion;
        EXPECT_EQ (panel.getExpressionTiming().isVisible(), expression) << motion;
        EXPECT_EQ (panel.getMotionName().getText(), global->getTitle()) << motion;
        EXPECT_EQ (panel.getMotionHeading().getText(), global->getMainTitle()) << motion;
        EXPECT_TRUE (Tonvia::Test::showsWholeText (panel.getMotionHeading())) << panel.getMotionHeading().getText();
        Tonvia::Test::renderComponent (panel, juce::String ("instrument_panel_") + motion);
    }
}

TEST (KeyboardComponentTest, OpeningThePanelOnlyPaintsTheMotionPowerAndAClickIsOneStep)
{
    Panel fixture;
    // The parameter says off while the model, two steps below, says not bypassed. That
    // disagreement would expose a panel that writes its opening state into the model.
    fixture.set ("global_motion_power", 0.0f);
    const auto motion = fixture.processor().getProject().getGlobalTransformWithType<Sequencer::MotionTransform>().lock();
    ASSERT_NE (motion, nullptr);
    motion->properties.set ("bypass", false, {});
    // Counted after the set-up, so edits made there do not enter the comparison.
    const auto steps = fixture.undoSteps();

    auto& panel = fixture.build();

    // The default is the opposite of the expected value, so a missing property fails as well; the
    // later check for true uses false in the same way.
    EXPECT_FALSE (motion->properties.getOrDefault ("bypass", true)) << "the model is left as it was";
    EXPECT_EQ (fixture.undoSteps(), steps);
    // The looks follow the parameter, which is off, even though the model's motion is not
    // bypassed.
    EXPECT_EQ (textColour (panel.getMotionHeading()), Colours::LabelDefaultDisabled);
    EXPECT_FALSE (panel.getArpeggioTiming().isEnabled());

    // Turning it on agrees with the model, so only the looks change; turning it off is a step.
    ASSERT_TRUE (clickButton (panel.getMotionToggle()));
    EXPECT_FALSE (motion->properties.getOrDefault ("bypass", true));
    EXPECT_EQ (textColour (panel.getMotionHeading()), Colours::LabelDefault);
    EXPECT_TRUE (panel.getArpeggioTiming().isEnabled());

    ASSERT_TRUE (clickButton (panel.getMotionToggle()));
    EXPECT_TRUE (motion->properties.getOrDefault ("bypass", false));
    // Two clicks have been made by now, yet one step was added: the first click changed nothing in
    // the model.
    EXPECT_EQ (fixture.undoSteps(), steps + 1);
}

TEST (KeyboardComponentTest, TheSemitoneButtonsStepEveryMainChordWithinAnOctave)
{
    Panel fixture;
    const auto master = fixture.mainMaster();
    std::vector<Panel::ClipPtr> chords;
    for (int index = 0; index < 3; ++index)
        chords.push_back (fixture.placeChord (*master, index * 3840.0, 3840.0));
    auto& panel = fixture.build();
    // Taken after the chords are placed, so what follows counts the button's steps alone.
    const auto steps = fixture.undoSteps();

    ASSERT_TRUE (clickButton (panel.getMinusButton()));
    for (const auto& chord : chords)
        EXPECT_EQ (fixture.semitones (chord), -1);
    EXPECT_EQ (fixture.undoSteps(), steps + 3) << "one undoable step per chord";

    // With the click above this makes 15, three more than the 12 semitones the range allows.
    for (int click = 0; click < 14; ++click)
        ASSERT_TRUE (clickButton (panel.getMinusButton()));
    for (const auto& chord : chords)
        EXPECT_EQ (fixture.semitones (chord), -12) << "never below the transform's range";
    // Twelve clicks took effect on three chords, 12 x 3 = 36; the three clicks at the limit added
    // nothing.
    EXPECT_EQ (fixture.undoSteps(), steps + 36) << "no step at the limit";

    ASSERT_TRUE (clickButton (panel.getPlusButton()));
    // One click up from the limit gives -11. Had the surplus clicks been remembered, the chords
    // would stand at -14.
    for (const auto& chord : chords)
        EXPECT_EQ (fixture.semitones (chord), -11);
}

TEST (KeyboardComponentTest, ATransposedChordIsNamedByTheKeysSide)
{
    struct Case
    {
        const char* key;
        std::vector<unsigned char> keys;
        // The name expected after one click up. G B D (55, 59, 62) becomes 56, 60, 63, which could
        // be spelt from G# or Ab; these keys call for the flat.
        const char* raised;
    };

    // Raised a semitone each chord leaves the key; a lowered degree reads as a flat.
    for (const auto& [key, keys, raised] : { Case { "C Major scale", { 62, 66, 69, 73 }, "Eb maj7" }, Case { "F Major scale", { 55, 59, 62 }, "Ab maj" },
                                             Case { "G Major scale", { 62, 66, 69 }, "Eb maj" } })
    {
        Panel fixture;
        // The scale is chosen before the chord is placed and raised, so the key is already known
        // when the name is formed.
        fixture.processor().getBrowseState().setSelectedScale (MusicTheory::ScalesData::get().getScaleFromName (key)->getScaleId());
        const auto chord = fixture.placeChord (*fixture.mainMaster(), 0.0, 3840.0, keys);
        auto& panel = fixture.build();

        ASSERT_TRUE (clickButton (panel.getPlusButton()));
        EXPECT_EQ (juce::String (chord->getNoteSequence()->getChordName (false)), raised) << key;
    }
}

TEST (KeyboardComponentTest, TheCircleOfFifthsGreysTheKeysLockAtTheNextTick)
{
    Panel fixture;
    // With the lock's power on, its type control starts enabled, so the greying seen later can be
    // put down to the page change.
    fixture.set ("global_keys_lock_power", 1.0f);
    auto& panel = fixture.build();
    ASSERT_TRUE (panel.getKeysLockType().isEnabled());
    // In milliseconds. The test calls timerCallback itself, so it does not have to wait for this
    // timer.
    EXPECT_EQ (panel.getTimerInterval(), 20);

    // Both parameters are needed for the mode: the tab has to be 1 and the create mode 0, as the
    // assertion below confirms.
    fixture.set (Plugin::ParameterIDs::mainTabs, 1.0f);
    fixture.set (Plugin::ParameterIDs::createMode, 0.0f);
    ASSERT_TRUE (fixture.processor().isInCircleOfFifthMode());
    panel.timerCallback();

    EXPECT_FALSE (panel.getKeysLockToggle().isEnabled());
    EXPECT_FALSE (panel.getKeysLockType().isEnabled());
    EXPECT_EQ (textColour (panel.getKeysLockHeading()), Colours::LabelDefaultDisabled);

    // Leaving the tab is enough to end the mode. The lock's power was left at 1 throughout, so the
    // controls come back enabled.
    fixture.set (Plugin::ParameterIDs::mainTabs, 0.0f);
    panel.timerCallback();
    EXPECT_TRUE (panel.getKeysLockType().isEnabled());
    EXPECT_EQ (textColour (panel.getKeysLockHeading()), Colours::LabelDefault);
}

TEST (KeyboardComponentTest, TheViewTogglesChooseTheKeyboardTheFretboardOrTheRowAlone)
{
    struct Case
    {
        bool fretboardToggle;
        // The value expected in key_fret_mode: 1 for the keyboard, 2 for the fretboard, 0 for
        // neither.
        float mode;
        bool keyboard, fretboard;
    };

    // From the keyboard: the fretboard toggle shows the fretboard; then the keyboard toggle
    // shows the keyboard again; then it collapses the panel.
    Panel fixture;
    // One panel goes through the three cases, each starting from the state the last one left, so
    // their order matters.
    auto& panel = fixture.build();
    for (const auto& [fretboardToggle, mode, keyboard, fretboard] : { Case { true, 2.0f, false, true }, Case { false, 1.0f, true, false },
                                                                      Case { false, 0.0f, false, false } })
    {
        auto& toggle = fretboardToggle ? panel.getFretboardToggle() : panel.getKeyboardToggle();
        // Flips the button silently, as a real click would have done by the time the panel,
        // listening to its toggles, hears the mouse-up.
        toggle.setToggleState (! toggle.getToggleState(), juce::dontSendNotification);
        panel.mouseUp (Tonvia::Test::mouseEventAt (toggle, { 10.0f, 10.0f }));

        EXPECT_EQ (fixture.value ("key_fret_mode"), mode);
        EXPECT_EQ (panel.getKeyboard().isVisible(), keyboard) << mode;
        EXPECT_EQ (panel.getFretboard().isVisible(), fretboard) << mode;
        EXPECT_EQ (panel.getGuitarColumn().isVisible(), fretboard) << mode;
        // Both toggles are checked after each click because choosing one view must also clear the
        // other's toggle.
        EXPECT_EQ (panel.getKeyboardToggle().getToggleState(), keyboard) << mode;
        EXPECT_EQ (panel.getFretboardToggle().getToggleState(), fretboard) << mode;
    }
}

TEST (KeyboardComponentTest, TheMotionArrowsShowOnlyOverTheMotionWhileItIsOn)
{
    Panel fixture;
    // Collects the steps and openings the panel asks for, so they can be read back below.
    Tonvia::Test::RecordingPopUpOpener opener (fixture.processor());
    fixture.set ("global_motion_power", 1.0f);
    auto& panel = fixture.build();
    // Moves along one height inside the panel: x 200 is over the motion and x 360 is beyond it.
    const auto move = [&] (float x) { panel.mouseMove (Tonvia::Test::mouseEventAt (panel, { x, 20.0f })); };

    move (200.0f);
    EXPECT_TRUE (panel.getNextMotionArrow().isVisible());
    // The name gives up 48 of its 112 pixels while the arrows show and takes them back when they
    // go.
    EXPECT_EQ (panel.getMotionName().getWidth(), 64);
    ASSERT_TRUE (clickButton (panel.getNextMotionArrow()));
    ASSERT_EQ (opener.steps.size(), 1u);
    EXPECT_TRUE (opener.steps[0].next && opener.steps[0].first && ! opener.steps[0].second);

    // Onto an arrow the panel hears an exit, but the pointer is still over the motion.
    panel.mouseExit (Tonvia::Test::mouseEventAt (panel, { 290.0f, 20.0f }));
    EXPECT_TRUE (panel.getNextMotionArrow().isVisible());
    panel.mouseMove (Tonvia::Test::mouseEventAt (panel.getNextMotionArrow(), { 2.0f, 2.0f })); // as its listener
    EXPECT_TRUE (panel.getNextMotionArrow().isVisible());
    // A y of -1 lies above the panel, so unlike the exit at y 20 this one really leaves it.
    panel.mouseExit (Tonvia::Test::mouseEventAt (panel, { 290.0f, -1.0f }));
    EXPECT_FALSE (panel.getNextMotionArrow().isVisible()) << "left the panel";

    move (200.0f);
    // No exit is sent here: moving on within the panel must hide the arrows too.
    move (360.0f);
    EXPECT_FALSE (panel.getPreviousMotionArrow().isVisible());
    EXPECT_EQ (panel.getMotionName().getWidth(), 112);

    ASSERT_TRUE (clickButton (panel.getMotionToggle()));
    move (200.0f);
    EXPECT_FALSE (panel.getNextMotionArrow().isVisible()) << "the motion is off";

    // The getter hands out a const label while the mouse event is made for a mutable component,
    // hence the cast. The motion is off at this point, and the name still opens its pop-up.
    panel.mouseDown (Tonvia::Test::mouseEventAt (const_cast<juce::Label&> (panel.getMotionName()), { 5.0f, 5.0f }));
    ASSERT_EQ (opener.openings.size(), 1u);
    EXPECT_EQ (opener.openings[0].type, Components::PopUpOpener::motions);
    EXPECT_FALSE (opener.openings[0].settings->showChordFollowMotion);

    Tonvia::Test::renderComponent (panel, "instrument_panel");
}
} // namespace
} // namespace Tonvia::UI::Layout
