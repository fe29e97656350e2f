#pragma once

#include "Playback/PlaybackEngine.h"
#include "Plugin/ButtonAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** A mixer channel's combo of one instrument or insert slot: shows what plays (a missing plug-in
    by its stored name with a warning icon), powers the slot, opens the Plug-ins pop-up on a click
    and the sound's settings or the plug-in's window with its dial. */
class PluginCombo : public juce::Component, public Tonvia::Playback::PlaybackEngine::Observer, public juce::SettableTooltipClient
{
public:
    /** One slot of the engine with that uid (which must exist): its instrument, or an insert. */
    PluginCombo (Tonvia::Plugin::PluginAudioProcessor& processor, unsigned int engineUid, bool isInstrument, int insertIndex, bool drawOutline);
    ~PluginCombo() override;

    /** The engine's uid, for the mixer's drops. */
    unsigned int getEngineUid() const noexcept { return engineUid; }
    /** Whether the combo shows the instrument slot. */
    bool isInstrumentCombo() const noexcept { return instrumentCombo; }
    /** The insert slot shown (meaningful for insert combos). */
    int getInsertIndex() const noexcept { return insertIndex; }

    /** The shown name. */
    juce::String getText() const { return label.getText(); }
    /** Whether the slot names a plug-in that is not available. */
    bool isPluginMissing() const noexcept { return isMissing; }
    /** Whether the label is greyed (the slot's power is off). */
    bool isLabelGreyed() const { return ! label.isEnabled(); }

    /** Instrument combos name the new instrument. */
    void onInstrumentChanged (Tonvia::Playback::PlaybackEngine&, const juce::String& id, const juce::String& name) override;
    /** Insert combos name the new insert of their own slot. */
    void onInsertChanged (Tonvia::Playback::PlaybackEngine&, const juce::String& id, int insertIndex, const juce::String& name) override;

    /** The optional outline. */
    void paint (juce::Graphics&) override;
    /** The missing-plug-in icon over the middle. */
    void paintOverChildren (juce::Graphics&) override;
    /** Power at the left, the dial at the right, the label between. */
    void resized() override;
    /** Nothing: a drag that starts on the combo must not open the pop-up. */
    void mouseDown (const juce::MouseEvent&) override {}
    /** A click on the combo itself opens the Plug-ins pop-up for the slot. */
    void mouseUp (const juce::MouseEvent&) override;

private:
    Tonvia::Playback::PlaybackEngine* engine() const;
    void showSlot (const juce::String& id, const juce::String& storedName);
    void openDial();

    Tonvia::Plugin::PluginAudioProcessor& processor;
    const unsigned int engineUid;
    const bool instrumentCombo;
    const int insertIndex;
    const bool drawOutline;
    std::unique_ptr<Tonvia::Sequencer::ScopedObserver<PluginCombo, Tonvia::Playback::PlaybackEngine>> engineObserver;
    juce::Label label;
    IconToggle power;
    std::unique_ptr<ButtonAttachment> powerAttachment;
    IconButton dial;
    bool isMissing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginCombo)
};
} // namespace Tonvia::UI::Components
