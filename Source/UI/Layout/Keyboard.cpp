/*
 * Paints the piano from a copy of the key-state flags and, on the Circle of Fifths page, turns
 * clicks into note edits. The timer compares the shared store with the copy, records what changed
 * and asks for those keys to be repainted; the two draw methods take a key's marks from the copy,
 * but names and velocities from the live store. Parameter changes go through the async updater,
 * which moves or clears the edit marks in the store. A click runs from mouseDownOnKey to
 * handleNoteEdit, which picks adding and removing or setting velocity.
 */
#include "UI/Layout/Keyboard.h"

#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Sequencer/Clip.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/Track.h"
#include "Sequencer/UndoManager.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Palette = Stylesheet::Colours;

// Rounded, 0 means that clicks add and remove notes; other values mean that they set velocities.
const juce::String noteEditModeID { "note_edit_mode" };
const juce::String undoStepName { "Keyboard::mouseDownOnKey" };
// Goes with the note edits a click makes; the fallback scale in handleNoteEdit is set with false
// instead.
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
constexpr float cornerRadius = 2.0f;
constexpr float stripHeight = 5.0f;
constexpr float labelHeight = 17.0f;

// The four flags are top left, top right, bottom left and bottom right, so the top stays square
// against the panel edge and the bottom corners are rounded.
juce::Path keyShape (juce::Rectangle<float> area)
{
    juce::Path shape;
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerRadius, cornerRadius,
                               false, false, true, true);
    return shape;
}

// Colours with alpha blend over what is already painted, so the draw methods build a key up in
// layers and the order of their calls decides the result.
void fill (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);
    g.fillPath (keyShape (area));
}

// A key from y 0 to 100 gives a strip from 95 to 100. Filled through the same rounded shape, it
// follows the key's bottom corners.
juce::Rectangle<float> stripOf (juce::Rectangle<float> key)
{
    return { key.getX(), key.getBottom() - stripHeight, key.getWidth(), stripHeight };
}

// The image cache keeps the decoded picture for a while, so asking for it in each paint does not
// normally decode it again.
juce::Image image (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

void drawCentred (juce::Graphics& g, const juce::Image& icon, juce::Rectangle<float> area)
{
    // Images are drawn with the context's current opacity, and a translucent key fill may have
    // come just before; without this the icon would be faded too.
    g.setOpacity (1.0f);
    g.drawImageAt (icon, juce::roundToInt (area.getCentreX() - static_cast<float> (icon.getWidth()) / 2.0f),
                   juce::roundToInt (area.getCentreY() - static_cast<float> (icon.getHeight()) / 2.0f));
}

void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (Palette::KeyboardWhiteKeyText);
    g.setFont (Stylesheet::getInterSemiBold().withHeight (10.0f));
    g.drawText (text, area, juce::Justification::centred, true);
}

// Reads the live store, as the snapshot's flags are not where the number is kept. The cast drops a
// fraction.
juce::String velocityText (const KeyboardStateManager& states, int note)
{
    return juce::String (static_cast<int> (states.getMidiNoteVelocity (note)));
}

// The key marks a key shows, in the order they win over each other.
struct Marks
{
    bool bound, chordNote, keyswitch, noteEdit, velocityEdit, inScale;

    // Leaves out the scale on purpose of the callers: a key that is merely in the scale gets no
    // resting tint, but the draw methods test inScale beside this call and still give it a strip.
    bool any() const noexcept { return bound || chordNote || keyswitch || noteEdit || velocityEdit; }
};
} // namespace

Keyboard::Keyboard (Plugin::PluginAudioProcessor& processorToUse, juce::MidiKeyboardState& keyboardState,
                    Orientation keyOrientation, ClipSelection* selection)
    : juce::MidiKeyboardComponent (keyboardState, keyOrientation),
      processor (processorToUse),
      keyStates (&processorToUse.getKeyboardState()),
      clipSelection (selection),
      arrangementObservation (std::make_unique<Sequencer::ScopedObserver<Keyboard, Sequencer::Arrangement>> (
          *this, *processorToUse.getArrangement())),
      bindObservation (*this, processorToUse.getBindModel())
{
    setKeyWidth (36.91f);
    // These are the 88 keys of a full piano; refreshKeys walks this range, and the white key
    // trimming depends on its two ends.
    setAvailableRange (21, 108);
    setLowestVisibleKey (36);
    // The framework fills the whole background with this colour. It shows through the gaps between
    // the white keys, and it is what lets the component call itself opaque below.
    setColour (whiteNoteColourId, Palette::KeyboardBackground);
    setOpaque (true);

    auto& parameters = processor.getParameterManager();
    // The destructor must remove the same three, so a parameter added here has to be added there
    // as well.
    for (const auto& id : { Plugin::ParameterIDs::mainTabs, Plugin::ParameterIDs::createMode, noteEditModeID })
        parameters.addParameterListener (id, this);

    // Read, not applied: applying would clear the edit marks and velocities the Circle of Fifths set.
    editMode = readEditMode();
    // False outside edit mode. Both places that use it later read the parameter again first, so
    // this is just a starting value.
    notesMode = editMode && readNotesMode();
    // Told directly, because updateKeyboardEditState, which normally does this, is not run here.
    processor.getKeysLock().toggleBoundKeysForEditMode (editMode);
}

Keyboard::~Keyboard()
{
    auto& parameters = processor.getParameterManager();
    for (const auto& id : { Plugin::ParameterIDs::mainTabs, Plugin::ParameterIDs::createMode, noteEditModeID })
        parameters.removeParameterListener (id, this);

    // The framework keyboard leaves held notes on in the shared state when it goes.
    juce::MidiKeyboardComponent::focusLost (focusChangedDirectly);
}

void Keyboard::visibilityChanged()
{
    // Borrowed for its side effect: losing focus makes the framework release the notes held by the
    // mouse and the computer keys. A key held while the keyboard is hidden could otherwise stay
    // on.
    if (! isVisible())
        juce::MidiKeyboardComponent::focusLost (focusChangedDirectly);
}

bool Keyboard::readEditMode() const
{
    // Both conditions must hold: tab 1 and create mode 0. Rounding lets a value slightly off a
    // whole number match, so 0.999 counts as 1.
    const auto& parameters = processor.getParameterManager();
    return juce::roundToInt (parameters.getValue (Plugin::ParameterIDs::mainTabs)) == 1
           && juce::roundToInt (parameters.getValue (Plugin::ParameterIDs::createMode)) == 0;
}

bool Keyboard::readNotesMode() const { return juce::roundToInt (processor.getParameterManager().getValue (noteEditModeID)) == 0; }

void Keyboard::parameterChanged (const juce::String& parameterID, float)
{
    // The new value is not used, since the edit mode depends on two parameters together; both are
    // read back once the change is handled.
    if (parameterID != Plugin::ParameterIDs::mainTabs && parameterID != Plugin::ParameterIDs::createMode
        && parameterID != noteEditModeID)
        return;

    // On the message thread the change takes effect before this returns. From another thread it is
    // posted there, because the work touches component state, and several changes posted before
    // delivery end in one update.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void Keyboard::handleAsyncUpdate()
{
    editMode = readEditMode();
    updateKeyboardEditState();
}

// The edit mode itself has not changed here, but the keys lock must apply it to the new set of
// bound keys. Outside edit mode this also clears the edit marks and stored velocities again.
void Keyboard::onBoundKeysChanged (const std::vector<std::uint8_t>&) { updateKeyboardEditState(); }

void Keyboard::updateKeyboardEditState()
{
    if (editMode)
    {
        notesMode = readNotesMode();
        const auto from = notesMode ? KeyStateBitSet::EditVelocity : KeyStateBitSet::EditNote;
        const auto to = notesMode ? KeyStateBitSet::EditNote : KeyStateBitSet::EditVelocity;
        // The marked keys are gathered before their mark is cleared, or there would be nothing
        // left to move. With notes 60 and 64 marked for velocity and the parameter now at notes,
        // both lose EditVelocity and gain EditNote.
        const auto keys = keyStates->getKeysForState (from, true);
        keyStates->setKeyState (keys, from, false);
        keyStates->setKeyState (keys, to, true);
    }
    else
    {
        clearEditMarks();
        keyStates->resetKeyVelocity();
    }

    processor.getKeysLock().toggleBoundKeysForEditMode (editMode);
}

// Leaves the stored velocities alone; updateKeyboardEditState resets those separately when edit
// mode is off.
void Keyboard::clearEditMarks()
{
    keyStates->setAllKeyState (KeyStateBitSet::EditNote, false);
    keyStates->setAllKeyState (KeyStateBitSet::EditVelocity, false);
}

// The clip's uid is not compared with the selection, so deleting whichever clip of the observed
// arrangement clears the marks.
void Keyboard::onClipDeleted (Sequencer::Arrangement&, unsigned int) { clearEditMarks(); }

void Keyboard::timerCallback()
{
    // This override replaces the framework's timer work, which repaints keys whose on or off state
    // changed in the MIDI keyboard state, so it has to be called on.
    juce::MidiKeyboardComponent::timerCallback();

    // While hidden, the snapshot is left stale. Keys that changed meanwhile still differ from it,
    // so the first tick after showing catches up with them.
    if (isShowing())
        refreshKeys();
}

void Keyboard::refreshKeys()
{
    for (auto key = getRangeStart(); key <= getRangeEnd(); ++key)
        if (keyStates->shouldRepaint (snapshot, key))
        {
            // Recorded before the repaint, as painting happens later and reads the snapshot.
            // Without this step the key would be drawn in its old state and be found changed again
            // on the next tick.
            keyStates->willRepaint (snapshot, key);
            // Key edges fall on fractions of a pixel, so the area is rounded outwards to leave no
            // stale sliver at the sides.
            repaint (getRectangleForKey (key).getSmallestIntegerContainer());
        }
}

KeyState Keyboard::snapshotOf (int note) const noexcept
{
    // A note outside the table is clamped to its first or last entry, so the lookup stays within
    // the array.
    return KeyState (snapshot[static_cast<size_t> (juce::jlimit (0, KeyboardStateManager::numKeys - 1, note))]);
}

juce::String Keyboard::getWhiteNoteText (int note)
{
    // Sharps are used, and middle C is octave 3: 48 gives "C2", 60 gives "C3" and 61 gives "C#"
    // without an octave.
    return juce::MidiMessage::getMidiNoteName (note, true, note % 12 == 0, 3);
}

void Keyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour, juce::Colour)
{
    const auto key = snapshotOf (note);
    auto x = area.getX(), width = area.getWidth();

    // Neighbours each give up half a pixel, which leaves a gap of one. An inner key at 36.91 with
    // width 36.91 becomes 37.41 with width 35.91, while the first and last keys keep their outer
    // edge.
    if (note == getRangeStart())
        width -= 0.5f;
    else if (note == getRangeEnd())
        x += 0.5f, width -= 0.5f;
    else
        x += 0.5f, width -= 1.0f;

    const juce::Rectangle<float> shape { x, area.getY(), juce::jmax (0.0f, width), area.getHeight() };
    // In edit mode a bound key with this flag is drawn as if unbound and does not light up from
    // isDown, though it still lights when it sounds.
    const auto bindHidden = editMode && key.boundKeyInEdit;
    const auto boundShown = key.bound && ! bindHidden;
    const auto pressedByMouse = isDown && ! bindHidden;
    const Marks marks { boundShown, key.keysLockChordTrigger, key.reserved7, key.editNote, key.editVelocity, key.scaleNote };
    // This comes from the key-state store, whereas isDown comes from the framework's MIDI keyboard
    // state. The two can differ, so both are tested below.
    const auto down = key.sounding;

    fill (g, shape, Palette::KeyboardWhiteKeyDefault);

    // A bound key hidden in edit mode counts as unmarked, or it would take the fallback red.
    if (marks.any())
        fill (g, shape, boundShown            ? Palette::KeyboardKeyBind.withAlpha (0.2f)
                        : marks.chordNote    ? Palette::KeyboardKeyChordNotes.withAlpha (0.2f)
                        : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch.withAlpha (0.2f)
                        : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit.withAlpha (0.4f)
                        : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit.withAlpha (0.4f)
                                             : juce::Colours::red);

    // The bound and chord colours also need isDown. A bound key in the scale that sounds without
    // it falls through to the scale colour. Otherwise hovering adds a weaker layer over the
    // resting tint: 0.2 and then 0.1 of the bind colour cover 1 - 0.8 * 0.9 = 0.28.
    if (down || pressedByMouse || key.keysLockPlaying)
        fill (g, shape, boundShown && pressedByMouse         ? Palette::KeyboardKeyBind
                        : marks.chordNote && pressedByMouse ? Palette::KeyboardKeyChordNotes
                        : marks.keyswitch                   ? Palette::KeyboardKeyKeyswitch
                        : marks.noteEdit                    ? Palette::KeyboardKeyNoteEdit
                        : marks.velocityEdit                ? Palette::KeyboardKeyVelocityEdit
                        : marks.inScale                     ? Palette::KeyboardKeyInScale
                                                            : Palette::KeyboardKeyWhiteDown);
    else if (isOver || key.highlighted)
        fill (g, shape, boundShown            ? Palette::KeyboardKeyBind.withAlpha (0.1f)
                        : marks.chordNote    ? Palette::KeyboardKeyChordNotes.withAlpha (0.1f)
                        : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch.withAlpha (0.1f)
                        : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit.withAlpha (0.6f)
                        : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit.withAlpha (0.6f)
                        : marks.inScale      ? Palette::KeyboardKeyInScale.withAlpha (0.3f)
                                             : Palette::KeyboardKeyWhiteOver);

    // Painted after the tints, so the strip keeps its full colour while the key is pressed or
    // hovered.
    if (marks.inScale || marks.any())
        fill (g, stripOf (shape), boundShown            ? Palette::KeyboardKeyBind
                                  : marks.chordNote    ? Palette::KeyboardKeyChordNotes
                                  : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch
                                  : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit
                                  : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit
                                  : marks.inScale      ? Palette::KeyboardKeyInScale
                                                       : juce::Colours::red);

    // A fixed distance from the key's top, so the label does not move with the keyboard's height.
    const juce::Rectangle<float> label { shape.getX(), shape.getY() + 71.0f, shape.getWidth(), labelHeight };
    const auto bindIcon = key.bound && ! down && ! isDown;

    // Lock wins over mute and mute over bind. While the key sounds or the keys lock plays it, the
    // icon gives way to the note's name.
    if ((key.keysLockMapped || key.keysLockMuted || bindIcon) && ! down && ! key.keysLockPlaying)
    {
        namespace Images = Assets::Images;
        drawCentred (g, key.keysLockMapped  ? image (Images::wh_key_lock_icon_png, Images::wh_key_lock_icon_pngSize)
                        : key.keysLockMuted ? image (Images::wh_key_x_icon_png, Images::wh_key_x_icon_pngSize)
                                            : image (Images::wh_key_bind_icon_png, Images::wh_key_bind_icon_pngSize),
                     label);
        // Icon and text share the same rectangle, so one excludes the other.
        return;
    }

    const auto name = keyStates->getKeyName (note);
    // A velocity being edited wins. A stored key name shows at rest, and the plain note name
    // replaces it while the key plays.
    drawLabel (g, key.editVelocity                     ? velocityText (*keyStates, note)
                  : down || key.keysLockPlaying || name.isEmpty() ? getWhiteNoteText (note)
                                                                    : name,
               label);
}

void Keyboard::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver, juce::Colour)
{
    const auto key = snapshotOf (note);
    const Marks marks { key.bound, key.keysLockChordTrigger, key.reserved7, key.editNote, key.editVelocity, key.scaleNote };
    const auto down = key.sounding;

    g.setGradientFill (juce::ColourGradient::vertical (Palette::KeyboardBlackKeyTop, area.getY(), Palette::KeyboardBlackKeyBottom,
                                                       area.getBottom()));
    g.fillPath (keyShape (area));

    // The two edit marks are filled without alpha here and hide the gradient; the others merely
    // tint it.
    if (marks.any())
        fill (g, area, marks.bound            ? Palette::KeyboardKeyBind.withAlpha (0.2f)
                       : marks.chordNote    ? Palette::KeyboardKeyChordNotes.withAlpha (0.2f)
                       : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch.withAlpha (0.2f)
                       : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit
                       : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit
                                            : juce::Colours::red);

    // On black keys the scale colour is tested before the edit marks, the reverse of the white
    // keys, so an edited key in the scale lights in the scale colour.
    if (isDown || down || key.keysLockPlaying)
        fill (g, area, marks.bound && isDown         ? Palette::KeyboardKeyBind
                       : marks.chordNote && isDown ? Palette::KeyboardKeyChordNotes
                       : marks.keyswitch           ? Palette::KeyboardKeyKeyswitch
                       : marks.inScale             ? Palette::KeyboardKeyInScale
                       : marks.noteEdit            ? Palette::KeyboardKeyNoteEdit
                       : marks.velocityEdit        ? Palette::KeyboardKeyVelocityEdit
                                                   : Palette::KeyboardKeyBlackDown);
    else if (isOver || key.highlighted)
        fill (g, area, marks.bound            ? Palette::KeyboardKeyBind.withAlpha (0.3f)
                       : marks.chordNote    ? Palette::KeyboardKeyChordNotes.withAlpha (0.3f)
                       : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch.withAlpha (0.3f)
                       : marks.inScale      ? Palette::KeyboardKeyInScale.withAlpha (0.3f)
                       : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit.withAlpha (0.6f)
                       : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit.withAlpha (0.6f)
                                            : Palette::KeyboardKeyBlackOver);

    if (marks.inScale || marks.any())
        fill (g, stripOf (area), marks.bound            ? Palette::KeyboardKeyBind
                                 : marks.keyswitch    ? Palette::KeyboardKeyKeyswitch
                                 : marks.inScale      ? Palette::KeyboardKeyInScale
                                 : marks.noteEdit     ? Palette::KeyboardKeyNoteEdit
                                 : marks.velocityEdit ? Palette::KeyboardKeyVelocityEdit
                                                      : juce::Colours::red);

    // A stroke is centred on its path. The half pixel inset keeps the one pixel line inside the
    // key: an area 20 wide gives a path 19 wide, whose stroke fills exactly 20.
    const juce::Rectangle<float> outline { area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1.0f),
                                           juce::jmax (0.0f, area.getHeight() - 1.0f) };
    juce::Path outlinePath;
    outlinePath.addRoundedRectangle (outline.getX(), outline.getY(), outline.getWidth(), outline.getHeight(), cornerRadius,
                                     cornerRadius, false, false, true, true);
    g.setColour (Palette::KeyboardBlackKeyStroke);
    g.strokePath (outlinePath, juce::PathStrokeType (1.0f));

    const auto label = outline.withHeight (labelHeight).translated (0.0f, 40.0f);
    const auto bindIcon = key.bound && ! down && ! isDown;

    if ((key.keysLockMapped || key.keysLockMuted || bindIcon) && ! down && ! key.keysLockPlaying)
    {
        namespace Images = Assets::Images;
        if (key.keysLockMapped)
            drawCentred (g, image (Images::bk_key_lock_icon_png, Images::bk_key_lock_icon_pngSize), label);
        else if (key.keysLockMuted)
            drawCentred (g, image (Images::bk_key_x_icon_png, Images::bk_key_x_icon_pngSize), label);
    }

    if (key.editVelocity)
        drawLabel (g, velocityText (*keyStates, note), label);
}

bool Keyboard::mouseDownOnKey (int note, const juce::MouseEvent& e)
{
    if (! editMode || clipSelection == nullptr)
        return true;

    // This is a copy, so it still holds the old selection after the new chord is selected below. A
    // click that makes the first chord with nothing selected therefore does not go on to edit that
    // chord.
    const auto selected = clipSelection->getItems();
    const auto arrangement = processor.getArrangement();
    const auto masterTrack = arrangement->getMasterTrack();

    if (masterTrack != nullptr && masterTrack->getNumClips() == 0)
    {
        if (const auto manager = processor.getCreateArrangementManager())
        {
            // Recorded, so that undo takes the first chord away again.
            const Sequencer::UndoManager::ScopedTransaction step (processor.getUndoManager(), undoStepName.toStdString());
            manager->makeRestChordForArrangement (arrangement, note, userEdit);
        }

        // Read again after the attempt, so the selection is replaced only if the track now has a
        // clip.
        if (const auto clips = masterTrack->getClips(); ! clips.empty())
        {
            clipSelection->clearSelection();
            clipSelection->addItem (arrangement->getClip (clips.back()), true);
        }
    }

    // Several selected clips, a null entry or a clip from another arrangement leave the click as
    // plain playing.
    if (selected.size() == 1 && *selected.begin() != nullptr
        && (*selected.begin())->getArrangement().getUid() == arrangement->getUid())
        handleNoteEdit (*selected.begin(), note, e);

    // Tells the framework to go on and sound the note, so an edited key is heard as well.
    return true;
}

void Keyboard::handleNoteEdit (std::shared_ptr<Sequencer::Clip> clip, int note, const juce::MouseEvent& e)
{
    const auto sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

    if (sequence == nullptr)
        return;

    // With no scale chosen in the browser the sequence is given C major before the edit. If that
    // name is not found, the sequence keeps the scale it has.
    if (processor.getBrowse().getScale() == nullptr)
        if (const auto cMajor = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"))
            sequence->setScale (cMajor->getScaleId(), false);

    // A change made on another thread may still be waiting in the async updater; reading here
    // makes the click follow the current value.
    notesMode = readNotesMode();

    if (notesMode)
        handleNoteCreationOrDeletion (*sequence, note);
    else
        handleVelocityEdit (*sequence, note, e);
}

void Keyboard::handleNoteCreationOrDeletion (Sequencer::NoteSequence& sequence, int note)
{
    const Sequencer::UndoManager::ScopedTransaction step (processor.getUndoManager(), undoStepName.toStdString());

    // The mark in the key-state store decides between adding and removing, not a search of the
    // sequence. Anything that changes the marks therefore changes what a click does.
    if (! keyStates->getStateForKey (note, KeyStateBitSet::EditNote))
    {
        sequence.createNote ({ static_cast<unsigned char> (note), 127, 0.0, 0.0 }, userEdit);
        return;
    }

    // The search runs over the transformed notes, what the chord actually plays. A marked key
    // without such a note leaves the sequence as it is, and of several matches the first is taken.
    const auto& chordNotes = sequence.getTransformedChordNotes();
    const auto match = std::find_if (chordNotes.begin(), chordNotes.end(), [note] (const auto& n) { return n.noteKey == note; });

    if (match != chordNotes.end())
        sequence.deleteSelection (std::vector<Sequencer::TransformedNote> { *match }, userEdit);
}

void Keyboard::handleVelocityEdit (Sequencer::NoteSequence& sequence, int note, const juce::MouseEvent& e)
{
    // Black keys are shorter, so their full range is spread over about two thirds of the height:
    // 150 pixels give 99.
    const auto keyLength = juce::MidiMessage::isMidiNoteBlack (note) ? static_cast<int> (static_cast<float> (getHeight()) * 0.666f)
                                                                      : getHeight();
    // Before the first layout the height can be zero, and it is the divisor below.
    if (keyLength <= 0)
        return;

    // Low at the top of the key, loud at the bottom. On a white key 150 pixels long, y 75 gives
    // 63.5, cut to 63; a position past the end is held at 127.
    auto noteVelocity = juce::jmin (127, static_cast<int> (e.getEventRelativeTo (this).position.y / static_cast<float> (keyLength) * 127.0f));
    // Never 0, because a MIDI note-on with velocity 0 means note-off.
    if (noteVelocity < 2)
        noteVelocity = 1;

    // Stored even if the clip has no note at this key, and repainted at once rather than on the
    // next timer tick.
    keyStates->setKeyVelocity (note, static_cast<float> (noteVelocity));
    repaint (getRectangleForKey (note).getSmallestIntegerContainer());

    // Notes are matched on the stored model, not the transformed chord, and doubled notes on the
    // same key are collected so that they change together.
    std::vector<std::shared_ptr<Sequencer::Note>> notes;
    for (const auto& modelNote : sequence.getModelNotes())
        if (modelNote->noteKey == note)
            notes.push_back (modelNote);

    if (! notes.empty())
        sequence.setVelocity (notes, static_cast<unsigned char> (noteVelocity), userEdit);
}
} // namespace Tonvia::UI::Layout
