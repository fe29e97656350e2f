/*
 * Shows one clip's notes as child views on a grid of pitch against time and turns mouse and key
 * gestures into edits of the clip's note sequence. A gesture converts pixels to ticks and pitch,
 * detaches the sequence if needed and then calls the model; the change comes back through
 * onNoteSequenceChanged, where rebuild matches views to notes and reposition places them. The
 * views live in noteComponents and may also sit in the note selection, which other grids share, so
 * a view that is dropped has to leave both. For mouse gestures pendingTransaction spans the edits
 * from press to release.
 */
#include "UI/Layout/MIDINotesComponent.h"

#include "Playback/PlaybackEngine.h"
#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Track.h"
#include "UI/Layout/MIDIKeysComponent.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Shortcuts.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Utility/ITimeline.h"

#include <cmath>

namespace Tonvia::UI::Layout
{
namespace
{
// The one context that the model edits of this grid pass along.
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
// These three are in ticks. previewNote counts 960 ticks to a beat, so 480 is half a beat and 240
// a quarter of one.
constexpr double moveSnap = 480.0;
constexpr double drawEndSnap = 240.0;
constexpr double shortestResize = 480.0;
const juce::String displayChordNotesId { "display_chord_notes" };
const juce::String notePreviewId { "midi_note_preview" };

bool isLeftButtonOnly (const juce::MouseEvent& event)
{
    return event.mods.isLeftButtonDown() && ! event.mods.isRightButtonDown() && ! event.mods.isMiddleButtonDown();
}

const juce::MouseCursor& cursorFor (MIDINotesComponent::CursorMode mode)
{
    // Static because the function returns a reference, which must outlive the call.
    static const juce::MouseCursor arrow { juce::MouseCursor::NormalCursor };

    switch (mode)
    {
        case MIDINotesComponent::erase:
            return Stylesheet::getEraseCursor();
        case MIDINotesComponent::pencil:
            return Stylesheet::getPencilCursor();
        case MIDINotesComponent::cut:
            return Stylesheet::getCutCursor();
        case MIDINotesComponent::normal:
            break;
    }

    return arrow;
}
} // namespace

// Either selection may be null: it is then not observed, and without a note selection rebuild
// makes no views at all, since a view needs one.
MIDINotesComponent::MIDINotesComponent (Plugin::PluginAudioProcessor& processorToUse, MIDIKeysComponent& keys, Utility::ITimeline* timelineToUse,
                                        ClipSelection* clipSelectionToUse, NoteSelection* noteSelectionToUse)
    : ITimelineItem (timelineToUse),
      processor (processorToUse),
      keyColumn (keys),
      clipSelection (clipSelectionToUse),
      noteSelection (noteSelectionToUse)
{
    setWantsKeyboardFocus (true);

    if (clipSelection != nullptr)
        clipSelectionObservation.emplace (*this, *clipSelection);

    if (noteSelection != nullptr)
        noteSelectionObservation.emplace (*this, *noteSelection);

    processor.getParameterManager().addParameterListener (displayChordNotesId, this);
    rebuild();
    reposition (false);
}

MIDINotesComponent::~MIDINotesComponent()
{
    cancelPendingUpdate();
    processor.getParameterManager().removeParameterListener (displayChordNotesId, this);
    // The transaction ends before the views go. The shared note selection can outlive this grid
    // while holding shared pointers to views that were built with a reference to it, so
    // dropNoteComponents has to take them out here.
    pendingTransaction.reset();
    placeholders.clear();
    dropNoteComponents();
    sequenceObservation.reset();
    noteSelectionObservation.reset();
    clipSelectionObservation.reset();
}

// Answers for shownClip, whatever the clip selection holds. The flag is true exactly when the
// pointer is not null, and the pointer is borrowed from the clip, so it should not be kept beyond
// the current call.
std::pair<Sequencer::NoteSequence*, bool> MIDINotesComponent::getSelectedClipNoteSequence() const
{
    if (shownClip == nullptr || shownClip->getNoteSequence() == nullptr)
        return { nullptr, false };

    return { shownClip->getNoteSequence().get(), true };
}

// False without a clip as well, so a caller that needs a sequence still has to test for one.
bool MIDINotesComponent::isChordClip() const
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    return holdsOne && sequence->properties.getOrDefault ("isChord", false);
}

bool MIDINotesComponent::isDetachedClip() const
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    return holdsOne && sequence->properties.getOrDefault ("detached", false);
}

std::vector<Sequencer::TransformedNote> MIDINotesComponent::readChordNotes() const
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    if (! holdsOne)
        return {};

    // A chord clip supplies its own transformed notes; for other clips the master transform's
    // notes serve as the chord to highlight.
    return isChordClip() ? sequence->getTransformedChordNotes() : sequence->getMasterTransformNotes();
}

// Switching to another clip empties the note selection and drops the views, which also clears
// uidMap, so no view is matched to a note of the new clip by accident. Showing the same clip again
// keeps both, and rebuild reuses what it can.
void MIDINotesComponent::setClipToShow (const std::shared_ptr<Sequencer::Clip>& clip)
{
    if (clip != shownClip)
    {
        if (noteSelection != nullptr)
            noteSelection->clearSelection();

        dropNoteComponents();
    }

    if (clip == nullptr)
    {
        sequenceObservation.reset();
        shownClip.reset();
    }
    else
    {
        // The observation ends before shownClip is replaced, because releasing the old clip may
        // destroy the sequence being observed.
        sequenceObservation.reset();
        shownClip = clip;

        if (const auto& sequence = clip->getNoteSequence())
        {
            sequenceObservation.emplace (*this, *sequence);
            keyColumn.setChordNotes (readChordNotes());
            // Called for its refresh of the chord notes and their indicators, which depend on the
            // new sequence and not just on the size.
            resized();
        }
    }

    // Needed even after resized(): with no clip, or a clip without a sequence, this is the call
    // that hides the remaining views.
    rebuild();
    reposition (false);
}

void MIDINotesComponent::setCursorMode (CursorMode mode)
{
    cursorMode = mode;

    if (noteSelection != nullptr)
    {
        // Depends on the order of the CursorMode enumerators: the modes valued above erase lock
        // the note selection and empty it. A new mode must be placed in the enum with this in
        // mind.
        noteSelection->setLocked (mode > erase);

        if (mode > erase)
            noteSelection->clearSelection();
    }

    applyCursor();
}

// The views lie over the grid and carry a cursor of their own, so each one is set too. rebuild
// ends with this call, which covers views it has just made.
void MIDINotesComponent::applyCursor()
{
    const auto& modeCursor = cursorFor (cursorMode);
    setMouseCursor (modeCursor);

    for (const auto& component : noteComponents)
        component->setMouseCursor (modeCursor);
}

// Takes the views out of the component tree, the shared selection and the uid map together.
// lastPreviewed goes too, as it would otherwise keep a dropped view alive.
void MIDINotesComponent::dropNoteComponents()
{
    for (const auto& component : noteComponents)
    {
        removeChildComponent (component.get());

        // A view that leaves the grid leaves the shared selection too.
        if (noteSelection != nullptr && noteSelection->contains (component))
            noteSelection->removeItem (component, false);
    }

    noteComponents.clear();
    uidMap.clear();
    lastPreviewed.reset();
}

// Makes a view without adding it to noteComponents, so that matchChord can build its list in note
// order; createNoteComponent is the variant that appends. The note selection must not be null.
std::shared_ptr<Components::NoteComponent> MIDINotesComponent::makeNoteComponent (const Sequencer::TransformedNote& note)
{
    jassert (noteSelection != nullptr);
    auto component = std::make_shared<Components::NoteComponent> (*this, note, *noteSelection);
    addAndMakeVisible (*component);
    // The grid thereby receives the view's mouse events as well as its own, which is why mouseDown
    // and mouseDrag compare eventComponent with this.
    component->addMouseListener (this, false);
    component->setMouseCursor (cursorFor (cursorMode));
    return component;
}

std::shared_ptr<Components::NoteComponent> MIDINotesComponent::createNoteComponent (const Sequencer::TransformedNote& note)
{
    noteComponents.push_back (makeNoteComponent (note));
    return noteComponents.back();
}

// Brings the views in line with the sequence, in one of four ways. Chord notes are matched by
// pitch and time, detached notes by uid, and a clip that has just become detached by position in
// the sorted list. A clip that is neither gets new views each time. The first three keep view
// objects alive across an edit, which a running drag relies on because it holds on to the pressed
// view. Surplus views of a detached clip are hidden, not removed, so other loops over
// noteComponents have to test isVisible.
void MIDINotesComponent::rebuild()
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();

    // Without a sequence the views are only hidden, and wasDetached keeps its last value.
    if (! holdsOne || noteSelection == nullptr)
    {
        for (const auto& component : noteComponents)
            component->setVisible (false);

        return;
    }

    const auto detached = isDetachedClip();

    if (isChordClip())
    {
        matchChord (sequence->getTransformedChordNotesSorted());
    }
    else if (detached && wasDetached)
    {
        // Built anew on each pass so that uids of deleted notes fall out. The pointers are weak:
        // noteComponents owns the views.
        std::unordered_map<unsigned int, std::weak_ptr<Components::NoteComponent>> kept;

        for (const auto& note : sequence->getNotesSorted())
        {
            const auto found = uidMap.find (note.uid);
            auto component = found != uidMap.end() ? found->second.lock() : nullptr;

            if (component != nullptr)
            {
                component->setNote (note);
                component->setVisible (true);
            }
            else
            {
                component = createNoteComponent (note);
            }

            kept[note.uid] = component;
        }

        uidMap = std::move (kept);

        // Hides a view whose note is gone, and also one whose uid now belongs to a different view,
        // so no note is shown twice.
        for (const auto& component : noteComponents)
            if (const auto found = uidMap.find (component->getNote().uid); found == uidMap.end() || found->second.lock() != component)
                component->setVisible (false);
    }
    else if (detached)
    {
        // The views made before detaching are not in uidMap, so note i simply takes over view i of
        // the sorted order. With five views and three notes, views 3 and 4 are hidden. Later
        // passes can then go by uid.
        uidMap.clear();
        const auto notes = sequence->getNotesSorted();
        // Taken before the loop, because createNoteComponent lengthens the list while it runs.
        const auto existing = noteComponents.size();

        for (size_t i = 0; i < notes.size(); ++i)
        {
            auto component = i < existing ? noteComponents[i] : createNoteComponent (notes[i]);
            component->setNote (notes[i]);
            component->setVisible (true);
            uidMap[notes[i].uid] = component;
        }

        for (auto i = notes.size(); i < existing; ++i)
            noteComponents[i]->setVisible (false);
    }
    else
    {
        // Leaving the detached state replaces every view, so nothing that was selected remains
        // valid.
        if (wasDetached)
            noteSelection->clearSelection();

        dropNoteComponents();

        for (const auto& note : sequence->getNotesSorted())
            createNoteComponent (note);
    }

    wasDetached = detached;
    applyCursor();
}

// Pairs each chord note with the first unused view of equal pitch, start and length. Marking views
// as taken lets two identical notes keep two views. changeDelta writes the new values into a view
// before it calls the model, so a moved note finds its view again when the chord reports exactly
// those values; otherwise the note gets a new view and the old one is dropped.
void MIDINotesComponent::matchChord (const std::vector<Sequencer::TransformedNote>& notes)
{
    std::vector<NoteViewPtr> matched;
    std::vector<bool> taken (noteComponents.size(), false);
    // The old list stays here until the end, which keeps dropped views alive while they leave the
    // selection and the component tree. The clear() follows because a moved-from vector has no
    // specified content.
    const auto previous = std::move (noteComponents);
    noteComponents.clear();

    for (const auto& note : notes)
    {
        auto found = false;

        for (size_t i = 0; i < previous.size() && ! found; ++i)
        {
            const auto& shown = previous[i]->getNote();

            if (! taken[i] && shown.noteKey == note.noteKey && shown.timeStart == note.timeStart && shown.timeLength == note.timeLength)
            {
                taken[i] = true;
                found = true;
                previous[i]->setNote (note);
                previous[i]->setVisible (true);
                matched.push_back (previous[i]);
            }
        }

        if (! found)
            matched.push_back (makeNoteComponent (note));
    }

    for (size_t i = 0; i < previous.size(); ++i)
    {
        if (taken[i])
            continue;

        if (noteSelection->contains (previous[i]))
            noteSelection->removeItem (previous[i], false);

        removeChildComponent (previous[i].get());

        if (lastPreviewed == previous[i])
            lastPreviewed.reset();
    }

    noteComponents = std::move (matched);
}

// Rows count down from the top pitch: at a row height of 10, key 60 lies at (120 - 60) * 10 = 600.
// A chord's notes span the whole grid, since their times are not shown.
void MIDINotesComponent::placeNoteComponent (const Sequencer::TransformedNote& note, Components::NoteComponent& component, bool wholeWidth) const
{
    const auto* timeline = getTimeline();
    if (timeline == nullptr)
        return;

    const auto y = static_cast<int> (static_cast<float> (MIDIKeysComponent::highestShownPitch - note.noteKey) * rowHeight);

    // A note without length collapses to zero height in a chord; elsewhere the view keeps the
    // bounds it had.
    if (note.timeLength <= 0.0)
    {
        if (wholeWidth)
            component.setBounds (0, y, getWidth(), 0);

        return;
    }

    const auto width = wholeWidth ? getWidth() : timeline->seqTimeToX (note.timeLength);
    component.setBounds (wholeWidth ? 0 : timeline->seqTimeToX (note.timeStart), y, width, static_cast<int> (rowHeight));
}

void MIDINotesComponent::reposition (bool)
{
    if (const auto [sequence, holdsOne] = getSelectedClipNoteSequence(); holdsOne)
    {
        const auto chord = isChordClip();
        const auto detached = isDetachedClip();

        for (const auto& component : noteComponents)
        {
            if (! component->isVisible())
                continue;

            component->setDetached (detached);
            placeNoteComponent (component->getNote(), *component, chord);
        }

        for (const auto& placeholder : placeholders)
        {
            placeholder->setDetached (detached);
            placeNoteComponent (placeholder->getNote(), *placeholder, chord);
        }
    }

    // Reported even when no clip is shown, so that the owner of the time scale can lay out its
    // frame around the grid.
    if (auto* timeline = getTimeline())
        timeline->onRepositioned();
}

// Taking off half a row before rounding makes any point inside a row give that row: at a height of
// 10, y = 604 gives 59.9, so row 60 and pitch 120 - 60 = 60. Points beyond the grid are held to
// the MIDI limits.
int MIDINotesComponent::getPitchForY (float y) const
{
    // Before the first layout the row height is 0, and the division below would have no usable
    // result.
    if (rowHeight <= 0.0f)
        return k_highestMIDINote;

    const auto row = juce::roundToInt ((y - rowHeight / 2.0f) / rowHeight);
    return juce::jlimit (k_lowestMIDINote, k_highestMIDINote, MIDIKeysComponent::highestShownPitch - row);
}

// Has to run before an edit reads notes from the views, because detaching hands them new notes.
// Chord clips and clips already detached are left as they are, so callers may call it on each
// edit.
void MIDINotesComponent::detachSelectedNoteSequence()
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    if (! holdsOne || isChordClip() || isDetachedClip())
        return;

    // While busy is set, onNoteSequenceChanged leaves out its own reposition; the resized() it
    // calls afterwards still places the views. The guard restores the old value on return.
    const juce::ScopedValueSetter<bool> guard (busy, true);
    sequence->setDetached (true, userEdit);
}

// Copies the notes as the views hold them now. Call it after detachSelectedNoteSequence, or the
// copies describe the notes from before.
std::vector<Sequencer::TransformedNote> MIDINotesComponent::getSelectedNoteSelection() const
{
    std::vector<Sequencer::TransformedNote> notes;

    if (noteSelection != nullptr)
        for (const auto& component : noteSelection->getItems())
            notes.push_back (component->getNote());

    return notes;
}

// Tells this grid's views from those of other grids in the shared selection, and from views that a
// rebuild has dropped.
bool MIDINotesComponent::ownsView (const NoteViewPtr& view) const
{
    return std::find (noteComponents.begin(), noteComponents.end(), view) != noteComponents.end();
}

// Moves or stretches a whole selection. Key steps travel as unsigned char and wrap modulo 256: one
// semitone down is 255, and 60 + 255 = 315 wraps to 59. A chord's notes change in pitch only.
void MIDINotesComponent::changeDelta (Sequencer::NoteSequence& sequence, const std::set<NoteViewPtr>& selection, unsigned char keyDelta,
                                      unsigned char velocityDelta, double startDelta, double lengthDelta, const Sequencer::ActionContext& context)
{
    if (isChordClip())
        startDelta = lengthDelta = 0.0;

    // One view from another grid cancels the whole edit, before any view has been altered.
    if (! std::all_of (selection.begin(), selection.end(), [this] (const auto& view) { return ownsView (view); }))
        return;

    std::vector<Sequencer::TransformedNote> notes;

    for (const auto& view : selection)
    {
        // The model gets the notes as they were, together with the deltas, so the copy has to be
        // taken before the view is changed. The views change first because the model call can lead
        // straight to a rebuild, which compares them with the new notes.
        notes.push_back (view->getNote());
        auto changed = view->getNote();
        changed.noteKey = static_cast<unsigned char> (changed.noteKey + keyDelta);
        changed.timeStart += startDelta;
        changed.timeLength += lengthDelta;
        view->setNote (changed);
    }

    sequence.changeDelta (notes, keyDelta, velocityDelta, startDelta, lengthDelta, context);
}

// The variant for one view has neither the chord rule nor the ownership test of the one above, so
// its callers rule out chord clips themselves.
void MIDINotesComponent::changeDelta (Sequencer::NoteSequence& sequence, Components::NoteComponent& component, unsigned char keyDelta,
                                      unsigned char velocityDelta, double startDelta, double lengthDelta, const Sequencer::ActionContext& context)
{
    const std::vector<Sequencer::TransformedNote> notes { component.getNote() };
    auto changed = component.getNote();
    changed.noteKey = static_cast<unsigned char> (changed.noteKey + keyDelta);
    changed.timeStart += startDelta;
    changed.timeLength += lengthDelta;
    component.setNote (changed);
    sequence.changeDelta (notes, keyDelta, velocityDelta, startDelta, lengthDelta, context);
}

// Cuts the offsets down for the selection as a whole, so the notes keep their distances. With keys
// 60 and 126 a step of +5 becomes +1, as 127 - 126 is all the room left; with the earliest start
// at 480, an offset of -960 becomes -480.
std::pair<int, double> MIDINotesComponent::limitMove (int keyOffset, double startOffset) const
{
    // The model adds keys modulo 256: every selected note stays a MIDI note and starts at 0 or later.
    auto lowest = 127, highest = 0;
    auto earliest = std::numeric_limits<double>::max();

    for (const auto& view : noteSelection->getItems())
    {
        lowest = juce::jmin (lowest, static_cast<int> (view->getNote().noteKey));
        highest = juce::jmax (highest, static_cast<int> (view->getNote().noteKey));
        earliest = juce::jmin (earliest, view->getNote().timeStart);
    }

    // With nothing selected the starting extremes would pass for real limits, so the move is
    // reported as none.
    if (noteSelection->getItems().empty())
        return { 0, 0.0 };

    return { juce::jlimit (-lowest, 127 - highest, keyOffset), juce::jmax (-earliest, startOffset) };
}

// Needs a note selection that is not null. Returning on a zero move keeps empty edits out of the
// model, for instance when the top note is already at 127.
void MIDINotesComponent::moveSelection (int keyOffset, double startOffset)
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    if (! holdsOne)
        return;

    const auto [key, start] = limitMove (keyOffset, isChordClip() ? 0.0 : startOffset);
    if (key == 0 && start == 0.0)
        return;

    changeDelta (*sequence, noteSelection->getItems(), static_cast<unsigned char> (key), 0, start, 0.0, userEdit);
}

void MIDINotesComponent::openTransaction (const std::string& name)
{
    // Reset first, so that the old transaction has ended before the new one begins; plain
    // assignment would construct the new one while the old was still open.
    pendingTransaction.reset();
    pendingTransaction = std::make_unique<Sequencer::UndoManager::ScopedTransaction> (processor.getUndoManager(), name);
}

// Hidden views keep their old bounds and have to be passed over. Where notes overlap, the first in
// list order wins.
MIDINotesComponent::NoteViewPtr MIDINotesComponent::findVisibleNoteAt (juce::Point<int> position) const
{
    for (const auto& component : noteComponents)
        if (component->isVisible() && component->getBounds().contains (position))
            return component;

    return nullptr;
}

// Detaches the clip and then adds a note with velocity 100 at the given point. In a chord only the
// pitch comes from the mouse: the start is 0 and the length -1. Returns null without a clip or a
// timeline.
std::shared_ptr<Sequencer::Note> MIDINotesComponent::createNote (int x, int y)
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    const auto* timeline = getTimeline();
    if (! holdsOne || timeline == nullptr)
        return nullptr;

    detachSelectedNoteSequence();

    const auto chord = isChordClip();
    const auto start = chord ? 0.0 : Utility::ITimeline::quantize (timeline->xToSeqTime (x) - 240.0, moveSnap);
    const auto length = chord ? -1.0 : moveSnap;
    const Sequencer::Note::Args args { static_cast<unsigned char> (getPitchForY (static_cast<float> (y))), 100, start, length };
    return sequence->createNote (args, userEdit);
}

// Plays the note through the engine of the track that holds the first selected clip. Every missing
// link on the way there, including a sample rate that is not set yet, silently ends the preview.
void MIDINotesComponent::previewNote (const NoteViewPtr& component)
{
    if (processor.getParameterManager().getValue (notePreviewId) <= 0.5f || component == nullptr || clipSelection == nullptr
        || clipSelection->getItems().empty())
        return;

    const auto& first = *clipSelection->getItems().begin();
    const auto arrangement = processor.getArrangement();
    const auto manager = processor.getPlaybackEngine().lock();
    if (first == nullptr || arrangement == nullptr || manager == nullptr)
        return;

    auto* engine = manager->getEngineForTrack (arrangement->getClipTrack (first->getUid()));
    const auto sampleRate = processor.getSampleRate();
    if (engine == nullptr || sampleRate <= 1.0)
        return;

    const auto& note = component->getNote();
    // Ticks to beats, beats to seconds, seconds to samples: 480 ticks at 120 BPM and 48000 Hz are
    // 0.5 beats, 0.25 seconds, 12000 samples.
    const auto offSample = note.timeLength / 960.0 / processor.getTransport().getBpm() * 60.0 * sampleRate;

    // The note-off must follow the note-on, or the note would hang.
    if (! std::isfinite (offSample) || offSample <= 1.0)
        return;

    juce::MidiBuffer midi;

    // A view dragged to a new pitch may still be sounding at the old one. That pitch is ended at
    // sample 0, ahead of the note-on at sample 1.
    if (component == lastPreviewed && lastPreviewedPitch != note.noteKey)
        midi.addEvent (juce::MidiMessage::noteOff (1, lastPreviewedPitch, 1.0f), 0);

    midi.addEvent (juce::MidiMessage::noteOn (1, note.noteKey, 1.0f), 1);
    midi.addEvent (juce::MidiMessage::noteOff (1, note.noteKey, 1.0f), static_cast<int> (offSample));
    engine->injectExtraMidi (midi);
    lastPreviewed = component;
    lastPreviewedPitch = note.noteKey;
}

void MIDINotesComponent::mouseDown (const juce::MouseEvent& event)
{
    // Presses on a note view arrive here too, through the mouse listener, and are left to
    // mouseDownNoteComponent.
    if (event.eventComponent != this || ! isLeftButtonOnly (event) || noteSelection == nullptr)
        return;

    noteSelection->clearSelection();

    if (cursorMode == pencil)
    {
        // Opened before the note is made, so that detaching, creating and the stretching in
        // mouseDrag all fall into one transaction that mouseUp closes.
        openTransaction ("MIDINotesComponent::drawnNote");
        drawnNote = createNote (event.x, event.y);

        if (! noteComponents.empty())
            previewNote (noteComponents.back());
    }
}

// Stretches the drawn note, erases the notes passed over or spans the lasso, depending on the
// tool.
void MIDINotesComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || ! isLeftButtonOnly (event) || noteSelection == nullptr)
        return;

    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    const auto* timeline = getTimeline();

    if (cursorMode == pencil && drawnNote != nullptr && holdsOne && timeline != nullptr)
    {
        const auto end = Utility::ITimeline::quantize (timeline->xToSeqTime (event.x), drawEndSnap);

        // A chord's notes keep their length.
        if (end > drawnNote->timeStart && ! isChordClip())
        {
            // The difference is taken against the note's present length, so each drag event adds
            // only what is still missing: start 960, length 480 and a snapped end of 1680 give
            // 1680 - 1440 = 240. An end at or before the start is ignored, which keeps the length
            // positive.
            const auto delta = end - (drawnNote->timeStart + drawnNote->timeLength);
            if (delta != 0.0)
                sequence->changeDelta (std::vector<std::shared_ptr<Sequencer::Note>> { drawnNote }, 0, 0, 0.0, delta, userEdit);
        }
    }
    else if (cursorMode == erase)
    {
        if (const auto hit = findVisibleNoteAt (event.getPosition()); hit != nullptr && holdsOne)
        {
            const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "MIDIEditor::deleteNotes");
            // A copy, for use if no view lies under the mouse once the clip has been detached.
            const auto note = hit->getNote();
            detachSelectedNoteSequence();
            // Detaching gave the views the detached notes: the one under the mouse names the model note.
            const auto deleted = findVisibleNoteAt (event.getPosition());
            sequence->deleteSelection (std::vector<Sequencer::TransformedNote> { deleted != nullptr ? deleted->getNote() : note }, userEdit);
        }
    }
    else if (cursorMode == normal)
    {
        lassoActive = true;
        const auto press = event.getMouseDownPosition().toFloat();
        const auto mouse = event.position;
        lassoRectangle = juce::Rectangle<float> (press, mouse);
        // The lasso selects nothing until it has both width and height. Each event tests all
        // visible notes again, so a note is deselected once the lasso no longer touches it.
        const auto movedBothWays = press.x != mouse.x && press.y != mouse.y;

        for (const auto& component : noteComponents)
        {
            if (! component->isVisible())
                continue;

            const auto bounds = component->getBounds().toFloat();
            if (movedBothWays && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && bounds.intersects (lassoRectangle))
                noteSelection->addItem (component, false);
            else
                noteSelection->removeItem (component, false);
        }
    }

    repaint();
}

// Runs after a release on a note view as well, since there is no eventComponent test here. It
// drops whatever the press began: the drawn note, the lasso and the transaction.
void MIDINotesComponent::mouseUp (const juce::MouseEvent&)
{
    if (cursorMode == normal || cursorMode == pencil)
        lassoActive = false;

    drawnNote.reset();
    lassoRectangle = {};
    pendingTransaction.reset();
    repaint();
}

void MIDINotesComponent::mouseDoubleClick (const juce::MouseEvent&) {}

void MIDINotesComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::MidiEditorBackground);

    const auto width = static_cast<float> (getWidth());

    for (int row = 0; row < MIDIKeysComponent::numRows; ++row)
    {
        const auto pitch = MIDIKeysComponent::highestShownPitch - row;
        g.setColour (BLACK_NOTE_ARRAY[static_cast<size_t> (pitch % 12)] ? Stylesheet::Colours::MidiEditorBlackNoteLane
                                                                           : Stylesheet::Colours::MidiEditorWhiteNoteLane);
        g.fillRect (0.0f, static_cast<float> (row) * rowHeight, width, juce::jmax (0.0f, rowHeight - 1.0f));
    }

    g.setColour (Stylesheet::Colours::MidiEditorChordNoteIndicator);
    for (const auto& indicator : chordIndicators)
        g.fillRect (indicator);

    const auto* timeline = getTimeline();
    if (timeline == nullptr)
        return;

    const auto barLength = timeline->getBarLength();
    // Rounded up so that a bar cut off by the right edge still gets its lines: a width worth 2.6
    // bars gives 3.
    const auto bars = static_cast<int> (std::ceil (timeline->xFloatToSeqTime (width) / barLength));
    const auto beats = processor.getTransport().getTimeSignature().numerator;
    const auto height = static_cast<float> (getHeight());

    for (int bar = 0; bar < bars; ++bar)
    {
        const auto barStart = static_cast<double> (bar) * barLength;
        g.setColour (Stylesheet::Colours::TimelineBarLines);
        g.fillRect (Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (barStart)), 0.0f, 1.0f, height);

        g.setColour (Stylesheet::Colours::TimelineBarLines.withAlpha (0.5f));
        // Starts at 1 because beat 0 falls on the bar line. A 4/4 bar of 3840 ticks gets lines at
        // 960, 1920 and 2880.
        for (int beat = 1; beats >= 2 && beat < beats; ++beat)
            g.fillRect (Utility::ITimeline::roundXFloat (timeline->seqTimeToXFloat (barStart + beat * barLength / beats)), 0.0f, 1.0f, height);
    }
}

// Painted after the children, so the lasso lies over the note views.
void MIDINotesComponent::paintOverChildren (juce::Graphics& g)
{
    if (! lassoActive)
        return;

    g.setColour (Stylesheet::Colours::NoteSelectionFill);
    g.fillRoundedRectangle (lassoRectangle, 1.0f);
    g.setColour (Stylesheet::Colours::NoteSelectionStroke);
    g.drawRoundedRectangle (lassoRectangle, 1.0f, 1.0f);
}

bool MIDINotesComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto deletes = code == Shortcuts::ArrangeMidiNoteDelete || code == Shortcuts::ArrangeMidiNoteDeleteAlt;
    const auto moves = code == Shortcuts::ArrangeMidiMoveNoteUp || code == Shortcuts::ArrangeMidiMoveNoteDown;

    if (! deletes && ! moves)
        return false;

    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    // The key counts as handled even when there is nothing to edit, so it does not travel on to a
    // parent component.
    if (! holdsOne || noteSelection == nullptr)
        return true;

    // Spans the detaching and the edit, which share one transaction. The detaching comes first,
    // since the selected views must hold the detached notes before these are read.
    const Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "MIDINotesComponent::keyPressed");
    detachSelectedNoteSequence();

    if (deletes)
    {
        sequence->deleteSelection (getSelectedNoteSelection(), userEdit);
        noteSelection->clearSelection();
    }
    else
    {
        moveSelection (code == Shortcuts::ArrangeMidiMoveNoteUp ? 1 : -1, 0.0);
    }

    return true;
}

// Serves as the general refresh too: clip changes, note changes and the chord note parameter all
// come through here. It renews the row height and the chord notes before the indicators and views
// are placed with them.
void MIDINotesComponent::resized()
{
    rowHeight = static_cast<float> (getHeight()) / static_cast<float> (MIDIKeysComponent::numRows);

    if (const auto [sequence, holdsOne] = getSelectedClipNoteSequence(); holdsOne)
    {
        chordNotes = readChordNotes();
        chordIndicators.clear();

        // The indicators mark the chord's notes behind the clip's own, so a chord clip has none.
        // Notes without length are left out.
        if (! isChordClip() && processor.getParameterManager().getValue (displayChordNotesId) > 0.5f)
            if (const auto* timeline = getTimeline())
                for (const auto& note : chordNotes)
                    if (note.timeLength > 0.0)
                        chordIndicators.emplace_back (timeline->seqTimeToX (note.timeStart),
                                                      static_cast<int> (static_cast<float> (MIDIKeysComponent::highestShownPitch - note.noteKey) * rowHeight),
                                                      timeline->seqTimeToX (note.timeLength), static_cast<int> (rowHeight));
    }

    rebuild();
    reposition (false);
}

// Reports of model edits, this grid's own included, arrive here. The views are matched first;
// resized() then refreshes the chord notes and the indicators and places everything.
void MIDINotesComponent::onNoteSequenceChanged (Sequencer::NoteSequence&)
{
    rebuild();

    if (! busy)
        reposition (false);

    keyColumn.setChordNotes (readChordNotes());
    resized();
    repaint();
}

void MIDINotesComponent::onTransformChanged (Sequencer::NoteSequence&) {}

void MIDINotesComponent::onNoteSequencePropertyChanged (const Sequencer::NoteSequence&, const std::string& key, const std::any&,
                                                        const std::optional<std::any>&)
{
    // Views are told in reposition whether their clip is detached, so this property alone calls
    // for a new layout.
    if (key == "detached")
        reposition (false);
}

void MIDINotesComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    rebuild();
    reposition (false);
}

void MIDINotesComponent::onSelectedItemsChanged (const std::shared_ptr<Components::NoteComponent>&, bool)
{
    // Only repaints: rebuild itself removes views from this selection, so rebuilding here could
    // enter it again.
    repaint();
}

double MIDINotesComponent::getContentLength() const
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    return holdsOne ? sequence->getContentLength() : 0.0;
}

void MIDINotesComponent::parameterChanged (const juce::String& parameterID, float)
{
    // Deferred to the message thread, because the refresh touches components and the parameter may
    // be reported from another thread.
    if (parameterID == displayChordNotesId)
        triggerAsyncUpdate();
}

void MIDINotesComponent::handleAsyncUpdate()
{
    resized();
    repaint();
}

// Copies the selected notes at their present places for a drag. The copies are added hidden and
// shown while Alt is held, and they stay out of noteComponents, so rebuilds and hit tests pass
// them by.
void MIDINotesComponent::createPlaceholders()
{
    for (const auto& view : noteSelection->getItems())
    {
        auto placeholder = std::make_unique<Components::NoteComponent> (*this, view->getNote(), *noteSelection);
        addChildComponent (*placeholder);
        placeholder->setBounds (view->getBounds());
        placeholders.push_back (std::move (placeholder));
    }
}

void MIDINotesComponent::mouseDownNoteComponent (const juce::MouseEvent& event, const NoteView& view)
{
    if (! isLeftButtonOnly (event) || noteSelection == nullptr)
        return;

    previewNote (view);
    openTransaction ("MIDINotesComponent::draggingNotes");

    // Pressing an unselected note makes it the only selected one, while pressing a selected note
    // keeps the group together for a drag.
    if (! view->isSelected())
    {
        noteSelection->clearSelection();
        noteSelection->addItem (view, false);
    }

    // Remembered because rebuilds during the drag may change the selection; mouseUpNoteComponent
    // puts it back.
    selectedAtPress = noteSelection->getItems();

    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    const auto* timeline = getTimeline();

    // A chord's notes have no times to split: a cut would only add a duplicate pitch.
    if (cursorMode == cut && holdsOne && timeline != nullptr && ! isChordClip())
    {
        const auto t = Utility::ITimeline::quantize (timeline->xFloatToSeqTime (event.getEventRelativeTo (this).position.x), moveSnap);
        const auto& note = view->getNote();

        // A cut on either edge would leave a part without length, so the point has to lie strictly
        // inside the note.
        if (t > note.timeStart && t < note.timeStart + note.timeLength)
        {
            detachSelectedNoteSequence();
            // Read again after detaching, which has given the view its detached note.
            const auto& pressed = view->getNote();
            const auto end = pressed.timeStart + pressed.timeLength;
            // The right part becomes a new note and the pressed one is shortened to the left part.
            // Cutting a note from 0 to 1920 at 960 creates one from 960 with length 960, then
            // changes the old length by 960 - 1920 = -960.
            sequence->createNote ({ pressed.noteKey, pressed.noteVelocity, t, end - t }, userEdit);
            changeDelta (*sequence, *view, 0, 0, 0.0, t - end, userEdit);
            noteSelection->clearSelection();
            noteSelection->addItem (view, false);
        }
    }
    else if (cursorMode == erase && holdsOne)
    {
        // Narrows the selection to the pressed note, so that the others of a group are not deleted
        // with it.
        noteSelection->clearSelection();
        noteSelection->addItem (view, false);
        detachSelectedNoteSequence();
        sequence->deleteSelection (getSelectedNoteSelection(), userEdit);
    }
}

void MIDINotesComponent::mouseDragNoteComponent (const juce::MouseEvent& event, const NoteView& view)
{
    const auto [sequence, holdsOne] = getSelectedClipNoteSequence();
    const auto* timeline = getTimeline();
    if (! isLeftButtonOnly (event) || noteSelection == nullptr || ! holdsOne || timeline == nullptr)
        return;

    const auto mouse = event.getEventRelativeTo (this).getPosition();

    // The first drag event only records where the view was grabbed. A clip not yet detached gets
    // its placeholders later, after detaching, so that they copy the detached notes.
    if (! draggingNotes)
    {
        draggingNotes = true;
        grabbedBounds = view->getBounds();
        grabOffset = mouse - view->getBounds().getCentre();
        placeholders.clear();

        if (isDetachedClip() || isChordClip())
            createPlaceholders();

        return;
    }

    for (const auto& placeholder : placeholders)
        placeholder->setVisible (event.mods.isAltDown());

    // Rebuilds the left edge from the grab point. A view from 100 to 140 grabbed at 130 has an
    // offset of 10 from its centre; with the mouse at 230 the edge is 230 - 10 - 20 = 200.
    const auto newLeft = mouse.x - grabOffset.x - grabbedBounds.getWidth() / 2;
    // The new start is snapped, not the distance moved, and compared with the note's present
    // start. moveSelection updates the view, so each event yields only the step still to go.
    const auto startOffset = Utility::ITimeline::quantize (timeline->xToSeqTime (newLeft), moveSnap) - view->getNote().timeStart;
    const auto keyOffset = getPitchForY (static_cast<float> (mouse.y)) - view->getNote().noteKey;

    // Returning before the detach below means that a drag which moves nothing leaves the clip
    // attached.
    if (startOffset == 0.0 && keyOffset == 0)
        return;

    if (! isDetachedClip())
    {
        detachSelectedNoteSequence();

        if (placeholders.empty())
            createPlaceholders();
    }

    const auto pitchBefore = view->getNote().noteKey;
    moveSelection (keyOffset, startOffset);

    // Compared afterwards, as limitMove may have held the pitch where it was; the preview sounds
    // only for a real change.
    if (view->getNote().noteKey != pitchBefore)
        previewNote (view);

    repaint();
}

void MIDINotesComponent::mouseUpNoteComponent (const juce::MouseEvent& event, const NoteView&)
{
    if (draggingNotes)
    {
        draggingNotes = false;
        grabbedBounds = {};
        grabOffset = {};

        // With Alt held at release the originals are created again at their old places, so the
        // drag ends as a copy. The transaction is still open, which ties these notes to the move.
        if (const auto [sequence, holdsOne] = getSelectedClipNoteSequence(); holdsOne && event.mods.isAltDown())
            for (const auto& placeholder : placeholders)
            {
                const auto& note = placeholder->getNote();
                sequence->createNote ({ note.noteKey, note.noteVelocity, note.timeStart, note.timeLength }, userEdit);
            }

        placeholders.clear();

        // Runs once the present event has been dealt with. The grid may be gone by then, hence the
        // pointer that turns null with it. The selection from the press is restored after a drag
        // only; a plain click keeps what it selected.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MIDINotesComponent> (this)] {
            if (safe == nullptr || safe->noteSelection == nullptr)
                return;

            safe->noteSelection->clearSelection();

            // Rebuilding may have dropped views (a chord's moved notes): only the grid's own come back.
            for (const auto& view : safe->selectedAtPress)
                if (safe->ownsView (view) && view->isVisible())
                    safe->noteSelection->addItem (view, false);

            safe->selectedAtPress.clear();
        });
    }

    pendingTransaction.reset();
}

void MIDINotesComponent::mouseDoubleClickNoteComponent (const juce::MouseEvent&, const NoteView&) {}

// Opens the transaction that onConstrainerResizeEnd closes, so all steps of an edge drag belong
// together.
void MIDINotesComponent::onConstrainedResizeStart (const NoteView& view)
{
    openTransaction ("MIDINotesComponent::edgeDragNotes");

    if (noteSelection != nullptr && ! view->isSelected())
    {
        noteSelection->clearSelection();
        noteSelection->addItem (view, false);
    }
}

// Called with the bounds proposed during an edge drag: edits the model to match the snapped edges
// and returns the bounds to use. Dragging the right edge of a note with start 960 and length 960
// back to tick 1000 gives an end of 1440, the shortest allowed, and so a length change of -480.
// For a chord only the bounds are worked out.
juce::Rectangle<int> MIDINotesComponent::onConstrainerCheckBounds (juce::Rectangle<int> bounds, juce::Rectangle<int>, bool stretchingLeft, bool,
                                                                   Components::NoteComponent& view)
{
    const auto* timeline = getTimeline();
    if (timeline == nullptr)
        return bounds;

    const auto& note = view.getNote();
    const auto noteEnd = note.timeStart + note.timeLength;
    const auto tL = timeline->xToSeqTime (bounds.getX());
    const auto tR = timeline->xToSeqTime (bounds.getRight());
    auto start = stretchingLeft ? juce::jmin (tL, noteEnd - shortestResize) : tL;
    auto end = stretchingLeft ? tR : juce::jmax (note.timeStart + shortestResize, tR);
    start = Utility::ITimeline::quantize (start, moveSnap);
    end = Utility::ITimeline::quantize (end, moveSnap);

    if (const auto [sequence, holdsOne] = getSelectedClipNoteSequence(); holdsOne && ! isChordClip() && noteSelection != nullptr)
    {
        auto startOffset = start - note.timeStart;
        const auto lengthOffset = juce::jmax (shortestResize, end - start) - note.timeLength;

        // Moving the start with the others must not take any of them before the clip.
        for (const auto& other : noteSelection->getItems())
            startOffset = juce::jmax (startOffset, -other->getNote().timeStart);

        if (startOffset != 0.0 || lengthOffset != 0.0)
        {
            detachSelectedNoteSequence();
            // A copy, because the model edits in the loop can trigger rebuilds that alter the
            // selection while it is being walked.
            const auto others = noteSelection->getItems();
            changeDelta (*sequence, view, 0, 0, startOffset, lengthOffset, userEdit);

            for (const auto& other : others)
                if (other.get() != &view && ownsView (other))
                    changeDelta (*sequence, *other, 0, 0, startOffset, juce::jmax (shortestResize - other->getNote().timeLength, lengthOffset), userEdit);
        }
    }

    // The width is the distance between the two converted edges, so both sit exactly where the
    // timeline puts their ticks.
    const auto left = timeline->seqTimeToX (start);
    return { left, bounds.getY(), timeline->seqTimeToX (end) - left, bounds.getHeight() };
}

void MIDINotesComponent::onConstrainerResizeEnd (const NoteView&)
{
    pendingTransaction.reset();
}
} // namespace Tonvia::UI::Layout
