#pragma once

#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Utility/MultiSelectedItem.h"
#include "UI/Utility/SelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
class CurrentScaleCombo;
class GridSlider;
class IconButton;
class IconToggle;
} // namespace Tonvia::UI::Components

namespace Tonvia::UI::Layout
{
class ArrangerTrackViewComponent;

/** The Arrange page of the editor: the main arrangement's tracks above, a resizable lower pane
    with the MIDI editor or the mixer below. It owns the selected track and the selected clips
    that all its views share, deletes clips and tracks with the delete keys and keeps the split
    between the two halves. Message thread only. */
class ArrangeComponent : public juce::Component,
                         public ParameterManager::Listener,
                         public juce::AsyncUpdater,
                         public IAttachment::Observer,
                         public Sequencer::Arrangement::Observer,
                         public Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>::Observer,
                         public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer
{
public:
    /** The lower pane: its bar and, under it, the content component. */
    class EditorMixerWrapper;

    using TrackSelection = Utility::SelectedItem<std::shared_ptr<Sequencer::Track>>;
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The header and the title; `load` builds the rest. */
    explicit ArrangeComponent (Plugin::PluginAudioProcessor& processor);
    ~ArrangeComponent() override;

    /** Builds the page's views; called by the editor once the page exists. */
    void load();

    /** Lets go of the page's views before the editor deletes the page. */
    void unload();

    /** Deletes the selected track as its own undo step; never the master track. */
    void deleteSelectedTrack();

    /** The selections the page's views share. */
    TrackSelection& getSelectedTrack() noexcept { return selectedTrack; }
    ClipSelection& getSelectedClips() noexcept { return selectedClips; }

    /** The views, null outside `load` … `unload`. */
    ArrangerTrackViewComponent* getTrackView() const noexcept { return trackView.get(); }
    EditorMixerWrapper* getLowerPane() const noexcept { return lowerPane.get(); }
    Components::IconToggle* getScissorsTool() const noexcept { return scissors.get(); }
    Components::IconButton* getAddTrackButton() const noexcept { return addTrack.get(); }

    /** Moves the track view's bottom along with a drag of the lower pane's top edge. */
    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    /** Backspace and forward delete remove the selected clips, or else the selected track. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** Lays the page out, with the split back at its default. */
    void resized() override;

    void onTrackCreated (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;
    void onTrackDeleted (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;
    void onClipCreated (Sequencer::Arrangement& arrangement, unsigned int clipUid) override;
    /** A deleted clip leaves the clip selection. */
    void onClipDeleted (Sequencer::Arrangement& arrangement, unsigned int clipUid) override;
    void onArrangementLoaded (Sequencer::Arrangement& arrangement) override;
    /** Tells the lower pane. */
    void onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& track) override;
    /** Tells the lower pane. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;

    /** Only "key_fret_mode": at once on the message thread, else asynchronously. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** The parameter's attachment, on the message thread. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;
    /** Reads "key_fret_mode" into the panel allowance and lays out. */
    void handleAsyncUpdate() override;

private:
    void rebuildAndLayOut();
    void readPanelAllowance();
    void openMotionBrowser();

    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<ArrangeComponent, Sequencer::Arrangement> arrangementObservation;
    juce::ImageComponent headerImage;
    juce::Label title;
    std::unique_ptr<Components::CurrentScaleCombo> scaleCombo;
    std::unique_ptr<Components::IconToggle> scissors;
    std::unique_ptr<Components::IconButton> addTrack;
    std::unique_ptr<Components::GridSlider> grid;
    TrackSelection selectedTrack;
    ClipSelection selectedClips;
    std::optional<Sequencer::ScopedObserver<ArrangeComponent, TrackSelection>> trackObservation;
    std::optional<Sequencer::ScopedObserver<ArrangeComponent, ClipSelection>> clipObservation;
    std::unique_ptr<ArrangerTrackViewComponent> trackView;
    std::unique_ptr<EditorMixerWrapper> lowerPane;
    int panelAllowance = 0;
    // Hands the parameter over on the message thread: host automation never posts from the audio thread.
    ParameterManagerAttachment keyFretMode;
    std::optional<Sequencer::ScopedObserver<ArrangeComponent, IAttachment>> keyFretModeObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangeComponent)
};
} // namespace Tonvia::UI::Layout
