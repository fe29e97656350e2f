#pragma once

#include "Playback/Transport.h"
#include "Plugin/ButtonAttachment.h"
#include "Plugin/ParameterManager.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/PopUpManager.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/BpmLabelSlider.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/OutputMeterComponent.h"
#include "UI/Components/PresetCombo.h"
#include "UI/Components/RecordingComponent.h"
#include "UI/Components/ThreeWayToggle.h"
#include "UI/Components/TimeSigDoubleSlider.h"
#include "UI/Components/TooltipWindowComponent.h"
#include "UI/Components/TransportLabelComponent.h"
#include "UI/Layout/ArrangeComponent.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/CreateComponent.h"
#include "UI/Layout/KeyboardComponent.h"
#include "UI/Layout/MainTrackComponent.h"
#include "UI/Utility/MidiCaptureListener.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** The single component that fills the editor window, at the design size 1292 × 855 (the editor
    scales it as a whole): the top bar, the Browse, Create and Arrange pages chosen by
    "main_tabs", the detect panel over the top bar, the pop-ups over everything, the editor-wide
    clip selection, and the drag container of every clip drag; a clip drag that leaves the window
    becomes the MIDI file "Tonvia 3 Midi.mid".

    Message thread only. */
class MainEditorComponent : public juce::Component,
                            public ParameterManager::Listener,
                            public juce::AsyncUpdater,
                            public Playback::Transport::Observer,
                            public juce::Timer,
                            public juce::DragAndDropContainer,
                            public Utility::MidiCaptureListener
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The instrument panel's heights: collapsed, and showing the keyboard or the fretboard. */
    static constexpr int collapsedPanelHeight = 48;
    static constexpr int openPanelHeight = 144;

    /** Builds the top bar and the detect panel, adds the pop-ups, then loads. */
    MainEditorComponent (Plugin::PluginAudioProcessor& processor, Plugin::PopUpManager& popUpManager);
    ~MainEditorComponent() override;

    /** Builds the pages, the Main Track strip and the instrument panel, and brings the pop-ups to the front; called at construction and after
        every state restore. */
    void load();

    /** Unloads and deletes the pages, the strip and the panel, and empties the clip selection, which holds the old
        project's clips; called before every state restore. */
    void unload();

    /** Discards the detect panel's capture, which a lane has made a clip of. */
    void clipCreatedFromMidiCapture() override;

    /** The logo's menu: "New Session" and "Reset to Default Size". */
    juce::PopupMenu getLogoMenu();

    /** The play toggle's menu: "DAW Sync" as a plug-in, empty in the standalone application. */
    juce::PopupMenu getPlayMenu();

    /** Writes the drag's clips to "Tonvia 3 Midi.mid" in the temporary folder: one track per
        sequencer track in ascending uid, the earliest clip at tick 0, 960 ticks per quarter note.
        Whether the file was written; false for a drag without clips. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details,
                                               juce::StringArray& files, bool& canMoveFiles) override;

    /** The pages, the Main Track strip and the instrument panel (null between `unload` and
        `load`), the detect panel and the selection. */
    BrowseComponent* getBrowse() const noexcept { return browse.get(); }
    CreateComponent* getCreate() const noexcept { return create.get(); }
    ArrangeComponent* getArrange() const noexcept { return arrange.get(); }
    MainTrackComponent* getMainTrack() const noexcept { return mainTrack.get(); }
    KeyboardComponent* getInstrumentPanel() const noexcept { return instrumentPanel.get(); }
    Components::RecordingComponent& getRecordingComponent() noexcept { return recordingComponent; }
    ClipSelection& getClipSelection() noexcept { return clipSelection; }

    /** The top bar's controls. */
    juce::ImageComponent& getLogo() noexcept { return logo; }
    Components::IconToggle& getPlayToggle() noexcept { return playToggle; }
    Components::IconToggle& getRecordToggle() noexcept { return recordToggle; }
    Components::IconToggle& getLoopToggle() noexcept { return loopToggle; }
    Components::IconToggle& getSoloClearToggle() noexcept { return soloClearToggle; }

    /** The instrument panel's height, from "key_fret_mode". */
    int getPanelHeight() const noexcept { return panelHeight; }

    /** The area the instrument panel takes. */
    juce::Rectangle<int> getPanelBounds() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void loopStateChanged (bool looping) override;
    void timeSignatureChanged (juce::AudioPlayHead::TimeSignature signature) override;
    void runningStateChanged (bool running) override;
    void bpmChanged (double bpm) override;
    void timerCallback() override;

private:
    void copyTimeSignatureToParameters (juce::AudioPlayHead::TimeSignature signature);
    void clearSolos();
    bool anyTrackSoloed();
    void showMenu (juce::PopupMenu menu);

    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<MainEditorComponent, Playback::Transport> transportObservation;
    Plugin::PopUpManager& popUpManager;
    juce::ImageComponent logo;
    Components::ThreeWayToggle pageTabs;
    Components::PresetCombo presetCombo;
    Components::IconButton rewindButton;
    Components::IconToggle playToggle, recordToggle, loopToggle;
    Components::IconButton exportButton, panicButton, undoButton, redoButton;
    Components::IconToggle settingsToggle, soloClearToggle;
    ButtonAttachment recordAttachment;
    Components::TransportLabelComponent positionLabel;
    Components::TimeSigDoubleSlider timeSignature;
    Components::BpmLabelSlider tempo;
    Components::OutputMeterComponent outputMeter;
    ClipSelection clipSelection;
    std::unique_ptr<BrowseComponent> browse;
    std::unique_ptr<CreateComponent> create;
    std::unique_ptr<ArrangeComponent> arrange;
    std::unique_ptr<MainTrackComponent> mainTrack;
    std::unique_ptr<KeyboardComponent> instrumentPanel;
    int panelHeight = openPanelHeight;
    Components::RecordingComponent recordingComponent;
    Components::TooltipWindowComponent tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainEditorComponent)
};
} // namespace Tonvia::UI::Layout
