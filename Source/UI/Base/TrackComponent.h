#pragma once

#include "Sequencer/ActionContext.h"
#include "Sequencer/Track.h"
#include "Sequencer/UndoManager.h"
#include "State/Browse.h"
#include "State/CreateArrangementManager.h"
#include "UI/Base/ClipComponent.h"
#include "UI/Utility/ClipDropTarget.h"
#include "UI/Utility/HoveredItem.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Base
{
/** The lane of one track on a timeline: one view per clip, laid out from the clips' start and
    length and kept in step with the track. It trims clips by their edge handles (with the rest
    of the selection), cuts them in cut mode, adds a clip under a master chord on a click into
    an empty span, and takes clip drags and the detect panel's capture. Every edit and drop is
    one undo step. The lane never scrolls by itself. */
class TrackComponent : public Utility::ClipDropTarget,
                       public Sequencer::Track::Observer,
                       public State::Browse::Listener,
                       public State::CreateArrangementManager::Observer,
                       public virtual juce::Component
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;
    using ClipSelection = Utility::MultiSelectedItem<ClipPtr>;
    using ClipHover = Utility::HoveredItem<ClipPtr>;

    /** The holders belong to the page and must outlive the lane. A lane for a track that is
        already gone stays empty and observes nothing. */
    TrackComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                    Utility::ITimeline* timeline, ClipSelection* selection, ClipHover* hover);
    ~TrackComponent() override;

    /** Creates views for new clips and destroys those of removed ones; tells the timeline when asked. */
    void rebuild (bool notifyTimeline);

    /** The view of a clip: a chord view for a chord on a master track, else a clip view. */
    std::unique_ptr<Components::ClipComponent> makeClipComponent (const ClipPtr& clip);

    /** Sets the lane's and every view's cursor mode. */
    void setCursorMode (Components::ClipComponent::CursorModes mode);

    /** Chord clips of any arrangement may be dropped here. */
    void setCanDropChords (bool canDrop) noexcept { canDropChords = canDrop; }
    /** Chord views are drawn round. */
    void setIsRound (bool isRound) noexcept { round = isRound; }
    /** The lane is a Sketch row (dropped copies share the row's transforms). */
    void setIsSketch (bool isSketch) noexcept { sketch = isSketch; }
    /** The lane is built once and does not follow attach, detach or change notifications. */
    void setIsLargeTrack (bool isLarge) noexcept { largeTrack = isLarge; }
    /** The sketch flag. */
    bool isSketch() const noexcept { return sketch; }

    /** The track, empty once it is gone. */
    std::shared_ptr<Sequencer::Track> getSequencerTrack() const { return track.lock(); }

    /** The number of clip views. */
    int getNumClips() const noexcept { return static_cast<int> (clipViews.size()); }

    /** The view whose clip is that very clip object, or null. */
    Components::ClipComponent* getClipComponent (const ClipPtr& clip) const;

    /** The view of the clip the track holds at the time of x, or null. */
    Components::ClipComponent* getClipComponentAtXFloat (float x) const;

    /** The clip views in creation order. */
    const std::vector<std::unique_ptr<Components::ClipComponent>>& getClipComponents() const noexcept { return clipViews; }

    /** The span offered for a new clip, in lane coordinates (empty when none). */
    juce::Rectangle<float> getAddClipRectangle() const noexcept { return addClipRectangle; }

    /** The track's content length in ticks; 0 once it is gone. */
    double getContentLength() const override;

    /** Lays the views out from the clips' start and length. */
    void reposition (bool flag) override;

    /** One snapped edge-trim step that never overlaps a neighbour nor goes below one grid step;
        whether the clip changed. */
    bool trimClip (const ClipPtr& clip, float x, bool leftEdge, bool newTransaction) const;

    /** Cuts the clip in two at the time of x, in one undo step. */
    void cutClipAtX (const ClipPtr& clip, float x) const;

    //==============================================================================
    bool interestedInDraggedClip (ClipPtr clip) override;
    void clipDragMoved (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDropped (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDragEntered (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    void clipDragExit (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** Moves or copies the selected clips of the dropped clip's arrangement as a group, so that
        the earliest lands at the snapped position of the last drag move. */
    void multiClipArrangeDrop (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped);

    /** Puts the clip, or the selected clips packed together, onto the track at x, or in the
        target's place when there is a target. */
    void insertClipAtXFloat (const ClipPtr& clip, const ClipPtr& target, float x, bool copy) const;

    /** Exchanges the places (start, length and track) of two clips, in one undo step. */
    void swapClipNotes (const ClipPtr& first, const ClipPtr& second);

    /** Copies the clip into the lane's arrangement; on a Sketch row the copy shares the row's transforms. */
    void copyClipWithTransforms (unsigned int& newUid, const ClipPtr& clip, bool sketchRow) const;

    /** Attaches the source's transforms (master transforms excepted) to the destination. */
    void copyTransformsFromClipToClip (const ClipPtr& source, const ClipPtr& destination, const Sequencer::ActionContext& context) const;

    /** The drop line or the outline of the clip a single drop would meet. */
    void paintSingleClipDragIndicators (juce::Graphics& g) const;

    /** The outlines of where the lane's own selected clips land in a group drop. */
    void paintMultiClipDragIndicators (juce::Graphics& g);

    //==============================================================================
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipDetached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipChanged (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipMoved (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipResized (Sequencer::Track& track, unsigned int clipUid) override;
    void allClipsAttached (unsigned int arrangementUid) override;
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;
    void paintOverChildren (juce::Graphics& g) override;
    void paint (juce::Graphics& g) override;

protected:
    /** Every edit of the lane is recorded, notified, updated and begins its own step. */
    static constexpr Sequencer::ActionContext userEdit { true, true, true, true };

    /** The processor the lane was built for. */
    Plugin::PluginAudioProcessor& getLaneProcessor() const noexcept { return processor; }

    /** Whether a clip drag is over the lane. */
    bool isClipDragOverLane() const noexcept { return clipDragOverLane; }

private:
    struct Placement
    {
        std::shared_ptr<Sequencer::Track> track;
        double start = 0.0, length = 0.0;
    };

    Utility::ITimeline& timeline() const { return *getTimeline(); }
    static std::optional<Placement> findPlacement (const ClipPtr& clip);
    void layOut (Components::ClipComponent& view) const;
    std::vector<ClipPtr> liveSelection() const;
    std::vector<ClipPtr> dropCandidates (const Sequencer::Arrangement& clipArrangement) const;
    bool isMasterLane() const;
    bool isOnMainArrangement (const Sequencer::Arrangement& arrangement) const;
    double getDropBarLength() const;
    bool isCopyDrop (const ClipPtr& clip) const;
    Components::ClipComponent* findDropNeighbour() const;
    float nearerEdgeOf (const Components::ClipComponent& view) const;
    void addClipUnderMasterChord();
    void importCapture (Sequencer::Track& target);
    Sequencer::UndoManager& undoManager() const;

    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Sequencer::Track> track;
    std::vector<std::unique_ptr<Components::ClipComponent>> clipViews;
    bool clipDragOverLane = false;
    juce::Point<float> dragPosition, snappedDragPosition;
    std::weak_ptr<Sequencer::Clip> draggedClip;
    std::map<ClipPtr, float> startWidths;
    std::unique_ptr<Sequencer::UndoManager::ScopedTransaction> edgeDragTransaction;
    ClipSelection* clipSelection;
    ClipHover* hoverHolder;
    std::unique_ptr<Sequencer::ScopedObserver<TrackComponent, Sequencer::Track>> trackObservation;
    std::unique_ptr<Sequencer::ScopedObserver<TrackComponent, State::CreateArrangementManager>> managerObservation;
    bool canDropChords = false, round = false, sketch = false, largeTrack = false;
    juce::Rectangle<float> addClipRectangle;
    Components::ClipComponent::CursorModes cursorMode = Components::ClipComponent::normal;
    juce::Image plusImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackComponent)
};
} // namespace Tonvia::UI::Base
