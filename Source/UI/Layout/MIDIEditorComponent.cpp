#include "UI/Layout/MIDIEditorComponent.h"

namespace Tonvia::UI::Layout
{
MIDIEditorComponent::MIDIEditorComponent (Plugin::PluginAudioProcessor& owner, ClipSelection* clips, NoteSelection* notes)
    : processor (owner), clipSelection (clips), noteSelection (notes)
{
    juce::ignoreUnused (processor, clipSelection, noteSelection);
}

void MIDIEditorComponent::setCursorMode (MIDINotesComponent::CursorMode mode)
{
    cursorMode = mode;
}
} // namespace Tonvia::UI::Layout
