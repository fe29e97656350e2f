/*
 * Tests the recording panel through the parameters that control it: one shows the panel, one picks
 * its mode and one switches recording. The panel has followed a parameter by the time
 * setValueFloat returns, so most checks need no message pumping, except for the blinking, which
 * runs on a timer. The static helpers that build, write and name MIDI files are tested without the
 * panel. As the processor is shared, each test puts the parameters back to 0.
 */
#include "UI/Components/RecordingComponent.h"

#include "Plugin/PluginProcessor.h"

#include "Support/ComponentRender.h"
#include "Support/MessagePump.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Tonvia::UI::Components::RecordingComponent;

// One processor for the suite: building one takes seconds.
class RecordingComponentTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { fixture = std::make_unique<Tonvia::Test::ProcessorFixture>(); }
    // Releases the processor when the suite ends rather than during static destruction.
    static void TearDownTestSuite() { fixture.reset(); }

    void SetUp() override
    {
        // Set before the panel is built, because a new panel takes its first visibility from this
        // parameter.
        parameters().setValueFloat ("rec_mode_component", 1.0f, true);
        panel = std::make_unique<RecordingComponent> (*fixture->processor);
        panel->setBounds (305, 1, 382, 48);
    }

    void TearDown() override
    {
        // The panel goes first, so that it does not react to the resets. Without these, a mode or
        // a running record setting would carry over into the next test through the shared
        // processor.
        panel.reset();
        for (const auto* id : { "rec_mode_component", "rec_modes", "detect_rec" })
            parameters().setValueFloat (id, 0.0f, true);
    }

    static ParameterManager& parameters() { return fixture->processor->getParameterManager(); }

    std::unique_ptr<RecordingComponent> panel;
    static inline std::unique_ptr<Tonvia::Test::ProcessorFixture> fixture;
};

TEST_F (RecordingComponentTest, EachModeShowsItsTwoButtonsInTheMiddlePlaces)
{
    struct Case
    {
        float mode;
        bool capture;
        const char* pattern;
    };
    // Mode 0 comes twice, so the capture buttons are also checked on the way back from a mode that
    // hides them.
    const Case cases[] { { 0.0f, true, "*.mid" }, { 1.0f, false, "*.mid" }, { 2.0f, false, "*.wav;*.mp3;*.aiff;*.flac" }, { 0.0f, true, "*.mid" } };

    for (const auto& entry : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << entry.mode);
        parameters().setValueFloat ("rec_modes", entry.mode, true);

        EXPECT_EQ (panel->getDragButton().isVisible(), entry.capture);
        EXPECT_EQ (panel->getSaveButton().isVisible(), entry.capture);
        EXPECT_EQ (panel->getFolderButton().isVisible(), ! entry.capture);
        EXPECT_EQ (panel->getTrashButton().isVisible(), ! entry.capture);
        EXPECT_EQ (RecordingComponent::getFilePatternForMode (juce::roundToInt (entry.mode)), entry.pattern);
    }

    // The two pairs share the same places and the mode just swaps which pair is visible. The
    // vertical centring is 10 + 28 + 10 = 48, the panel's height.
    EXPECT_EQ (panel->getFolderButton().getBounds(), panel->getDragButton().getBounds());
    EXPECT_EQ (panel->getTrashButton().getBounds(), panel->getSaveButton().getBounds());
    EXPECT_EQ (panel->getDragButton().getBounds(), juce::Rectangle<int> (239, 10, 28, 28)) << "centred on the panel";
    EXPECT_EQ (panel->getCloseButton().getX(), 335);
    Tonvia::Test::renderComponent (*panel, "detect_panel");
}

TEST_F (RecordingComponentTest, ClosingThePanelTurnsTheRecordSettingOff)
{
    ASSERT_TRUE (panel->isVisible());
    parameters().setValueFloat ("detect_rec", 1.0f, true);

    parameters().setValueFloat ("rec_mode_component", 0.0f, true);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_EQ (parameters().getValue ("detect_rec"), 0.0f);

    parameters().setValueFloat ("detect_rec", 1.0f, true);
    // The parameter is 0 by now, so this second panel is hidden from the start. Recording is
    // switched off by the change from shown to hidden, not by being hidden.
    RecordingComponent hidden (*fixture->processor);
    EXPECT_FALSE (hidden.isVisible());
    EXPECT_EQ (parameters().getValue ("detect_rec"), 1.0f) << "a panel that starts hidden stops nothing";
}

TEST_F (RecordingComponentTest, TheRecordToggleBlinksWhileOnAndShowsFullyOnceOff)
{
    auto& toggle = panel->getRecordToggle();
    parameters().setValueFloat ("detect_rec", 1.0f, true);
    ASSERT_TRUE (toggle.getToggleState());

    // The fade is driven by the panel's timer, so the message loop has to run for the alpha to
    // move. Passing 0.5 in both directions proves a blink rather than a single fade.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&toggle] { return toggle.getAlpha() < 0.5f; }, 3000)) << "fading out";
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&toggle] { return toggle.getAlpha() > 0.5f; }, 3000)) << "and in again";

    parameters().setValueFloat ("detect_rec", 0.0f, true);
    // Calls the tick by hand, so the result does not depend on when the timer next fires.
    panel->timerCallback();
    EXPECT_EQ (toggle.getAlpha(), 1.0f) << "on the next tick";
}

TEST_F (RecordingComponentTest, TheCaptureBecomesAOneTrackFileAtNineHundredSixtyTicks)
{
    EXPECT_FALSE (RecordingComponent::getRecordedSequenceAsFile ({}).has_value()) << "no capture";

    auto sequence = std::make_shared<juce::MidiMessageSequence>();
    sequence->addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0.0);
    // At 960 ticks to the quarter note, 480 ticks are an eighth note.
    sequence->addEvent (juce::MidiMessage::noteOff (1, 60), 480.0);
    const auto file = RecordingComponent::getRecordedSequenceAsFile (sequence);
    ASSERT_TRUE (file.has_value());
    EXPECT_EQ (file->getTimeFormat(), 960);
    ASSERT_EQ (file->getNumTracks(), 1);
    EXPECT_EQ (file->getTrack (0)->getNumEvents(), 2);

    // Saving replaces what the file held; a place that cannot be written keeps it.
    const juce::TemporaryFile scratch (".mid");
    // Old content makes the difference between replacing and appending visible: with "old" still
    // in front, the file would not begin with a MIDI header and could not be read back.
    ASSERT_TRUE (scratch.getFile().replaceWithText ("old"));
    ASSERT_TRUE (RecordingComponent::writeMidiFile (*file, scratch.getFile()));
    // Declared after the temporary file, so the stream closes before that file is deleted.
    juce::FileInputStream stream (scratch.getFile());
    juce::MidiFile readBack;
    ASSERT_TRUE (readBack.readFrom (stream));
    EXPECT_EQ (readBack.getTrack (0)->getNumEvents(), 3) << "the notes and the end of the track";

    const auto folder = juce::File::createTempFile ("");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The parent folder does not exist, so no file can be opened for writing.
    EXPECT_FALSE (RecordingComponent::writeMidiFile (*file, folder.getChildFile ("missing").getChildFile ("x.mid")));
    folder.deleteRecursively();
}

TEST_F (RecordingComponentTest, ADragOutNumbersItsFileWhenTheNameIsTaken)
{
    const auto plain = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("DetectedFromTonvia3.mid");
    // Remembers whether the file was there before, so that the test removes just a file it created
    // itself.
    const auto existed = plain.existsAsFile();
    ASSERT_TRUE (existed || plain.create().wasOk());

    // Checks the start and end of the name but not the number, which depends on what else lies in
    // the temporary folder.
    EXPECT_TRUE (RecordingComponent::getNextDragFile().getFileName().startsWith ("DetectedFromTonvia3("));
    EXPECT_TRUE (RecordingComponent::getNextDragFile().getFileName().endsWith (").mid"));

    if (! existed)
        plain.deleteFile();
}
} // namespace
