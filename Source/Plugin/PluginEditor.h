#pragma once

#include "Plugin/PopUpManager.h"
#include "Plugin/QueuedWindowEvents.h"
#include "UI/Components/CornerResizer.h"
#include "UI/Style/TonviaLnf.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace Tonvia::UI::Layout
{
class MainEditorComponent;
}

namespace Tonvia::Plugin
{
class PluginAudioProcessor;

/** The window the host shows for one processor. The main component keeps the design size
    1292 × 855 and is scaled as a whole; the editor is the design size times the scale, which
    it stores as "local_gui_scale" in the plug-in state. Command-Z undoes and Command-Shift-Z
    redoes. Around a state restore the processor unloads and reloads the main component.

    Message thread only. */
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::KeyListener
{
public:
    /** The main component's fixed size. */
    static constexpr int designWidth = 1292;
    static constexpr int designHeight = 855;

    /** The limits of the scale stored from the editor's width. */
    static constexpr float minimumScale = 0.25f;
    static constexpr float maximumScale = 2.0f;

    /** The largest editor and the scale that fits a first one into 80 % of a display. */
    struct SizeLimits
    {
        int maximumWidth;
        int maximumHeight;
        float fitScale;
    };

    /** The limits for a primary display's user area; none without a display. */
    static SizeLimits getSizeLimits (std::optional<juce::Rectangle<int>> userArea);

    /** The scale to open at: the state's stored scale, else the preferences', else the fit
        scale. A stored scale that is no finite number counts as the fit scale; a finite one is
        clamped to the stored range. */
    static float getOpeningScale (const juce::var& stateScale, const juce::var& preferenceScale, float fitScale);

    /** An editor sized for the primary display. */
    explicit PluginEditor (PluginAudioProcessor& processor);

    /** An editor sized for this user area of the primary display (none: no display). */
    PluginEditor (PluginAudioProcessor& processor, std::optional<juce::Rectangle<int>> userArea);

    /** Lets go of the look-and-feel before the main component goes. */
    ~PluginEditor() override;

    /** The pop-ups of this editor. */
    PopUpManager& getPopUpManager() noexcept { return popUpManager; }

    /** The main component, at the design size. */
    UI::Layout::MainEditorComponent& getMainComponent() noexcept { return *mainComponent; }

    /** Forward to the main component, after and before a state restore. */
    void load();
    void unload();

    /** The background. */
    void paint (juce::Graphics&) override;

    /** Places the corner resizer, scales the main component to the width and stores the scale. */
    void resized() override;

    /** Command-Z: undo; Command-Shift-Z: redo; every other key is left to others. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    PluginAudioProcessor& processor;
    PopUpManager popUpManager;
    UI::Components::CornerResizer cornerResizer;
    // Shared by the open editors: closing one must not take the default look from the others.
    juce::SharedResourcePointer<UI::Style::TonviaLnf::Shared> lookAndFeel;
    std::unique_ptr<UI::Layout::MainEditorComponent> mainComponent;
    QueuedWindowEvents queuedWindowEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
} // namespace Tonvia::Plugin
