#pragma once

#include "UI/Base/NoteComponent.h"

namespace Tonvia::Test
{
/** A note area that ignores every gesture of its note views and lets their bounds pass, for tests
    that need note views without a MIDI editor. */
class IdleNotesEditor : public juce::Component, public UI::Components::NoteComponent::Editor
{
public:
    void mouseDownNoteComponent (const juce::MouseEvent&, const NoteView&) override {}
    void mouseDragNoteComponent (const juce::MouseEvent&, const NoteView&) override {}
    void mouseUpNoteComponent (const juce::MouseEvent&, const NoteView&) override {}
    void mouseDoubleClickNoteComponent (const juce::MouseEvent&, const NoteView&) override {}
    void onConstrainedResizeStart (const NoteView&) override {}
    void onConstrainerResizeEnd (const NoteView&) override {}
    juce::Rectangle<int> onConstrainerCheckBounds (juce::Rectangle<int> bounds, juce::Rectangle<int>, bool, bool,
                                                   UI::Components::NoteComponent&) override
    {
        return bounds;
    }
};
} // namespace Tonvia::Test
