#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Components
{
class NoteComponent;
}

namespace Tonvia::UI::Layout
{
/** The MIDI note editor's note area: it owns the note views and decides every note edit. The
    views hand it their mouse gestures and the resizes of their handles. Message thread only. */
class MIDINotesComponent : public juce::Component
{
public:
    using NoteView = std::shared_ptr<Components::NoteComponent>;

    /** The note tool: 0 normal (select, lasso, move, resize), 1 erase, 2 pencil, 3 cut. */
    enum CursorMode
    {
        normal = 0,
        erase = 1,
        pencil = 2,
        cut = 3
    };

    ~MIDINotesComponent() override = default;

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
                                                           bool stretchingRight, Components::NoteComponent& view) = 0;

    /** A handle of the view stops resizing it. */
    virtual void onConstrainerResizeEnd (const NoteView& view) = 0;
};
} // namespace Tonvia::UI::Layout
