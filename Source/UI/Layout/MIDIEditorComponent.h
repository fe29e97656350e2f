#pragma once

#include "Plugin/PluginProcessor.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Layout/MIDIKeysComponent.h"
#include "UI/Layout/MIDINotesComponent.h"
#include "UI/Layout/MIDITimelineComponent.h"
#include "UI/Utility/ITimeline.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <memory>
#include <optional>
#include <vector>

namespace Tonvia::Sequencer
{
class Clip;
}

namespace Tonvia::UI::Layout
{
/** The note editor of the Arrange page's lower pane: the notes of the selected clips of one
    track on one piano roll, with a bar ruler above and the piano keys beside. It owns the time
    scale (a timeline of its own, in chord time), the key scale, zooming, scrolling and which of
    the selected clips are shown. Message thread only. */
class MIDIEditorComponent : public juce::Component,
                            public Utility::ITimeline,
                            public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                            public Sequencer::Track::Observer
{
public:
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;
    using NoteSelection = Utility::MultiSelectedItem<std::shared_ptr<Components::NoteComponent>>;

    /** The notes area: one note grid per shown clip, each at its clip's place on the track. */
    class SelectedMidiComponents : public juce::Component, public ClipSelection::Observer
    {
    public:
        /** Shows the current selection at once. */
        SelectedMidiComponents (Plugin::PluginAudioProcessor& processor, ClipSelection* clipSelection, NoteSelection* noteSelection,
                                Utility::ITimeline* timeline, MIDIKeysComponent& keys);
        ~SelectedMidiComponents() override;

        void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;

        /** Gives the grids the clips of the selection that lie on the track of the first shown one. */
        void updateComponents();

        /** Places every visible grid at its clip's place on the track. */
        void resized() override;

        /** With two or more grids: a line at each visible grid's edges. */
        void paintOverChildren (juce::Graphics& g) override;

        /** The length in ticks of the shown clips' track; 0 without a clip. */
        double getContentLength() const;

        /** Pixels from the earliest shown clip start to the latest shown clip end. */
        int getViewedClipsWidth() const;

        /** The x of the earliest shown clip start; 0 without a visible grid. */
        int getStartX() const;

        /** Stores the tool and hands it to every grid. */
        void setCursorMode (MIDINotesComponent::CursorMode mode);

        /** Every grid made so far, in order (hidden ones hold no clip). */
        const std::vector<std::unique_ptr<MIDINotesComponent>>& getNoteGrids() const noexcept { return noteGrids; }

    private:
        struct ClipPlace
        {
            double start = 0.0, length = 0.0;
        };

        std::optional<ClipPlace> findPlace (const MIDINotesComponent& grid) const;

        Plugin::PluginAudioProcessor& processor;
        ClipSelection* clipSelection;
        Utility::ITimeline* timeline;
        std::optional<Sequencer::ScopedObserver<SelectedMidiComponents, ClipSelection>> selectionObservation;
        NoteSelection* noteSelection;
        MIDIKeysComponent& keyColumn;
        std::vector<std::unique_ptr<MIDINotesComponent>> noteGrids;
        MIDINotesComponent::CursorMode cursorMode = MIDINotesComponent::normal;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectedMidiComponents)
    };

    /** An editor of the clips in `clipSelection`; both selections are the page's and outlive it. */
    MIDIEditorComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* clipSelection, NoteSelection* noteSelection);
    ~MIDIEditorComponent() override;

    /** Chooses the tool the note grids edit with. */
    void setCursorMode (MIDINotesComponent::CursorMode mode);

    /** Alt-wheel changes the key height, Command-wheel the zoom, keeping what is under the mouse. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    /** The notes area's content length, in ticks. */
    double getContentLength() const override;

    /** Re-lays the note grids. */
    void reposition (bool flag) override;

    /** Re-lays the frame keeping the view at the same proportional place. */
    void onRepositioned() override;

    /** Re-lays the grids and scrolls to the new selection's notes. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added) override;

    /** A shown clip placed again, moved or resized on its track (by a drag, an undo): the view
        follows it as it follows a new selection. */
    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipMoved (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipResized (Sequencer::Track& track, unsigned int clipUid) override;

    /** Zooms so that the shown clips fill the view and centres their notes vertically. */
    void scrollToNotes();

    /** The key height factor (1.3 at first). */
    float getKeyHeightFactor() const noexcept { return keyHeightFactor; }

    /** The parts, for the lower pane's tests and the page's views. */
    SelectedMidiComponents& getNotesContent() noexcept { return notesContent; }
    Components::ViewportWithScrollbar& getNotesViewport() noexcept { return notesViewport; }
    Components::ViewportWithScrollbar& getRulerViewport() noexcept { return rulerViewport; }
    MIDIKeysComponent& getKeyColumn() noexcept { return keyColumn; }

    /** The notes viewport's reports: a thumb end dragged to the visible fraction, a double click. */
    void scrollbarZoomed (float fraction, bool startDragged, bool horizontal);
    void scrollbarDoubleClicked (bool vertical);

private:
    int getContentHeight() const noexcept;
    void observeShownPlacements();
    void showPlacementChange();

    Plugin::PluginAudioProcessor& processor;
    MIDITimelineComponent ruler;
    Components::ViewportWithScrollbar rulerViewport { false, true, "MIDIRulerViewport" };
    MIDIKeysComponent keyColumn;
    Components::ViewportWithScrollbar keyViewport { true, false, "MIDIKeysViewport" };
    SelectedMidiComponents notesContent;
    Components::ViewportWithScrollbar notesViewport { true, true, "MIDINotesViewport" };
    std::optional<Sequencer::ScopedObserver<MIDIEditorComponent, ClipSelection>> selectionObservation;
    std::vector<std::unique_ptr<Sequencer::ScopedObserver<MIDIEditorComponent, Sequencer::Track::ClipObservers>>> placementObservations;
    float keyHeightFactor = 1.3f;
    float wheelRemainder = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIEditorComponent)
};
} // namespace Tonvia::UI::Layout
