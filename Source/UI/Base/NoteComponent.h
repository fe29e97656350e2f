#pragma once

#include "Sequencer/ScopedObserver.h"
#include "Sequencer/TransformedNote.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Utility/CustomConstrainer.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <memory>
#include <optional>

namespace Tonvia::UI::Components
{
/** One note of the MIDI note editor: a bar with a velocity line, outlined while selected, with
    two resize handles. It decides nothing: its gestures and resizes go to the editor. */
class NoteComponent : public juce::Component,
                      public std::enable_shared_from_this<NoteComponent>,
                      public Utility::MultiSelectedItem<std::shared_ptr<NoteComponent>>::Observer
{
public:
    /** The note shown, with a byte the editor keeps across refreshes. */
    class Note : public Sequencer::TransformedNote
    {
    public:
        Note() = default;

        /** A copy of the note with the extra byte 0. */
        explicit Note (const Sequencer::TransformedNote& note) : Sequencer::TransformedNote (note) {}

        /** The editor's own byte. */
        unsigned char extra = 0;
    };

    using Selection = Utility::MultiSelectedItem<std::shared_ptr<NoteComponent>>;

    /** The note grid the views belong to: it decides every note edit. The views hand it their
        mouse gestures and the resizes of their handles. Message thread only. */
    class Editor
    {
    public:
        using NoteView = std::shared_ptr<NoteComponent>;

        virtual ~Editor() = default;

        /** A press on a note view. */
        virtual void mouseDownNoteComponent (const juce::MouseEvent& event, const NoteView& view) = 0;

        /** A drag on a note view. */
        virtual void mouseDragNoteComponent (const juce::MouseEvent& event, const NoteView& view) = 0;

        /** A release on a note view. */
        virtual void mouseUpNoteComponent (const juce::MouseEvent& event, const NoteView& view) = 0;

        /** A double click on a note view. */
        virtual void mouseDoubleClickNoteComponent (const juce::MouseEvent& event, const NoteView& view) = 0;

        /** A handle of the view starts resizing it. */
        virtual void onConstrainedResizeStart (const NoteView& view) = 0;

        /** Every bounds check of a resize: the bounds the view is to take. */
        virtual juce::Rectangle<int> onConstrainerCheckBounds (juce::Rectangle<int> bounds, juce::Rectangle<int> previous, bool stretchingLeft,
                                                               bool stretchingRight, NoteComponent& view) = 0;

        /** A handle of the view stops resizing it. */
        virtual void onConstrainerResizeEnd (const NoteView& view) = 0;
    };

    /** A view of the note; it follows the editor's note selection from now on. */
    NoteComponent (Editor& editor, const Sequencer::TransformedNote& note, Selection& selection);
    ~NoteComponent() override;

    /** Whether the note's clip is detached from its chord; the next paint shows it. */
    void setDetached (bool isDetached) noexcept { detached = isDetached; }

    /** The note shown. */
    const Note& getNote() const noexcept { return note; }

    /** Shows another note (or the same note changed), keeping the editor's byte. */
    void setNote (const Sequencer::TransformedNote& newNote)
    {
        const auto kept = note.extra;
        note = Note (newNote);
        note.extra = kept;
    }

    /** Whether the note is selected in the editor. */
    bool isSelected() const noexcept { return selected; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void onSelectedItemsChanged (const std::shared_ptr<NoteComponent>& item, bool isNowSelected) override;

private:
    Editor& editor;
    Note note;
    bool detached = false;
    bool selected = false;
    Utility::CustomConstrainer constrainer;
    EdgeResizer leftHandle, rightHandle;
    std::optional<Sequencer::ScopedObserver<NoteComponent, Selection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteComponent)
};
} // namespace Tonvia::UI::Components
