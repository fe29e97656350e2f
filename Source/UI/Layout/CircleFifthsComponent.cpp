/*
 * Lays out the circle of fifths beside three chord rows (suggestions, circle chords, search
 * results) and edits the selected chord. A selection change builds the inversion, semitones and
 * octaves steppers from the clip's transforms and observes its note sequence; handleChordEdit()
 * then lights the chord's keys and requests suggestions. Later changes of that sequence come back
 * through the observer and take the same path. The steppers must be linked before
 * handleChordEdit(), which returns at once if one is missing. Typed search text waits for a timer
 * before its results go to the arrangement manager.
 */
#include "UI/Layout/CircleFifthsComponent.h"

#include "KeyState/KeyboardStateManager.h"
#include "MusicTheory/ChordSearch.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/Note.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Sequencer/Transforms/Modifiers/Inversion.h"
#include "Sequencer/Transforms/Modifiers/Octaves.h"
#include "Sequencer/Transforms/Modifiers/Semitones.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "UI/Layout/ViewLabel.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;
using KeyState = KeyStateBitSet::State;

const juce::String soundParameter { "co5_sound" };
// The display toggle is built on this parameter and handleChordEdit() reads it, so the toggle
// decides whether notes or velocities light up on the keyboard.
const juce::String noteEditMode { "note_edit_mode" };

/** The master track of a circle-of-fifths row; null when the row is gone. */
std::shared_ptr<Sequencer::Track> getRowTrack (Plugin::PluginAudioProcessor& processor, int type)
{
    // The manager or the arrangement may be missing. The lock keeps the arrangement alive while
    // its track is fetched, and the row is then built with whatever comes back, null included.
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getCircleOfFifthsArrangement (type).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

/** A large lane without the edge gap, as every row of the view. */
void setUpRow (Components::CircleFifthsTrackViewComponent& row)
{
    row.getTrackComponent().setIsLargeTrack (true);
    row.setEdgeGap (false);
}
} // namespace

CircleFifthsComponent::CircleFifthsComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      clipSelection (selection),
      circle (processorToUse, false),
      soundToggle (Components::IconButton::makeIconSet (Images::sound_off_icon_png, Images::sound_off_icon_pngSize, Images::sound_on_icon_png,
                                                        Images::sound_on_icon_pngSize, 32, 32)),
      suggestionsRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::ChordSuggestions), selection),
      circleRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::CircleOfFifths), selection),
      searchField ("Search chord ..."),
      searchRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::SearchChords), selection),
      displayToggle (processorToUse, noteEditMode),
      clearButton ("Clear Notes")
{
    for (auto* row : { &suggestionsRow, &circleRow, &searchRow })
        setUpRow (*row);

    addViewLabel (*this, inversionLabel, "Inversion");
    addViewLabel (*this, semitonesLabel, "Semitones");
    addViewLabel (*this, octavesLabel, "Octaves");
    addViewLabel (*this, suggestionsLabel, "Chord Suggestions");
    addAndMakeVisible (suggestionsRow);
    addViewLabel (*this, circleLabel, "Circle Of Fifths Chords");
    addAndMakeVisible (circleRow);
    searchField.setTooltip (Tooltips::CO5Search);
    searchField.addListener (this);
    addAndMakeVisible (searchField);
    addAndMakeVisible (searchRow);
    circle.setTooltip (Tooltips::CO5Keys);
    addAndMakeVisible (circle);
    soundToggle.setTooltip (Tooltips::CO5Preview);
    addAndMakeVisible (soundToggle);
    // Ties the toggle to its parameter, which lets onTransformModified() simply ask the button
    // whether sound is on.
    soundAttachment = std::make_unique<ButtonAttachment> (processor.getParameterManager(), soundParameter, soundToggle);
    addViewLabel (*this, showLabel, "Show on keyboard:");
    addAndMakeVisible (displayToggle);
    clearButton.setTooltip (Tooltips::CO5Clear);
    addAndMakeVisible (clearButton);

    // A null selection is allowed: nothing is observed then, and the handlers that read the
    // selection check for null first.
    if (clipSelection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<CircleFifthsComponent, ClipSelection>> (*this, *clipSelection);

    circle.onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool isMinor, bool isFlat) { keySelected (note, isMinor, isFlat); };
    clearButton.onClick = [this] { clearNotes(); };
}

CircleFifthsComponent::~CircleFifthsComponent()
{
    // The field is a member and is destroyed only after this body, so the listener is taken off
    // while both objects are still whole.
    searchField.removeListener (this);
}

// Moves all children down by the offset: with 20 the circle's top goes from 96 to 116. The layout
// is called directly because the component's own size stays the same.
void CircleFifthsComponent::setOffset (int newOffset)
{
    offset = newOffset;
    resized();
}

// Goes by the two page parameters and not by the component's visibility. Selection and chord
// changes made while another page is chosen are ignored through this check.
bool CircleFifthsComponent::isShownPage() const
{
    auto& parameters = processor.getParameterManager();
    return static_cast<int> (parameters.getValue (Plugin::ParameterIDs::mainTabs)) == 1
           && static_cast<int> (parameters.getValue (Plugin::ParameterIDs::createMode)) == 0;
}

//==============================================================================
void CircleFifthsComponent::keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor, bool isFlat)
{
    // The refresh comes last, so it runs with the new scale already stored in the create state.
    circle.playChord (note, isMinor);
    processor.getCreateState().setSelectedCO5Scale (note, isMinor, isFlat);
    circle.refreshUI (false);
}

void CircleFifthsComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    searchText = editor.getText();
    stopTimer();
    // Each change starts the delay again, so typing "Cm7" quickly leads to one search, for the
    // full text.
    startTimer (searchDelayMs);
}

void CircleFifthsComponent::timerCallback()
{
    // A framework timer keeps firing until it is stopped; this makes it run once per pause in
    // typing.
    stopTimer();

    if (const auto manager = processor.getCreateArrangementManager())
        manager->updateSearchResultsCO5 (MusicTheory::searchChords (searchText));
}

//==============================================================================
void CircleFifthsComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added)
{
    if (clip == nullptr || clipSelection == nullptr || ! isShownPage())
        return;

    // Runs for removed clips too, since the steppers depend on how many clips remain selected.
    // With two selected there are no steppers, and the handleChordEdit() call below returns early.
    linkChordModifiers (clipSelection->getItems(), true);

    if (added)
        handleChordEdit (clip);
}

std::unique_ptr<Components::ArrowComboComponent> CircleFifthsComponent::makeStepper (Sequencer::NoteSequence& sequence, std::type_index type,
                                                                                      const juce::String& tooltip)
{
    // A sequence without this transform gets no stepper. The null result is stored as it is, and
    // the layout skips it.
    const auto transform = sequence.getTransformOfType (type, false).lock();

    if (transform == nullptr)
        return nullptr;

    for (const auto& attachment : transform->getAttachments())
    {
        const auto& id = attachment->getParamData().paramID;

        // These two parameters are passed over, and the first other one gets the stepper. Any
        // parameter after it is ignored, because the loop returns there.
        if (id == "bypass" || id == "detachedClip")
            continue;

        auto stepper = std::make_unique<Components::ArrowComboComponent> (attachment);
        stepper->setTooltip (tooltip);
        addAndMakeVisible (*stepper);
        return stepper;
    }

    return nullptr;
}

void CircleFifthsComponent::linkChordModifiers (const std::set<std::shared_ptr<Sequencer::Clip>>& selected, bool observe)
{
    // While this is set, onTransformModified() returns at once, so a change reported during the
    // rebuild doesn't play the chord. The former value comes back when the function ends.
    const juce::ScopedValueSetter<bool> rebuild (rebuilding, true);

    // The loop holds pointers to the members themselves, so the reset empties the members. The old
    // steppers are bound to the parameters of the clip linked before and must go even if no new
    // ones follow.
    for (auto* stepper : { &inversion, &semitones, &octaves })
    {
        if (*stepper != nullptr)
            removeChildComponent (stepper->get());
        stepper->reset();
    }

    // Only a single selected clip can be edited: with none or several the sequence is null and all
    // three steppers stay empty.
    const auto sequence = selected.size() == 1 ? (*selected.begin())->getNoteSequence() : nullptr;

    if (sequence != nullptr)
    {
        namespace Modifiers = Sequencer::Transforms::Modifiers;
        inversion = makeStepper (*sequence, typeid (Modifiers::Inversion), Tooltips::CO5Inversion);
        semitones = makeStepper (*sequence, typeid (Modifiers::Semitones), Tooltips::CO5Semitones);
        octaves = makeStepper (*sequence, typeid (Modifiers::Octaves), Tooltips::CO5Octave);

        // onTransformChanged() passes false, because that call comes from the observer already in
        // place for this sequence, which is then kept.
        if (observe)
        {
            // Without this reset the new observer would be built before the assignment destroys
            // the old one, and both would exist for a moment, even on the same sequence.
            noteSequenceObservation.reset();
            noteSequenceObservation = std::make_unique<Sequencer::ScopedObserver<CircleFifthsComponent, Sequencer::NoteSequence>> (*this, *sequence);
        }
    }

    // New steppers have no bounds yet, so the layout has to run again.
    resized();
}

void CircleFifthsComponent::clearChordKeyStates() const
{
    auto& keys = processor.getKeyboardState();
    // Clears both states on the whole keyboard, so no knowledge of the notes lit before is needed.
    keys.setAllKeyState (KeyState::EditNote, false);
    keys.setAllKeyState (KeyState::EditVelocity, false);
}

void CircleFifthsComponent::handleChordEdit (const std::shared_ptr<Sequencer::Clip>& clip)
{
    // The clip must be the first of the selection, compared by its id, and all three steppers must
    // exist, since they are used below without further checks.
    if (clipSelection == nullptr || clipSelection->getItems().empty() || inversion == nullptr || semitones == nullptr || octaves == nullptr
        || clip == nullptr || (*clipSelection->getItems().begin())->getUid() != clip->getUid())
        return;

    const auto main = processor.getArrangement();
    // Only a clip of the main arrangement can be edited. For a clip of another arrangement, such
    // as a chord of the circle row, the steppers are shown disabled at half opacity, the keys are
    // cleared, and the function ends before any note is lit or suggestion requested.
    const auto fromMain = main != nullptr && clip->getArrangement().getUid() == main->getUid();

    for (auto* stepper : { inversion.get(), semitones.get(), octaves.get() })
    {
        stepper->setEnabled (fromMain);
        stepper->setAlpha (fromMain ? 1.0f : 0.5f);
        stepper->repaint();
    }

    clearChordKeyStates();

    if (! fromMain)
        return;

    auto& keys = processor.getKeyboardState();

    // The last clip is held weakly, so it may be gone by now; its keys and the velocities are then
    // not reset here.
    if (const auto last = lastEditedClip.lock())
    {
        if (const auto lastChord = getMusicTheoryChord (last))
        {
            const auto notes = lastChord->getMidiNotes();
            keys.setKeyState (notes, KeyState::EditNote, false);
            keys.setKeyState (notes, KeyState::EditVelocity, false);
            keys.resetKeyVelocity();
        }
    }

    // Remembered before the chord check, so a clip without a chord also counts as the last one
    // edited.
    lastEditedClip = clip;
    const auto chord = getMusicTheoryChord (clip);

    if (chord == nullptr)
        return;

    const auto notes = chord->getMidiNotes();

    if (processor.getParameterManager().getValue (noteEditMode) == 0.0f)
    {
        keys.setKeyState (notes, KeyState::EditNote, true);
    }
    else
    {
        // In this mode each key also needs a velocity, which is taken from the notes of the clip's
        // sequence.
        keys.setKeyState (notes, KeyState::EditVelocity, true);

        for (const auto& note : clip->getNoteSequence()->getModelNotes())
            keys.setKeyVelocity (note->noteKey, static_cast<float> (note->noteVelocity));
    }

    // The range follows the number of notes: a triad can be inverted from -2 to 2, a chord of four
    // notes from -3 to 3. This has to come after the loop that enables the steppers, which would
    // otherwise undo the disabling for a single note.
    const auto count = static_cast<int> (notes.size());

    // A framework slider takes no empty range: a single note leaves nothing to invert.
    if (count > 1)
        inversion->setRange (1 - count, count - 1, 0.0);
    else
        inversion->setEnabled (false);

    const auto manager = processor.getCreateArrangementManager();

    // Chords are compared by object, so a repeated call for the same chord object requests no new
    // suggestions. If the last chord is gone, the lock gives null, which differs from the chord
    // here.
    if (count > 0 && manager != nullptr && lastSuggestedChord.lock() != chord)
    {
        manager->setSuggestionsForChord (chord);
        lastSuggestedChord = chord;
    }
}

// Gives null as soon as the clip, its sequence or its transformed chord is missing. The cast only
// removes const and makes no copy, so a change made through the result would reach the sequence's
// own chord.
std::shared_ptr<MusicTheory::Chord> CircleFifthsComponent::getMusicTheoryChord (const std::shared_ptr<Sequencer::Clip>& clip)
{
    const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
    const auto transformed = sequence != nullptr ? sequence->getTransformedChord() : nullptr;
    return transformed != nullptr ? std::const_pointer_cast<MusicTheory::Chord> (transformed->getInternalChord (true)) : nullptr;
}

//==============================================================================
void CircleFifthsComponent::onTransformedChordChanged (Sequencer::NoteSequence&)
{
    // Reads the clip from the selection and not from the sequence passed in, so it needs exactly
    // one selected clip.
    if (clipSelection != nullptr && isShownPage() && clipSelection->getItems().size() == 1)
        handleChordEdit (*clipSelection->getItems().begin());
}

void CircleFifthsComponent::onTransformChanged (Sequencer::NoteSequence&)
{
    // The steppers are bound to parameters of the former transforms, so they are built again from
    // the current ones.
    if (clipSelection != nullptr)
        linkChordModifiers (clipSelection->getItems(), false);
}

void CircleFifthsComponent::onTransformModified (Sequencer::NoteSequence&)
{
    // Plays nothing while steppers are being rebuilt, with the sound toggle off, while the view
    // isn't on screen, or unless exactly one clip is selected. The last check also makes it valid
    // to take the first clip below.
    if (rebuilding || ! soundToggle.getToggleState() || ! isShowing() || clipSelection == nullptr || clipSelection->getItems().size() != 1)
        return;

    const auto manager = processor.getCreateArrangementManager();
    const auto circleChords = manager != nullptr ? manager->getCircleOfFifthsArrangement (State::CreateArrangementManager::CircleOfFifths).lock()
                                                 : nullptr;
    const auto& clip = *clipSelection->getItems().begin();

    // Only a chord of the circle row is auditioned: a Main Track chord sounds through its track.
    if (circleChords != nullptr && clip->getArrangement().getUid() == circleChords->getUid())
        processor.getLivePlaybackEngine().addClipToQueue (circleChords->getUid(), clip->getUid(), true);
}

void CircleFifthsComponent::clearNotes()
{
    if (clipSelection == nullptr || clipSelection->getItems().empty())
        return;

    // With several clips selected only one is cleared: the first in the set's order, which need
    // not be the one selected first.
    const auto sequence = (*clipSelection->getItems().begin())->getNoteSequence();

    if (sequence == nullptr)
        return;

    static constexpr Sequencer::ActionContext notifyAndUpdate { false, true, true, false };
    // An empty key list leaves the clip in place with a chord of no notes.
    sequence->setChord (std::vector<unsigned char> {}, notifyAndUpdate);

    auto& keys = processor.getKeyboardState();

    // Done after the chord is emptied, because a notification from setChord() can run
    // handleChordEdit() and change the key states again. Only keys that are on in each state are
    // switched off.
    for (const auto state : { KeyState::EditNote, KeyState::EditVelocity })
        keys.setKeyState (keys.getKeysForState (state, true), state, false);

    keys.resetKeyVelocity();
}

//==============================================================================
void CircleFifthsComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);
}

void CircleFifthsComponent::resized()
{
    // Positions are fixed and only the offset moves them. The null check is needed because the
    // steppers exist only while a single clip with the matching transforms is linked.
    const auto place = [this] (juce::Component* child, int x, int y, int width, int height)
    {
        if (child != nullptr)
            child->setBounds (x, y + offset, width, height);
    };

    place (&circle, 60, 96, 306, 306);
    // Centred under the circle: 197 + 16 and 60 + 153 both give x = 213.
    place (&soundToggle, 197, 417, 32, 32);
    place (&inversionLabel, 418, 26, 73, 29);
    // Each stepper ends 14 pixels before the next label: 489 + 86 = 575, and the next label starts
    // at 589.
    place (inversion.get(), 489, 29, 86, 24);
    place (&semitonesLabel, 589, 26, 81, 29);
    place (semitones.get(), 668, 29, 86, 24);
    place (&octavesLabel, 768, 26, 68, 29);
    place (octaves.get(), 834, 29, 86, 24);
    place (&suggestionsLabel, 416, 83, 130, 29);
    // The three chord rows share their left edge and width, so their lanes line up. The
    // suggestions and circle labels each start 31 pixels above their row.
    place (&suggestionsRow, 426, 114, 647, 60);
    place (&circleLabel, 416, 176, 151, 29);
    place (&circleRow, 426, 207, 647, 60);
    place (&searchField, 426, 279, 170, 28);
    place (&searchRow, 426, 319, 647, 60);
    place (&showLabel, 416, 431, 130, 29);
    place (&displayToggle, 548, 432, 126, 28);
    place (&clearButton, 710, 432, 92, 28);
}
} // namespace Tonvia::UI::Layout
