#pragma once

#include "UI/Components/CO5Button.h"
#include "UI/Components/CO5MultiToggleButton.h"

#include <functional>
#include <memory>
#include <utility>

namespace Tonvia::MusicTheory
{
class Chord;
class Note;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The twelve major keys on an outer ring and the twelve minor keys on an inner ring, in fifths
    order clockwise from 12 o'clock, around a button that names the keys with naturals, sharps or
    flats. A pressed key is handed to the owner, which auditions it with `playChord`, stores it
    in the Create model and calls `refreshUI`; releasing the key stops the audition.

    In destination mode the highlighted key is the Create destination scale and the Browse
    scale's key is marked as the origin; otherwise it is the Create scale. Message thread only. */
class CircleOfFifths : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    /** How key names are written. */
    enum NotesDisplayMode
    {
        Sharps = 2,
        Flats = 3,
        Natural = 4
    };

    /** Builds the keys in natural names and marks them from the models. */
    CircleOfFifths (Plugin::PluginAudioProcessor& processor, bool isDestination);

    /** Stops hearing the keys before they go. */
    ~CircleOfFifths() override;

    /** Called on a key press with the key's note, whether it is a minor key and whether its
        label is written with a flat. */
    std::function<void (std::shared_ptr<MusicTheory::Note>, bool, bool)> onKeySelected;

    /** Auditions the major or minor triad on the note at octave 2, unless "co5_sound" is off. */
    void playChord (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor);

    /** Stops the audition left in the preview arrangement. */
    void stopChord() const;

    /** Takes the origin mark and the toggled key from the models (the flag is not used). */
    void refreshUI (bool unused);

    /** Names the keys in the centre button's mode. */
    void updateDisplayMode();

    /** The label of the note's key in a display mode, twice (major label, minor label); the
        scale is not read. */
    static std::pair<juce::String, juce::String> getPreferredNoteDisplayNameMajorAndMinor (const std::shared_ptr<MusicTheory::Scale>& scale,
                                                                                         const std::shared_ptr<MusicTheory::Note>& note,
                                                                                         NotesDisplayMode mode);

    /** The keys of a ring, element k on pitch class k, and the centre button. */
    CO5Button& getMajorButton (int pitchClass) { return *majorButtons[pitchClass]; }
    CO5Button& getMinorButton (int pitchClass) { return *minorButtons[pitchClass]; }
    CO5MultiToggleButton& getDisplayModeButton() noexcept { return displayModeButton; }

    /** How the keys are named now. */
    NotesDisplayMode getDisplayMode() const noexcept { return displayMode; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void initNotesButtons();
    void updateNotesButtonsNames();
    void layoutButtons();
    void handleMouseDown (int pitchClass, bool isMinor, bool isFlat);
    void playChordInternal (const std::shared_ptr<MusicTheory::Chord>& chord);

    Plugin::PluginAudioProcessor& processor;
    NotesDisplayMode displayMode = Natural;
    juce::OwnedArray<CO5Button> majorButtons;
    juce::OwnedArray<CO5Button> minorButtons;
    CO5MultiToggleButton displayModeButton;
    int majorRadius = 132;
    int minorRadius = 84;
    int minorButtonSize = 36;
    int majorButtonSize = 40;
    const bool isDestination;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleOfFifths)
};
} // namespace Tonvia::UI::Components
