#pragma once

#include "Sequencer/ScopedObserver.h"
#include "Sequencer/TransformedNote.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Utility/CustomConstrainer.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <memory>
#include <optional>

namespace Tonvia::UI::Layout
{
class MIDINotesComponent;
}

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

    /** A view of the note; it follows the editor's note selection from now on. */
    NoteComponent (Layout::MIDINotesComponent& editor, const Sequencer::TransformedNote& note, Selection& selection);
    ~NoteComponent() override;

    /** Whether the note's clip is detached from its chord; the next paint shows it. */
    void setDetached (bool isDetached) noexcept { detached = isDetached; }

    /** The note shown. */
    const Note& getNote() const noexcept { return note; }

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
    Layout::MIDINotesComponent& editor;
    Note note;
    bool detached = false;
    bool selected = false;
    Utility::CustomConstrainer constrainer;
    EdgeResizer leftHandle, rightHandle;
    std::optional<Sequencer::ScopedObserver<NoteComponent, Selection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteComponent)
};
} // namespace Tonvia::UI::Components
