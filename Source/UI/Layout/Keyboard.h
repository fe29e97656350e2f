#pragma once

#include "Bind/Model.h"
#include "KeyState/KeyboardStateManager.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::Sequencer
{
class Clip;
class NoteSequence;
}

namespace Tonvia::UI::Layout
{
/** The instrument panel's piano keyboard: the framework's keyboard on the processor's MIDI
    keyboard state, painted from the key-state store (scale, played, bound and keys-lock marks,
    hovered chord, edited notes and velocities). On the Create page's Circle of Fifths a click
    adds or removes a note of the selected chord clip, or sets its velocity. Message thread. */
class Keyboard : public juce::MidiKeyboardComponent,
                 public ParameterManager::Listener,
                 public Sequencer::Arrangement::Observer,
                 public Bind::Model::Observer,
                 public juce::AsyncUpdater
{
public:
    /** The editor-wide clip selection the keyboard edits. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Notes 21 to 108 from note 36, listening to the page parameters, the main arrangement and
        the bound keys; the edit mode is read from the parameters. `selection` may be null. */
    Keyboard (Plugin::PluginAudioProcessor& processor, juce::MidiKeyboardState& keyboardState, Orientation keyOrientation,
              ClipSelection* selection);

    /** Releases the notes its pointers and keys still hold. */
    ~Keyboard() override;

    /** Moves the edit marks between notes and velocities in edit mode; outside it clears them and
        the stored velocities. Tells the keys lock either way. */
    void updateKeyboardEditState();

    /** Edits the clip's notes at the key: adds or removes it, or sets its velocity. */
    void handleNoteEdit (std::shared_ptr<Sequencer::Clip> clip, int note, const juce::MouseEvent& e);

    /** Removes the chord note at the key when it is marked, otherwise adds it at velocity 127; one
        undo step. */
    void handleNoteCreationOrDeletion (Sequencer::NoteSequence& sequence, int note);

    /** Sets the velocity of the key's notes from the click's height on the key. */
    void handleVelocityEdit (Sequencer::NoteSequence& sequence, int note, const juce::MouseEvent& e);

    /** Copies the changed key states into the snapshot and repaints those keys. */
    void refreshKeys();

    /** Whether clicks edit the selected chord clip. */
    bool isInEditMode() const noexcept { return editMode; }

    /** Draws nothing: the scroll buttons stay invisible. */
    void drawUpDownButton (juce::Graphics&, int, int, bool, bool, bool) override {}

    /** Paints a white key from its snapshot. */
    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;

    /** Paints a black key from its snapshot. */
    void drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    /** Plays the key; in edit mode also edits the single selected clip of the main arrangement,
        making a first chord when the main track is empty. */
    bool mouseDownOnKey (int note, const juce::MouseEvent& e) override;

    /** The note's name with sharps, with the octave only on C keys ("C3" for note 60). */
    juce::String getWhiteNoteText (int note) override;

    /** The framework's work, then repaints the keys whose states changed while showing. */
    void timerCallback() override;

    /** Recomputes the edit mode on the page parameters' changes. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The bound keys' marks follow the edit mode. */
    void onBoundKeysChanged (const std::vector<std::uint8_t>& keys) override;

    /** Reads the edit mode from the parameters. */
    void handleAsyncUpdate() override;

    /** A deleted main clip takes the edit marks with it. */
    void onClipDeleted (Sequencer::Arrangement& arrangement, unsigned int clipUid) override;

    /** Hidden, it lets go of the notes it holds. */
    void visibilityChanged() override;

private:
    bool readEditMode() const;
    bool readNotesMode() const;
    void clearEditMarks();
    KeyState snapshotOf (int note) const noexcept;

    Plugin::PluginAudioProcessor& processor;
    KeyboardStateManager* keyStates;
    KeyboardStateManager::Snapshot snapshot {};
    ClipSelection* clipSelection;
    std::unique_ptr<Sequencer::ScopedObserver<Keyboard, Sequencer::Arrangement>> arrangementObservation;
    Sequencer::ScopedObserver<Keyboard, Bind::Model> bindObservation;
    bool editMode = false;
    bool notesMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Keyboard)
};
} // namespace Tonvia::UI::Layout
