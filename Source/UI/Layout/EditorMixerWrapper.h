#pragma once

#include "Plugin/ButtonAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/UndoManager.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Base/NoteComponent.h"
#include "UI/Components/HorizontalSlider.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/PopUpComboBox.h"
#include "UI/Components/SmallTextSlider.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Utility/MultiSelectedItem.h"
#include "UI/Utility/SelectedItem.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Tonvia::UI::Layout
{
/** A new control of type T bound to the first attachment whose parameter identifier is the key,
    or none when no attachment has it. */
template <class T>
std::unique_ptr<T> findAttachmentAndMakeUnique (const std::list<std::shared_ptr<IAttachment>>& attachments, const juce::String& key)
{
    for (const auto& attachment : attachments)
        if (attachment != nullptr && attachment->getParamData().paramID == key)
            return std::make_unique<T> (attachment);

    return {};
}

/** The Arrange page's lower pane: a bar with the selected track's name, the MIDI editor's view
    options and tools and the humanize and velocity controls of the selected clips or notes; a
    resizer on its top edge that moves the page's split; and below the bar the content (sidebar,
    view tabs, MIDI editor or mixer). Message thread only; parameter changes from other threads
    are handled asynchronously. */
class ArrangeComponent::EditorMixerWrapper : public juce::Component,
                                             public ParameterManager::Listener,
                                             public juce::AsyncUpdater,
                                             public IAttachment::Observer,
                                             public Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>::Observer,
                                             public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                                             public Utility::MultiSelectedItem<std::shared_ptr<Components::NoteComponent>>::Observer,
                                             public juce::Slider::Listener
{
public:
    /** The pane's content: the sidebar, the two view tabs and the MIDI editor or the mixer. */
    class EditorMixerComponent;

    using TrackSelection = Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>;
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;
    using NoteSelection = Utility::MultiSelectedItem<std::shared_ptr<Components::NoteComponent>>;

    /** Deletes the page's selected track; set by the page. */
    std::function<void()> onDeleteTrack;
    /** Lays the page out again, which puts the split back; set by the page. */
    std::function<void()> onResetSplit;

    /** The holders are the page's and outlive the pane. */
    EditorMixerWrapper (Plugin::PluginAudioProcessor& processor, TrackSelection* selectedTrack, ClipSelection* clipSelection);
    ~EditorMixerWrapper() override;

    /** The limits of the pane's top edge, which the page sets. */
    juce::ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }

    /** Builds the humanize and velocity controls again for the selected clips or notes. */
    void rebuildClipDependentControls();

    /** The single selected clip's note sequence, when exactly one clip holding one is selected. */
    std::pair<std::shared_ptr<Sequencer::NoteSequence>, bool> getSingleSelectionNoteSequence() const;

    /** Resolution and depth show only for the swing and quantize modes (or without a mode combo). */
    void setHumanizeControlsVisibility();

    /** The chord-notes toggle shows in the MIDI editor while a selected clip is not a chord. */
    void setBackgroundChordNotesToggleVisibility();

    /** The parts, for the page and for tests. */
    EditorMixerComponent& getContent() noexcept { return *content; }
    NoteSelection& getNoteSelection() noexcept { return noteSelection; }
    Components::PopUpComboBox* getHumanizeModeCombo() const noexcept { return humanizeModeCombo.get(); }
    Components::PopUpComboBox* getResolutionCombo() const noexcept { return resolutionCombo.get(); }
    Components::SmallTextSlider* getDepthSlider() const noexcept { return depthSlider.get(); }
    Components::HorizontalSlider* getVelocitySlider() const noexcept { return velocitySlider.get(); }
    Components::EdgeResizer& getTopEdgeResizer() noexcept { return topEdge; }
    Components::IconToggle& getChordNotesToggle() noexcept { return chordNotesToggle; }
    Components::IconToggle& getTool (int mode) noexcept { return *tools[static_cast<size_t> (mode)]; }
    juce::Label& getTrackNameLabel() noexcept { return trackName; }

    //==============================================================================
    /** Puts the split back. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void resized() override;
    /** Shows the track's name. */
    void onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& track) override;
    /** Notes whether the single clip is detached, rebuilds the controls and lays out. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;
    /** Rebuilds the controls. */
    void onSelectedItemsChanged (const std::shared_ptr<Components::NoteComponent>& note, bool added) override;
    /** Moves the selected notes' velocities by the slider's value from where they stood. */
    void sliderValueChanged (juce::Slider* slider) override;
    /** Opens the undo step of a note velocity drag. */
    void sliderDragStarted (juce::Slider* slider) override;
    /** Closes it. */
    void sliderDragEnded (juce::Slider* slider) override;
    /** Only "arrange_edit_mode": at once on the message thread, else asynchronously. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** The parameter's attachment, on the message thread. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;
    /** Shows the MIDI editor's controls or the mixer's look, by "arrange_edit_mode". */
    void handleAsyncUpdate() override;

private:
    void buildHumanizeControls (const std::list<std::shared_ptr<IAttachment>>& attachments);
    void buildTransformVelocitySlider (const std::list<std::shared_ptr<IAttachment>>& attachments);
    void buildNoteVelocitySlider();
    void removeClipDependentControls();
    void addBarLabel (juce::Label& label, const juce::String& text, float height, juce::Colour colour);
    bool humanizeExtended() const;

    Plugin::PluginAudioProcessor& processor;
    TrackSelection* selectedTrack;
    ClipSelection* clipSelection;
    // Hands the parameter over on the message thread: host automation never posts from the audio thread.
    ParameterManagerAttachment editMode;
    std::optional<Sequencer::ScopedObserver<EditorMixerWrapper, IAttachment>> editModeObservation;
    NoteSelection noteSelection;
    std::optional<Sequencer::ScopedObserver<EditorMixerWrapper, NoteSelection>> noteObservation;
    bool midiEditorShown = true;
    juce::ComponentBoundsConstrainer constrainer;
    Components::EdgeResizer topEdge;
    std::unique_ptr<EditorMixerComponent> content;
    juce::ImageComponent barImage;
    juce::Label trackName, keyboardViewLabel;
    std::unique_ptr<Components::PopUpComboBox> keyboardViewCombo;
    Components::IconToggle notePreviewToggle;
    std::array<std::unique_ptr<Components::IconToggle>, 4> tools;
    Components::IconToggle chordNotesToggle;
    std::unique_ptr<ButtonAttachment> chordNotesAttachment;
    juce::Label velocityLabel;
    bool listeningToVelocity = false;
    std::unique_ptr<Components::HorizontalSlider> velocitySlider;
    std::unique_ptr<Sequencer::UndoManager::ScopedTransaction> dragTransaction;
    std::unique_ptr<Components::PopUpComboBox> humanizeModeCombo, resolutionCombo;
    std::unique_ptr<Components::SmallTextSlider> depthSlider;
    // The combo's attachment, whose value decides what the humanize group shows.
    std::shared_ptr<IAttachment> humanizeModeAttachment;
    juce::Label humanizeLabel, resolutionLabel, depthLabel;
    bool detachedAtSelection = false;
    juce::Array<juce::Component*> midiEditorOnly;
    // The velocity each selected note had when the note slider was built.
    std::map<std::shared_ptr<Components::NoteComponent>, int> referenceVelocities;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorMixerWrapper)
};
} // namespace Tonvia::UI::Layout
