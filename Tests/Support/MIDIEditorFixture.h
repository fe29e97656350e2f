#pragma once

#include "Support/LaneFixture.h"
#include "Support/MouseEvents.h"
#include "UI/Layout/MIDIEditorComponent.h"

#include <memory>
#include <vector>

namespace Tonvia::Test
{
/** The MIDI note editor at its design size (969 × 324 pixels of notes) on the main arrangement,
    with the page's clip and note selections; helpers place the kinds of clip it shows. */
class MIDIEditorFixture : public LaneFixture
{
public:
    using NoteSelection = UI::Layout::MIDIEditorComponent::NoteSelection;

    MIDIEditorFixture()
    {
        editor = std::make_unique<UI::Layout::MIDIEditorComponent> (processor(), &selection, &notes);
        editor->setBounds (0, 0, 969 + 36, 324 + 17);
    }

    ~MIDIEditorFixture() { editor.reset(); }

    /** A detached clip on the track holding the notes (pitch, start, length; velocity 100). */
    ClipPtr placeDetached (Sequencer::Track& track, double start, double length, const std::vector<std::array<double, 3>>& noteList)
    {
        const auto clip = placeNotes (track, start, length);
        auto& sequence = *clip->getNoteSequence();
        sequence.setDetached (true, userEdit);
        sequence.deleteSelection (sequence.getNotes(), userEdit);
        for (const auto& [pitch, noteStart, noteLength] : noteList)
            sequence.createNote ({ static_cast<unsigned char> (pitch), 100, noteStart, noteLength }, userEdit);
        undoManager().clearUndoHistory();
        return clip;
    }

    /** Shows only the clip. */
    void show (const ClipPtr& clip)
    {
        selection.clearSelection();
        selection.addItem (clip, true);
    }

    /** The i-th note grid. */
    UI::Layout::MIDINotesComponent& grid (size_t i = 0) { return *editor->getNotesContent().getNoteGrids().at (i); }

    /** The visible note views of the first grid, by start and then pitch. */
    std::vector<std::shared_ptr<UI::Components::NoteComponent>> visibleNotes()
    {
        std::vector<std::shared_ptr<UI::Components::NoteComponent>> shown;
        for (const auto& view : grid().getNoteComponents())
            if (view->isVisible())
                shown.push_back (view);
        std::stable_sort (shown.begin(), shown.end(), [] (const auto& a, const auto& b) {
            return std::make_pair (a->getNote().timeStart, a->getNote().noteKey) < std::make_pair (b->getNote().timeStart, b->getNote().noteKey);
        });
        return shown;
    }

    /** The grid's x of a tick and y of a pitch's row centre. */
    float xOf (double tick) { return editor->seqTimeToXFloat (tick); }
    float yOf (int pitch)
    {
        const auto row = static_cast<float> (grid().getHeight()) / 97.0f;
        return (static_cast<float> (120 - pitch) + 0.5f) * row;
    }
    juce::Point<float> at (double tick, int pitch) { return { xOf (tick), yOf (pitch) }; }

    /** The notes of the clip's sequence as (pitch, start, length), sorted. */
    static std::vector<std::array<double, 3>> notesOf (const Sequencer::Clip& clip)
    {
        std::vector<std::array<double, 3>> found;
        for (const auto& note : clip.getNoteSequence()->getNotesSorted())
            found.push_back ({ static_cast<double> (note.noteKey), note.timeStart, note.timeLength });
        return found;
    }

    NoteSelection notes;
    std::unique_ptr<UI::Layout::MIDIEditorComponent> editor;
};
} // namespace Tonvia::Test
