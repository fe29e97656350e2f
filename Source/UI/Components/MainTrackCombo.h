#pragma once

#include "Playback/PlaybackEngine.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The main editor's combo of the Main Track's instrument: shows what plays, opens the Plug-ins
    pop-up on a click, steps through the built-in sounds with its hover arrows, and opens the
    sound's settings or the plug-in's window with its dial. Follows every change of the slot. */
class MainTrackCombo : public juce::Component, public Tonvia::Playback::PlaybackEngine::Observer, public juce::SettableTooltipClient
{
public:
    /** Observes the Main Track's engine and shows its instrument. */
    explicit MainTrackCombo (Tonvia::Plugin::PluginAudioProcessor& processor);
    ~MainTrackCombo() override;

    /** Names the instrument: a hosted plug-in's name, a built-in sound's name, or "None". */
    void onInstrumentChanged (Tonvia::Playback::PlaybackEngine&, const juce::String& id, const juce::String& name) override;
    /** Inserts do not show here. */
    void onInsertChanged (Tonvia::Playback::PlaybackEngine&, const juce::String&, int, const juce::String&) override {}

    /** The shown name. */
    juce::String getText() const { return label.getText(); }

    /** The pill, the label, the arrows and the dial. */
    void resized() override;
    /** Shows the arrows while a built-in sound plays. */
    void mouseEnter (const juce::MouseEvent&) override;
    /** Hides the arrows once the mouse has left the whole combo. */
    void mouseExit (const juce::MouseEvent&) override;
    /** Opens the Plug-ins pop-up for the Main Track's instrument. */
    void mouseDown (const juce::MouseEvent&) override;
    /** Nothing: the children draw. */
    void paint (juce::Graphics&) override {}

private:
    Tonvia::Playback::PlaybackEngine* engine() const;
    void stepSound (bool next);
    void openDial();

    Tonvia::Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<MainTrackCombo, Tonvia::Playback::PlaybackEngine>> engineObserver;
    juce::ImageComponent background;
    juce::Label label;
    juce::Rectangle<int> labelRestingBounds;
    IconButton previous, next, dial;
    bool isInternalSound = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainTrackCombo)
};
} // namespace Tonvia::UI::Components
