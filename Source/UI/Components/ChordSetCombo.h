#pragma once

#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"
#include "UI/Components/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The chord-set panel's header combo: the Browse page's selected chord set, or "Detect mode"
    while the panel shows the detected chords, with previous and next arrows that the owner
    handles. Every change is deferred to one asynchronous rebuild, so bursts collapse. */
class ChordSetCombo : public juce::Component,
                      public State::Browse::Listener,
                      public juce::SettableTooltipClient,
                      public IAttachment::Observer,
                      private juce::AsyncUpdater
{
public:
    explicit ChordSetCombo (Plugin::PluginAudioProcessor& processor);
    ~ChordSetCombo() override;

    /** Called by the arrows. */
    std::function<void()> onNext, onPrevious;

    /** The text shown. */
    juce::String getText() const { return label.getText(); }

    /** The arrows, for owners and tests. */
    IconButton& getPreviousArrow() noexcept { return previous; }
    IconButton& getNextArrow() noexcept { return next; }

    /** Where the label rests while the mouse is elsewhere. */
    juce::Rectangle<int> getLabelBounds() const { return label.getBounds(); }

    void chordSetChanged (State::Browse::ChordSetPtr chordSet) override;

    /** Message thread: the panel switched between chord set and detected chords. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    /** Shows the chord set's name, "None" or "Detect mode", and the arrows unless detecting. */
    void rebuild();

    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    void handleAsyncUpdate() override;

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent background;
    juce::Label label;
    juce::Rectangle<int> restingBounds;
    IconButton previous, next;
    ParameterManagerAttachment trackType;
    std::optional<Sequencer::ScopedObserver<ChordSetCombo, IAttachment>> trackTypeObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSetCombo)
};
} // namespace Tonvia::UI::Components
