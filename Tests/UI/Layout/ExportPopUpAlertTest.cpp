/*
 * Exports a chord set onto a read-only file and checks that an alert appears and the old content
 * survives. The chooser is answered by a lambda, while the failure goes its normal way to the
 * screen.
 */
#include "UI/Layout/ExportPopUpComponent.h"

#include "Support/ProcessorFixture.h"
#include "Support/ShownAlert.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tonvia::UI::Layout
{
namespace
{
// The framework's own alert (no failure display of a test's): a desktop window, so it needs a display.
TEST (ExportPopUpAlert, AChordSetThatCannotBeWrittenIsShownWithTheReason)
{
    Tonvia::Test::ProcessorFixture host;
    host.addChord ({ 60, 64, 67 }, 0.0, 3840.0);
    ExportPopUpComponent popUp (*host.processor);
    const juce::TemporaryFile kept (".xml");
    ASSERT_TRUE (kept.getFile().replaceWithText ("old"));
    const auto path = kept.getFile().getFullPathName().toStdString();
    // Octal 0444 leaves the file readable by all and writable by none, so the target exists but
    // refuses the export.
    std::filesystem::permissions (path, std::filesystem::perms (0444));

    ExportFileDialogs dialogs;
    dialogs.chooseFile = [&kept] (const juce::String&, const juce::String&, int, ExportFileDialogs::Chosen chosen) { chosen (kept.getFile()); };
    popUp.setDialogs (dialogs);
    popUp.getChordSetPage().exportPressed();

    EXPECT_EQ (Tonvia::Test::renderShownAlert ("chord_set_export_failed_alert"), "Export");
    EXPECT_EQ (kept.getFile().loadFileAsString(), "old");
    // Made writable again before the temporary file's owner cleans it up.
    std::filesystem::permissions (path, std::filesystem::perms (0644));
}
} // namespace
} // namespace Tonvia::UI::Layout
