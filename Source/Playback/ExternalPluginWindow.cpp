#include "Playback/ExternalPluginWindow.h"

#include "Playback/PluginWindowColours.h"

namespace Tonvia::Playback
{
ExternalPluginWindow::ExternalPluginWindow (juce::AudioProcessor* processor, const juce::String& title)
    : juce::DocumentWindow (title, Stylesheet::PLUGIN_TITLEBAR_COLOR,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setColour (juce::DocumentWindow::textColourId, Stylesheet::CHAIN_HEADER_COLOR);
    setUsingNativeTitleBar (true);

    // Set before the editor comes in: on Linux a later change makes a new native window, and
    // the embedded editor's native window goes down with the old one.
    setAlwaysOnTop (true);

    if (processor == nullptr)
        return;

    if (auto* editor = processor->createEditorIfNeeded())
    {
        setContentOwned (editor, true);

        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        {
            const auto area = display->totalArea;
            setTopLeftPosition (area.getX() + area.getWidth() / 2 - editor->getWidth() / 2,
                                area.getY() + area.getHeight() / 2 - editor->getHeight() / 2);
        }
    }

    setVisible (true);
}

ExternalPluginWindow::~ExternalPluginWindow()
{
    setLookAndFeel (nullptr);

    // The plug-in must forget its editor, or it hands the deleted one out again.
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
        editor->processor.editorBeingDeleted (editor);

    clearContentComponent();
}

bool ExternalPluginWindow::hitTest (int x, int y)
{
    // With the native title bar the height is 0: an editor the framework draws needs the
    // presses on it, an embedded native one receives its own from the display.
    const auto* editor = getContentComponent();
    return y <= getTitleBarHeight() || (editor != nullptr && editor->getBounds().contains (x, y));
}

bool ExternalPluginWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        closeButtonPressed();

    return false;
}

void ExternalPluginWindow::moved() {}

void ExternalPluginWindow::closeButtonPressed()
{
    setVisible (false);
}

std::unique_ptr<juce::DocumentWindow> ExternalPluginWindow::create (juce::AudioProcessor* processor, const juce::String& title)
{
    return std::make_unique<ExternalPluginWindow> (processor, title);
}
} // namespace Tonvia::Playback
