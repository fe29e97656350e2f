#pragma once

#include "Data/FretboardTuning.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"
#include "State/FretboardModel.h"
#include "UI/Layout/FretboardString.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <utility>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The guitar neck of the instrument panel: up to six strings of sixteen tiles for the fretboard
    model's tuning. Tiles show the Browse scale, the key-state store's highlights and the notes
    that sound; pressing or dragging over them plays their notes on the MIDI keyboard state.
    Receives every mouse event itself. Message thread, except the MIDI keyboard state's calls. */
class Fretboard : public juce::Component,
                  public juce::MidiKeyboardState::Listener,
                  public juce::Timer,
                  public State::Browse::Listener,
                  public State::FretboardModel::Observer
{
public:
    /** Shows the model's tuning, right-handed, and refreshes at 20 Hz while showing. */
    Fretboard (Plugin::PluginAudioProcessor& processor, juce::MidiKeyboardState& keyboardState);

    /** Releases the notes its pointers hold. */
    ~Fretboard() override;

    /** Rebuilds the strings for the catalogue's tuning of that id; a missing id or a tuning of
        fewer than six slots leaves no strings. */
    void init (int tuningId);

    /** Marks the tiles of the scale's pitch classes; a null scale changes nothing. */
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;

    /** Shows the new tuning. */
    void onFretboardTuningChanged (juce::Uuid tuning) override;

    /** Mirrors the neck. */
    void onLeftHandedChanged (bool isLeftHanded) override;

    /** Any thread: only marks the tiles' sounding state for the next refresh. */
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    /** The tiles of the pitch take its sounding state from the MIDI keyboard state and repaint. */
    void repaintNotes (int pitch);

    /** Follows one pointer (`source` 0 to 31; others are ignored) at a point in fretboard
        coordinates: hovers the tile under it and, while pressed, holds that tile's note. */
    void updateNoteUnderMouse (juce::Point<float> position, bool isDown, int source);

    /** The tiles of both pitches show whether some pointer hovers their pitch. */
    void updateMouseOverNotes (int oldPitch, int newPitch);

    /** The pitch of the tile under the point, or -1 for none. */
    int pitchAt (juce::Point<float> position) const;

    /** The strings, top row first. */
    const std::vector<std::unique_ptr<FretboardString>>& getStrings() const noexcept { return strings; }

    /** The tuning shown. */
    const Data::FretboardTuning& getTuning() const noexcept { return tuning; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** Hidden, it lets go of the notes it holds. */
    void visibilityChanged() override;

    /** Takes the sounding keys, the pointers and the store's highlights, then repaints. */
    void timerCallback() override;

    static constexpr int numSources = 32; ///< pointers followed at once
    static constexpr int numRows = 6;

private:
    std::optional<std::pair<int, int>> tileAt (juce::Point<float> position) const;
    void release (int source);
    bool heldByAnySource (int pitch) const;
    static bool isValidSource (int source) noexcept { return source >= 0 && source < numSources; }

    std::array<int, numSources> hoveredPitchBySource;
    std::array<int, numSources> pressedPitchBySource;
    bool mousePollingActive = false;
    std::atomic<bool> keyStateDirty { false };
    int midiChannel = 1;
    Plugin::PluginAudioProcessor& processor;
    juce::MidiKeyboardState& keyboardState;
    Data::FretboardTuning tuning;
    std::vector<std::unique_ptr<FretboardString>> strings;
    std::map<int, std::vector<std::pair<int, int>>> tilesByPitch;
    bool leftHanded = false;
    Sequencer::ScopedObserver<Fretboard, State::FretboardModel> modelObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fretboard)
};
} // namespace Tonvia::UI::Layout
