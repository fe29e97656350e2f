/*
 * Runs one MIDI export of an empty loop through the pop-up on the desktop and reads the reason
 * from the alert it raises. The failure travels from the page to a modal window, which the test
 * finds, renders and closes before it takes the pop-up down.
 */
#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"
#include "Support/ProcessorFixture.h"
#include "UI/Layout/ExportPopUpComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Layout
{
namespace
{
// The export pop-up on the display with the framework's alert window: only the file chooser is
// replaced, by one that answers with a file in a temporary folder.
TEST (ExportPopUpEndToEndTest, AMidiExportOfAnEmptyLoopShowsWhyInTheAlertWindow)
{
    Tonvia::Test::ProcessorFixture host;
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    host.processor->getTransport().setLoopPoint (4.0f, 4.0f);
    // The unused temporary name becomes a directory, so the file count at the end sees only what
    // this export wrote.
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());

    ExportPopUpComponent popUp (*host.processor);
    popUp.setBounds (100, 100, 1292, 855);
    popUp.addToDesktop (0);
    popUp.setVisible (true);
    ExportFileDialogs dialogs;
    dialogs.chooseFile = [&folder] (const juce::String&, const juce::String&, int, ExportFileDialogs::Chosen chosen)
    { chosen (folder.getFile().getChildFile ("loop.mid")); };
    popUp.setDialogs (dialogs);
    popUp.getMenu().setSelectedRow (1, true);

    ASSERT_TRUE (Tonvia::Test::clickButton (popUp.getMidiPage().getExportButton()));
    // Index 0 is the frontmost modal component; the cast gives null if that is anything but an
    // alert window.
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Export");
    EXPECT_TRUE (alert->getDescription().contains ("\"loop.mid\": The loop is empty")) << alert->getDescription();
    Tonvia::Test::renderComponent (*alert, "export_midi_empty_loop_alert");
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFiles), 0);

    alert->exitModalState (0);
    // JUCE finishes a modal state through the message loop, so the alert is gone only after
    // messages have been pumped.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    popUp.removeFromDesktop();
}
} // namespace
} // namespace Tonvia::UI::Layout
