#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/TransformedNote.h"
#include "State/Browse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** Whether each pitch class (C to B) is a black key. */
inline constexpr std::array<bool, 12> BLACK_NOTE_ARRAY { false, true, false, true, false, false, true, false, true, false, true, false };

/** The piano keys beside the MIDI note editor: 97 rows from pitch 120 at the top to 24 at the
    bottom, with the C keys labelled and, by "fold_keys", the scale's or the chord's notes
    highlighted. Message thread only. */
class MIDIKeysComponent : public juce::Component,
                          public State::Browse::Listener,
                          public ParameterManager::Listener,
                          public juce::AsyncUpdater
{
public:
    /** The highest and lowest pitch shown, and the number of rows between them. */
    static constexpr int highestShownPitch = 120;
    static constexpr int lowestShownPitch = 24;
    static constexpr int numRows = highestShownPitch - lowestShownPitch + 1;

    /** Listens to "fold_keys" and to the Browse page's scale. */
    explicit MIDIKeysComponent (Plugin::PluginAudioProcessor& processor);
    ~MIDIKeysComponent() override;

    /** The notes whose pitch classes "Chord Notes" highlights; repaints. */
    void setChordNotes (std::vector<Sequencer::TransformedNote> notes);

    /** The notes set last. */
    const std::vector<Sequencer::TransformedNote>& getChordNotes() const noexcept { return chordNotes; }

    /** The label of a C key ("C0" for 24 to "C8" for 120); empty for any other pitch. */
    static juce::String getKeyLabel (int pitch);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

private:
    bool isHighlighted (int pitch, int foldMode) const;

    Plugin::PluginAudioProcessor& processor;
    State::Browse& browse;
    std::vector<Sequencer::TransformedNote> chordNotes;
    float rowHeight = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIKeysComponent)
};
} // namespace Tonvia::UI::Layout
