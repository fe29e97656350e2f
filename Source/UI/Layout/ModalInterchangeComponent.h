#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/RadioToggle.h"
#include "UI/Layout/ModalInterchangeTrackViewComponent.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Modal Interchange view of the Modulation page: seven rows of the chords of each mode
    built on the Browse scale, each named after the mode its chords come from, and five radio
    buttons choosing their chord type, from triads to thirteenths ("mod_int_voicing"). The Create
    arrangement manager fills the rows.

    Message thread only, except parameterChanged. */
class ModalInterchangeComponent : public juce::Component,
                                  public ParameterManager::Listener,
                                  public juce::AsyncUpdater,
                                  public Sequencer::Track::Observer
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    static constexpr int numChordTypes = 5;
    static constexpr int numModes = 7;

    /** Builds the view over the processor's models; the selection may be null. The radio
        buttons show "mod_int_voicing" as it is now and follow only the user's clicks. */
    ModalInterchangeComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ModalInterchangeComponent() override;

    /** Moves the view's content down by this many pixels. */
    void setOffset (int offset);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Radio button j was clicked or turned off by its group: an active button highlights its
        label and sets "mod_int_voicing" to j (even when it already held j). */
    void updateToggleState (juce::Button& button, juce::Label& label, int chordType);

    /** "mod_int_voicing" changed: passed to the Create model at once on the message thread. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Passes the chord type to the Create model as its modal voicing (3 triads to 7 thirteenths). */
    void handleAsyncUpdate() override;

    /** The children tests look at. */
    juce::Button& getChordTypeButton (int chordType) noexcept { return radioButtons[static_cast<size_t> (chordType)]; }
    juce::Label& getChordTypeLabel (int chordType) noexcept { return chordTypeLabels[static_cast<size_t> (chordType)]; }
    ModalInterchangeTrackViewComponent& getRow (int mode) noexcept { return *rows[static_cast<size_t> (mode)]; }
    juce::Label& getModeLabel (int mode) noexcept { return modeLabels[static_cast<size_t> (mode)]; }

private:
    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipDetached (Sequencer::Track& track, unsigned int clipUid) override;
    void updateModeLabel (const Sequencer::Track& track);

    Plugin::PluginAudioProcessor& processor;
    int offset = 0;

    juce::ImageComponent radioFrame;
    std::array<Components::RadioToggle, numChordTypes> radioButtons;
    std::array<std::unique_ptr<ModalInterchangeTrackViewComponent>, numModes> rows;
    std::array<std::unique_ptr<Components::LinkToggle>, numModes> linkToggles;
    std::array<juce::Label, numChordTypes> chordTypeLabels;
    std::array<juce::Label, numModes> modeLabels;
    std::array<std::shared_ptr<Sequencer::Track>, numModes> modeTracks;
    // Declared after the tracks, so that the observations end first.
    std::array<std::unique_ptr<Sequencer::ScopedObserver<ModalInterchangeComponent, Sequencer::Track>>, numModes> trackObservations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalInterchangeComponent)
};
} // namespace Tonvia::UI::Layout
