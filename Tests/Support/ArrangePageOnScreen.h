#pragma once

#include "Plugin/PluginEditor.h"
#include "Support/ComponentRender.h"
#include "Support/OpenEditor.h"
#include "Support/WindowMouse.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/MainEditorComponent.h"

#include <gtest/gtest.h>

namespace Tonvia::Test
{
/** The processor's editor on the display at its design size, showing the Arrange page in its
    select mode with the keyboard below, the parameters' reactions run, and the mouse of its
    window. Message thread only. */
class ArrangePageOnScreen
{
public:
    explicit ArrangePageOnScreen (Plugin::PluginAudioProcessor& processor) : editor (showArrangePage (processor))
    {
        editor.showAtDesignSize();
        // The parameters' reactions, which a timer would run at some later step of the journey.
        ProcessorLocks::runPendingReactions (processor);
        page = editor->getMainComponent().getArrange();
    }

    ~ArrangePageOnScreen() { juce::PopupMenu::dismissAllActiveMenus(); }

    /** The window's peer, for keys. */
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    /** Renders the whole editor under the name, and checks it is at the design size. */
    void snapshot (const juce::String& name)
    {
        const auto image = renderComponent (*editor.get(), name);
        EXPECT_EQ (image.getWidth(), 1292);
        EXPECT_EQ (image.getHeight(), 855);
    }

    OpenEditor editor;
    WindowMouse mouse { *editor.get() };
    /** The page, as the editor shows it. */
    UI::Layout::ArrangeComponent* page = nullptr;

private:
    static Plugin::PluginAudioProcessor& showArrangePage (Plugin::PluginAudioProcessor& processor)
    {
        auto& parameters = processor.getParameterManager();
        parameters.setValue ("main_tabs", 2, true);
        parameters.setValue ("arrange_edit_mode", 0, true);
        parameters.setValue ("key_fret_mode", 0, true);
        return processor;
    }
};
} // namespace Tonvia::Test
