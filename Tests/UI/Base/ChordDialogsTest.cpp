/*
 * Opens the yes/no question twice over a real desktop window and closes it once with each result.
 * Each round finds the modal window, checks its title, buttons and position, then ends its modal
 * state and waits for the callback to add to a shared list of answers. The list grows by one per
 * round, so its length shows when an answer has arrived.
 */
#include "Support/MessagePump.h"
#include "UI/Base/ChordDialogs.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
// The framework's alert window, as the chord tile's "Replace Chords?" question shows it.
TEST (ChordDialogsTest, TheQuestionAsksYesOrNoCentredOnTheEditorAndAnswersOnce)
{
    // The editor goes on the desktop so that its screen bounds are real: the window's centre is
    // compared with them.
    juce::Component editor;
    editor.setBounds (100, 100, 1292, 855);
    editor.addToDesktop (0);
    editor.setVisible (true);
    const auto dialogs = ChordDialogs::createFrameworkDialogs();
    std::vector<int> answers;

    for (const auto button : { 0, 1 })
    {
        dialogs->askYesNo (editor, "Replace Chords?", "This will replace your progression in Sketch: One ?",
                           [&answers] (int result) { answers.push_back (result); });
        auto* window = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Replace Chords?");
        EXPECT_EQ (window->getNumButtons(), 2);
        juce::StringArray buttons;
        for (auto* child : window->getChildren())
            if (auto* text = dynamic_cast<juce::TextButton*> (child))
                buttons.add (text->getButtonText());
        EXPECT_EQ (buttons, juce::StringArray ("Yes", "No"));
        EXPECT_EQ (window->getScreenBounds().getCentre(), editor.getScreenBounds().getCentre());

        // Leaving the modal state only schedules the callback, so messages are pumped until round
        // 0 has one answer and round 1 has two.
        window->exitModalState (button == 0 ? 0 : 1);
        EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&answers, button] { return answers.size() == static_cast<size_t> (button + 1); }));
    }

    EXPECT_EQ (answers, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the windows went with their callbacks";
    editor.removeFromDesktop();
}
} // namespace
} // namespace Tonvia::UI::Components
