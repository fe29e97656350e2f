#pragma once

#include "Plugin/PluginProcessor.h"
#include "UI/Layout/MIDINotesComponent.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <memory>

namespace Tonvia::Sequencer
{
class Clip;
}

namespace Tonvia::UI::Layout
{
/** The note editor of the Arrange page's lower pane: the notes of the selected clips on one
    piano roll. For now it keeps its tool and shows nothing. Message thread only. */
class MIDIEditorComponent : public juce::Component
{
public:
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;
    using NoteSelection = Utility::MultiSelectedItem<std::shared_ptr<Components::NoteComponent>>;

    /** An editor of the clips in `clipSelection`; both selections are the page's and outlive it. */
    MIDIEditorComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* clipSelection, NoteSelection* noteSelection);

    /** Chooses the tool the note grids edit with. */
    void setCursorMode (MIDINotesComponent::CursorMode mode);

private:
    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    NoteSelection* noteSelection;
    MIDINotesComponent::CursorMode cursorMode = MIDINotesComponent::normal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIEditorComponent)
};
} // namespace Tonvia::UI::Layout
