#pragma once

#include "Plugin/ButtonAttachment.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Base/CircleFifthsTrackViewComponent.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextPillButton.h"
#include "UI/Components/TwoOptionsToggle.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::UI::Layout
{
/** The Create page's Circle of Fifths view: the circle, whose keys audition their triad and choose
    the Create circle-of-fifths scale; the rows of suggestions for the edited chord, of the circle
    scale's chords and of a chord search; and the inversion, semitone and octave steppers of the
    one selected chord, whose notes (or velocities) the keyboard shows.

    Message thread only. */
class CircleFifthsComponent : public juce::Component,
                              public juce::TextEditor::Listener,
                              private juce::Timer,
                              public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                              public Sequencer::NoteSequence::Observer
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the view; the selection may be null. */
    CircleFifthsComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~CircleFifthsComponent() override;

    /** Moves the content down by this many pixels and lays the view out again. */
    void setOffset (int offset);

    /** The chord search waits this long after the last key. */
    static constexpr int searchDelayMs = 300;

    /** The children, for the page and for tests. */
    Components::CircleOfFifths& getCircle() noexcept { return circle; }
    Components::IconToggle& getSoundToggle() noexcept { return soundToggle; }
    Components::CircleFifthsTrackViewComponent& getSuggestionsRow() noexcept { return suggestionsRow; }
    Components::CircleFifthsTrackViewComponent& getCircleRow() noexcept { return circleRow; }
    Components::CircleFifthsTrackViewComponent& getSearchRow() noexcept { return searchRow; }
    Components::SearchTextEditor& getSearchField() noexcept { return searchField; }
    Components::TwoOptionsToggle& getDisplayToggle() noexcept { return displayToggle; }
    Components::TextPillButton& getClearButton() noexcept { return clearButton; }

    /** The steppers of the selected chord; null unless exactly one clip with notes is selected. */
    Components::ArrowComboComponent* getInversionStepper() const noexcept { return inversion.get(); }
    Components::ArrowComboComponent* getSemitonesStepper() const noexcept { return semitones.get(); }
    Components::ArrowComboComponent* getOctavesStepper() const noexcept { return octaves.get(); }

    /** Whether a search is waiting for its delay. */
    bool isSearchPending() const { return isTimerRunning(); }

    /** Stores the text and restarts the search delay. */
    void textEditorTextChanged (juce::TextEditor&) override;

    /** Runs the search at once, as the delay's end does. */
    void timerCallback() override;

    /** Rebuilds the steppers and, for an added clip, shows its chord. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;

    void onTransformModified (Sequencer::NoteSequence& sequence) override;
    void onTransformChanged (Sequencer::NoteSequence& sequence) override;
    void onTransformedChordChanged (Sequencer::NoteSequence& sequence) override;

    /** Empties the first selected chord and its keyboard marks; no undo step. */
    void clearNotes();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void linkChordModifiers (const std::set<std::shared_ptr<Sequencer::Clip>>& selected, bool observe);
    void handleChordEdit (const std::shared_ptr<Sequencer::Clip>& clip);
    static std::shared_ptr<MusicTheory::Chord> getMusicTheoryChord (const std::shared_ptr<Sequencer::Clip>& clip);
    std::unique_ptr<Components::ArrowComboComponent> makeStepper (Sequencer::NoteSequence& sequence, std::type_index type,
                                                                   const juce::String& tooltip);
    bool isShownPage() const;
    void keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor, bool isFlat);
    void clearChordKeyStates() const;

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    std::unique_ptr<Sequencer::ScopedObserver<CircleFifthsComponent, ClipSelection>> selectionObservation;
    std::weak_ptr<Sequencer::Clip> lastEditedClip;
    std::weak_ptr<MusicTheory::Chord> lastSuggestedChord;

    Components::CircleOfFifths circle;
    Components::IconToggle soundToggle;
    std::unique_ptr<ButtonAttachment> soundAttachment;
    bool rebuilding = false;

    juce::Label inversionLabel, semitonesLabel, octavesLabel, suggestionsLabel, circleLabel, showLabel;
    std::unique_ptr<Components::ArrowComboComponent> inversion, semitones, octaves;
    std::unique_ptr<Sequencer::ScopedObserver<CircleFifthsComponent, Sequencer::NoteSequence>> noteSequenceObservation;

    Components::CircleFifthsTrackViewComponent suggestionsRow, circleRow;
    Components::SearchTextEditor searchField;
    Components::CircleFifthsTrackViewComponent searchRow;
    Components::TwoOptionsToggle displayToggle;
    Components::TextPillButton clearButton;

    juce::String searchText;
    int offset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleFifthsComponent)
};
} // namespace Tonvia::UI::Layout
