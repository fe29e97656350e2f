#pragma once

#include "Plugin/PluginEditor.h"
#include "Plugin/PluginProcessor.h"
#include "Support/DisplayFocus.h"
#include "Support/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tonvia::Test
{
/** A processor's editor as a host holds it: created by the processor, which knows it as its active editor, and
    announced to it before it is deleted. */
class OpenEditor
{
public:
    explicit OpenEditor (Plugin::PluginAudioProcessor& processorToUse)
        : processor (processorToUse), editor (processor.createEditorIfNeeded())
    {
    }

    ~OpenEditor() { close(); }

    /** Puts the editor on the desktop as a window, visible at the size it opens at, delivers what
        that posts, and gives the window the keyboard focus as a user's first click would, once the
        display has granted it. */
    void show()
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        settle();
    }

    /** As `show`, at its design size (even on a display smaller than the one it would shrink to
        fit). */
    void showAtDesignSize()
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->setSize (1292, 855);
        settle();
    }

    /** Deletes the editor as a host closes its window. */
    void close()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** The editor; null after `close` or when it is not the plug-in's own. */
    Plugin::PluginEditor* get() const { return dynamic_cast<Plugin::PluginEditor*> (editor.get()); }
    Plugin::PluginEditor* operator->() const { return get(); }

    OpenEditor (const OpenEditor&) = delete;
    OpenEditor& operator= (const OpenEditor&) = delete;

private:
    void settle()
    {
        drainPostedMessages();
        EXPECT_TRUE (takeDisplayFocus (*editor)) << "the display never granted the window the focus";
    }

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace Tonvia::Test
