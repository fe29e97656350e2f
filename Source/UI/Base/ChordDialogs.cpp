/*
 * Puts up a chord tile's dialogs without blocking the message thread: each call returns at once,
 * and an answer, where there is one, arrives later through `done`, which may be empty. The
 * question window is deleted when its modal state ends, while the file chooser must be held in a
 * member until the user finishes. Callers reach the class only through the factory at the end, as
 * a ChordDialogs.
 */
#include "UI/Base/ChordDialogs.h"

#include "UI/Style/CustomAlertWindowLookAndFeel.h"

namespace Tonvia::UI::Components
{
namespace
{
class FrameworkDialogs : public ChordDialogs
{
public:
    void askYesNo (juce::Component& editor, const juce::String& title, const juce::String& message,
                   std::function<void (int)> done) override
    {
        // The window and its look-and-feel belong to the modal callback and go with it.
        auto lookAndFeel = std::make_shared<Style::CustomAlertWindowLookAndFeel>();
        auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::WarningIcon);
        window->setLookAndFeel (lookAndFeel.get());
        window->addButton ("Yes", 1);
        window->addButton ("No", 0);
        auto* topLevel = editor.getTopLevelComponent();
        // The centre is taken in screen coordinates because the window has no parent: an editor
        // window at (100, 100) sized 1000 by 800 has its centre at (600, 500), which puts the
        // question at (400, 400).
        window->setBounds (juce::Rectangle<int> (400, 200).withCentre (topLevel->getScreenBounds().getCentre()));
        juce::Component::SafePointer<juce::AlertWindow> shown (window);
        window->enterModalState (true, juce::ModalCallbackFunction::create ([shown, lookAndFeel, done] (int result) {
                                     // The window is deleted only after this callback, so it must
                                     // let go of the look-and-feel here, before the lambda's last
                                     // reference to it goes.
                                     if (shown != nullptr)
                                         shown->setLookAndFeel (nullptr);

                                     if (done)
                                         done (result);
                                 }),
                                 true);
    }

    void chooseFileToSave (const juce::String& title, const juce::File& folder, const juce::String& pattern,
                           std::function<void (const juce::File&)> done) override
    {
        // The chooser must outlive this call, since launchAsync returns while the dialog is still
        // open; assigning a new one destroys its predecessor.
        chooser = std::make_unique<juce::FileChooser> (title, folder, pattern);
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [done] (const juce::FileChooser& finished) {
                                  if (done)
                                      done (finished.getResult());
                              });
    }

    void showFailure (const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

std::unique_ptr<ChordDialogs> ChordDialogs::createFrameworkDialogs()
{
    return std::make_unique<FrameworkDialogs>();
}
} // namespace Tonvia::UI::Components
