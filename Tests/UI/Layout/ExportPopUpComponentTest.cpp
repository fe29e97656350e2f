/*
 * Exercises the audio, MIDI and chord set pages of the export pop-up, from the option ids of their
 * combos to the files they write. The fixture replaces both dialogs: the chooser records each
 * question in asked and answers with nextFile, and the failure display appends to failures. A test
 * that presses an export button therefore sets nextFile first, then looks at the disk or at
 * failures. Audio exports end some time after they start, so those tests pump the message loop
 * before they check the result.
 */
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/ExportPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
using AudioOptions = Plugin::PluginAudioProcessor::AudioExportOptions;

// Searches direct children only and returns null when none has the name, so a combo moved into a
// nested component is no longer found. The audio and MIDI pages both have an "ExportRangeCombo";
// the page passed in decides which one is meant.
juce::ComboBox* findCombo (juce::Component& page, const juce::String& name)
{
    for (auto* child : page.getChildren())
        if (auto* combo = dynamic_cast<juce::ComboBox*> (child); combo != nullptr && combo->getName() == name)
            return combo;
    return nullptr;
}

// The sox tool's answer about a sound file, trimmed.
juce::String soxi (const juce::String& option, const juce::File& file)
{
    juce::ChildProcess process;
    // A tool that cannot be started gives an empty answer, which equals none of the expected
    // values, so the test fails on a machine without it.
    if (! process.start (juce::StringArray { "soxi", option, file.getFullPathName() }))
        return {};
    return process.readAllProcessOutput().trim();
}

class ExportPopUpTest : public testing::Test
{
protected:
    ExportPopUpTest()
    {
        popUp->setBounds (0, 0, 1292, 855);
        ExportFileDialogs dialogs;
        // The answer is given before chooseFile returns, so no test has to wait for a dialog.
        dialogs.chooseFile = [this] (const juce::String& title, const juce::String& pattern, int flags, ExportFileDialogs::Chosen chosen)
        {
            asked.push_back ({ title, pattern, flags });
            chosen (nextFile);
        };
        // Collects the messages in place of an alert window, in the order in which they were
        // reported.
        dialogs.showFailure = [this] (const juce::String& message) { failures.add (message); };
        popUp->setDialogs (dialogs);
    }

    struct Question
    {
        juce::String title, pattern;
        int flags;
    };

    Plugin::PluginAudioProcessor& processor() { return *host.processor; }

    // Chooses "Arrangement" on the page's range combo, as the user does.
    static void exportWholeArrangement (juce::Component& page)
    {
        // Id 2 is sent to the exporter as range 0, the whole arrangement; id 1 would be the loop.
        // The synchronous notification lets the combo's listeners run before the export button is
        // pressed.
        findCombo (page, "ExportRangeCombo")->setSelectedId (2, juce::sendNotificationSync);
    }

    // Waits until the audio page shows its button again after an export.
    bool waitForAudioExport (const juce::File& file)
    {
        auto& page = popUp->getAudioPage();
        // The button alone is not enough, since it is also visible before the export has begun; a
        // file or a failure must be there too. A failure collected earlier meets that part at
        // once, and then only the button and the bar decide.
        const auto done = Tonvia::Test::pumpMessagesUntil (
            [&] { return (file.existsAsFile() || ! failures.isEmpty()) && page.getExportButton().isVisible() && ! page.getProgressBar().isVisible(); },
            60000);
        // Handles what was posted in the meantime, so that a late failure report is in the list
        // before the test reads it.
        Tonvia::Test::drainPostedMessages();
        return done;
    }

    Tonvia::Test::ProcessorFixture host;
    // Declared after host, so it is built on a live processor and destroyed before that processor.
    std::unique_ptr<ExportPopUpComponent> popUp = std::make_unique<ExportPopUpComponent> (processor());
    // Used only for its parent directory, and declared before folder because folder's initialiser
    // reads it.
    juce::TemporaryFile temporary { ".wav" };
    // The random id keeps the folders of different tests and runs apart. Nothing is created here:
    // a test that writes files creates the folder and deletes it at its end.
    juce::File folder = temporary.getFile().getParentDirectory().getChildFile ("export-test-" + juce::Uuid().toString());
    juce::File nextFile;
    std::vector<Question> asked;
    juce::StringArray failures;
};

TEST_F (ExportPopUpTest, OptionIdsMapToRecordsAndUnknownIdsFallBack)
{
    // The first four numbers are combo ids; the others are what makeOptions has to turn them into.
    struct Case
    {
        int bitDepth, sampleRate, antiClip, range;
        int bits;
        double rate;
        bool clip;
        int rangeSent;
    };
    // Ids 0 and 9 are unknown and fall back to 24 bits, 44100 Hz, no anti-clip and the loop, the
    // same choices the page opens with. Range ids do not pass straight through: 1 stays 1, but 2
    // becomes 0.
    const Case cases[] {
        { 1, 1, 1, 1, 16, 44100.0, false, 1 }, { 2, 2, 2, 2, 24, 48000.0, true, 0 }, { 3, 3, 1, 1, 32, 88200.0, false, 1 },
        { 3, 4, 2, 2, 32, 96000.0, true, 0 },  { 0, 0, 0, 0, 24, 44100.0, false, 1 }, { 9, 9, 9, 9, 24, 44100.0, false, 1 },
    };
    const juce::File file ("/tmp/out.wav");
    for (const auto& c : cases)
    {
        const auto options = ExportAudioComponent::makeOptions (file, c.bitDepth, c.sampleRate, c.antiClip, c.range);
        EXPECT_EQ (options.file, file);
        EXPECT_EQ (options.bitDepth, c.bits);
        EXPECT_EQ (options.sampleRate, c.rate);
        EXPECT_EQ (options.antiClip, c.clip);
        EXPECT_EQ (options.range, c.rangeSent);
    }

    // Only format 1 gives a single track; 2 and the unknown 3 do not. The unknown range 0 falls
    // back to 1, the loop.
    for (const auto& [range, format, rangeSent, single] : { std::tuple { 1, 1, 1, true }, { 2, 2, 0, false }, { 0, 3, 1, false } })
    {
        const auto options = ExportMidiComponent::makeOptions (file, range, format);
        EXPECT_EQ (options.range, rangeSent);
        EXPECT_EQ (options.singleTrack, single);
    }
}

TEST_F (ExportPopUpTest, OpensOnTheAudioPageWithTheDefaultChoices)
{
    EXPECT_EQ (popUp->getSelectedPage(), 0);
    EXPECT_TRUE (popUp->getAudioPage().isVisible());
    EXPECT_FALSE (popUp->getMidiPage().isVisible());

    const std::pair<const char*, const char*> audio[] {
        { "BitDepthCombo", "24-bit" }, { "SampleRateCombo", "44.1 kHz" }, { "AntiClipCombo", "Off" }, { "ExportRangeCombo", "Loop" }
    };
    for (const auto& [name, text] : audio)
        EXPECT_EQ (findCombo (popUp->getAudioPage(), name)->getText(), text) << name;
    EXPECT_EQ (findCombo (popUp->getMidiPage(), "ExportRangeCombo")->getText(), "Loop");
    EXPECT_EQ (findCombo (popUp->getMidiPage(), "TrackFormatCombo")->getText(), "Single Track");
    Tonvia::Test::renderComponent (*popUp, "export_popup_audio");

    // Menu rows follow the page index: 0 is audio, 1 is MIDI and 2 is the chord set.
    popUp->getMenu().setSelectedRow (1, true);
    EXPECT_TRUE (popUp->getMidiPage().isVisible());
    EXPECT_FALSE (popUp->getAudioPage().isVisible());
    Tonvia::Test::renderComponent (*popUp, "export_popup_midi");
    popUp->getMenu().setSelectedRow (2, true);
    EXPECT_TRUE (popUp->getChordSetPage().isVisible());
    Tonvia::Test::renderComponent (*popUp, "export_popup_chord_set");
}

TEST_F (ExportPopUpTest, TheBarTakesTheButtonsPlaceUntilTheExportEnds)
{
    auto& page = popUp->getAudioPage();
    struct Step
    {
        double progress;
        bool bar;
    };
    // Progress 0.0 already shows the bar and only 1.0 takes it away. The 0.2 after it stands for a
    // second export and leaves the bar up for the check of exportFinished.
    for (const auto& step : { Step { 0.0, true }, Step { 0.5, true }, Step { 0.999, true }, Step { 1.0, false }, Step { 0.2, true } })
    {
        page.setProgress (step.progress);
        EXPECT_EQ (page.getProgressBar().isVisible(), step.bar) << step.progress;
        EXPECT_EQ (page.getExportButton().isVisible(), ! step.bar) << step.progress;
    }
    Tonvia::Test::renderComponent (*popUp, "export_popup_audio_progress");

    // Progress stopped at 0.2, so the button can only come back through exportFinished itself,
    // which has to work for a failed export too.
    page.exportFinished (juce::File ("/tmp/take.wav"), juce::Result::fail ("disk full"));
    EXPECT_TRUE (page.getExportButton().isVisible());
    ASSERT_EQ (failures.size(), 1);
    EXPECT_TRUE (failures[0].contains ("take.wav") && failures[0].contains ("disk full")) << failures[0];
}

TEST_F (ExportPopUpTest, TheAudioButtonWritesA24BitWavOfTheArrangement)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    ASSERT_TRUE (folder.createDirectory());
    nextFile = folder.getChildFile ("take.wav");
    auto& page = popUp->getAudioPage();
    // Without this the page would export the loop, its default range.
    exportWholeArrangement (page);

    ASSERT_TRUE (Tonvia::Test::clickButton (page.getExportButton()));
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Set Save Location");
    EXPECT_EQ (asked[0].pattern, "*.wav");
    EXPECT_NE (asked[0].flags & juce::FileBrowserComponent::warnAboutOverwriting, 0) << "a WAV is not replaced silently";

    ASSERT_TRUE (waitForAudioExport (nextFile));
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("; ");
    EXPECT_EQ (soxi ("-b", nextFile), "24");
    EXPECT_EQ (soxi ("-r", nextFile), "44100");
    // The whole arrangement at 120 BPM (no block ran, so the transport knows no tempo).
    double ticks = 0.0;
    // The longest track decides the length of the file.
    for (const auto& track : processor().getArrangement()->getTracks())
        ticks = std::max (ticks, track->getContentLength());
    // The exporter writes its last partial block of 512 twice.
    const auto samples = static_cast<juce::int64> (std::ceil (ticks / 960.0 * 0.5 * 44100.0));
    // With a longest track of 3840 ticks this is 4 beats or 2 seconds, so 88200 samples. 172
    // blocks of 512 cover 88064 of them, the remaining 136 count twice, and the file holds 88336.
    // A length that is a multiple of 512 would add nothing.
    EXPECT_EQ (soxi ("-s", nextFile), juce::String (samples + samples % 512));
    folder.deleteRecursively();
}

TEST_F (ExportPopUpTest, AFailedOrRefusedAudioExportIsReportedAndTheButtonReturns)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    auto& page = popUp->getAudioPage();
    exportWholeArrangement (page);
    // Nothing can be created under /proc on Linux, whatever the user's rights, so this write is
    // bound to fail.
    nextFile = juce::File ("/proc/no-such-folder/take.wav");
    ASSERT_TRUE (Tonvia::Test::clickButton (page.getExportButton()));
    ASSERT_TRUE (waitForAudioExport (nextFile));
    ASSERT_EQ (failures.size(), 1);
    EXPECT_TRUE (failures[0].contains ("take.wav")) << failures[0];
    EXPECT_TRUE (page.getExportButton().isVisible());

    // A second export while one runs is refused, and said so.
    ASSERT_TRUE (folder.createDirectory());
    // Called back to back with no message handling in between, so that the first export still
    // counts as running when the second is asked for.
    page.startExport (folder.getChildFile ("first.wav"));
    page.startExport (folder.getChildFile ("second.wav"));
    // The failure from /proc is still in the list, so the refusal is its second entry.
    ASSERT_EQ (failures.size(), 2);
    EXPECT_TRUE (failures[1].contains ("second.wav")) << failures[1];
    // The first export has to end before its folder is deleted. With two failures already
    // collected, the wait rests on the button and the bar.
    ASSERT_TRUE (waitForAudioExport (folder.getChildFile ("first.wav")));
    folder.deleteRecursively();
}

TEST_F (ExportPopUpTest, ReportsAfterTheEditorClosedAreDropped)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("late.wav");
    exportWholeArrangement (popUp->getAudioPage());
    popUp->getAudioPage().startExport (file);
    // The page goes right after its export has started. The processor lives on in host, so the
    // file still has to appear, while the report has no page left to show it.
    popUp.reset();

    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return file.existsAsFile(); }, 60000));
    // Gives a report posted late the chance to arrive; otherwise the list could be empty merely
    // because nothing had been delivered yet.
    Tonvia::Test::drainPostedMessages();
    EXPECT_TRUE (failures.isEmpty());
    folder.deleteRecursively();
}

TEST_F (ExportPopUpTest, AnEmptyLoopIsReportedAlikeByTheMidiAndTheAudioPage)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    // Start and end are equal, so the loop has no length although the arrangement has a chord.
    processor().getTransport().setLoopPoint (4.0f, 4.0f);
    ASSERT_TRUE (folder.createDirectory());

    // Both pages export the loop unless told otherwise.
    nextFile = folder.getChildFile ("loop.wav");
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getAudioPage().getExportButton()));
    // No file will ever appear here, so it is the reported failure that ends the wait.
    ASSERT_TRUE (waitForAudioExport (nextFile));
    nextFile = folder.getChildFile ("loop.mid");
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getMidiPage().getExportButton()));

    ASSERT_EQ (failures.size(), 2);
    EXPECT_TRUE (failures[1].contains ("The loop is empty")) << failures[1];
    // The audio page ran first, so its message is failures[0]. Once the file name is swapped, the
    // two texts have to match exactly.
    EXPECT_EQ (failures[1].replace ("loop.mid", "loop.wav"), failures[0]);
    // A refused export may not leave an empty file behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 0);
    folder.deleteRecursively();
}

TEST_F (ExportPopUpTest, MidiAndChordSetButtonsWriteTheirFilesAndReportAFailedWrite)
{
    host.addChord ({ 60, 64, 67 }, 0.0, 1920.0);
    host.addChord ({ 62, 65, 69 }, 1920.0, 1920.0);
    ASSERT_TRUE (folder.createDirectory());

    nextFile = folder.getChildFile ("song.mid");
    exportWholeArrangement (popUp->getMidiPage());
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getMidiPage().getExportButton()));
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Save MIDI location:");
    EXPECT_NE (asked[0].flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    juce::FileInputStream midiStream (nextFile);
    ASSERT_TRUE (midiStream.openedOk());
    juce::MemoryBlock bytes;
    midiStream.readIntoMemoryBlock (bytes);
    // A standard MIDI file starts with a header chunk of 14 bytes, so a file no longer than that
    // would hold no track.
    ASSERT_GT (bytes.getSize(), 14u);
    // Bytes 8 and 9 of the header hold the format as a big-endian number, so its value sits in
    // byte 9.
    EXPECT_EQ (static_cast<int> (static_cast<const uint8_t*> (bytes.getData())[9]), 1) << "type 1";
    // The false means the stream reads from bytes without copying it, so bytes has to outlive the
    // stream.
    juce::MemoryInputStream reread (bytes, false);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (reread));
    // The same 960 ticks per quarter note in which the chords above are placed: 1920 ticks are two
    // beats.
    EXPECT_EQ (midi.getTimeFormat(), 960);

    nextFile = folder.getChildFile ("chords.xml");
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getChordSetPage().getExportButton()));
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[1].title, "Please select the location to save the chord set");
    EXPECT_EQ (asked[1].pattern, "*.xml");
    const auto text = nextFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("CHORDSET")) << text;
    // Pins the line ends to CR LF, whatever the platform's own are.
    EXPECT_TRUE (text.contains ("\r\n"));

    // The range is still the whole arrangement, so the failure comes from the path and not from
    // the loop.
    nextFile = juce::File ("/proc/no-such-folder/song.mid");
    ASSERT_TRUE (Tonvia::Test::clickButton (popUp->getMidiPage().getExportButton()));
    // A count of one also shows that the two exports before it reported nothing.
    ASSERT_EQ (failures.size(), 1);
    EXPECT_TRUE (failures[0].contains ("song.mid")) << failures[0];
    folder.deleteRecursively();
}
} // namespace
} // namespace Tonvia::UI::Layout
