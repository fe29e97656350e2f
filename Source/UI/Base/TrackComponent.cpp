/*
 * Shows the clips of one track as child views placed on a timeline, and turns mouse gestures into
 * edits of the track. The track is held weakly, so methods lock it and give up when it is gone.
 * Edits go to the sequencer, whose notifications then rebuild the view list or move single views.
 * An edge drag runs from mouseDown through mouseDrag to mouseUp, sharing the start widths and one
 * open undo transaction. The rectangle offering a new clip is set by mouseMove, drawn by
 * paintOverChildren and acted on by mouseDown.
 */
#include "UI/Base/TrackComponent.h"

#include <ImagesData.h>
#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Style/Colours.h"
#include "UI/Utility/DraggedItemInfo.h"
#include "UI/Utility/ITimeline.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Tonvia::UI::Base
{
namespace
{
using Components::ClipComponent;

bool approximatelyEqual (double a, double b)
{
    return juce::approximatelyEqual (a, b);
}

bool isChordSequence (const Sequencer::Clip& clip)
{
    const auto& sequence = clip.getNoteSequence();
    return sequence != nullptr && sequence->properties.getOrDefault ("isChord", false);
}

bool isMasterTrack (const Sequencer::Track& track)
{
    return track.properties.getOrDefault ("isMaster", false);
}

ClipComponent* findClipView (juce::Component* component)
{
    // Starts at the component itself and climbs, so a hit on a child such as a resize handle still
    // finds its clip view.
    for (; component != nullptr; component = component->getParentComponent())
        if (auto* view = dynamic_cast<ClipComponent*> (component))
            return view;

    return nullptr;
}
} // namespace

TrackComponent::TrackComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                Utility::ITimeline* laneTimeline, ClipSelection* selection, ClipHover* hover)
    : Utility::ClipDropTarget (laneTimeline),
      processor (processorToUse),
      track (trackToShow),
      clipSelection (selection),
      hoverHolder (hover),
      plusImage (juce::ImageCache::getFromMemory (Assets::Images::plus_icon_png, Assets::Images::plus_icon_pngSize))
{
    // paintOverChildren depends on where the mouse is, so entering and leaving must repaint.
    setRepaintsOnMouseActivity (true);

    if (trackToShow == nullptr)
        return;

    if (const auto manager = processor.getCreateArrangementManager())
        managerObservation = std::make_unique<Sequencer::ScopedObserver<TrackComponent, State::CreateArrangementManager>> (*this, *manager);

    trackObservation = std::make_unique<Sequencer::ScopedObserver<TrackComponent, Sequencer::Track>> (*this, *trackToShow);
    processor.getBrowseState().addListener (this);
    // The timeline is not told here: its owner may hold the lane as a member and still be under
    // construction, with later members not yet built.
    rebuild (false);
}

TrackComponent::~TrackComponent()
{
    // Listening ends before the views go, so no notification can start a rebuild during teardown.
    // Resetting the transaction closes an edge drag that is still open.
    processor.getBrowseState().removeListener (this);
    managerObservation.reset();
    trackObservation.reset();
    edgeDragTransaction.reset();
    startWidths.clear();
    clipViews.clear();
}

Sequencer::UndoManager& TrackComponent::undoManager() const
{
    return processor.getUndoManager();
}

//==============================================================================
void TrackComponent::rebuild (bool notifyTimeline)
{
    // Brings the views in line with the track in three passes: add the missing, refresh the chord
    // flags, remove the stale. With clips 1, 2, 3 and views for 2, 3, 4 it adds 1 and erases 4.
    // The count is 3 before and after, so additions set viewsChanged themselves and the size
    // comparison catches pure removals.
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    const auto uids = shown->getClips();
    const std::unordered_set<unsigned int> onTrack (uids.begin(), uids.end());
    auto& arrangement = shown->getArrangement();

    // Every clip notification rebuilds: sets keep a rebuild over many clips linear.
    std::unordered_set<unsigned int> withView;
    for (const auto& view : clipViews)
        withView.insert (view->getClipUid());

    const auto viewsBefore = clipViews.size();
    auto viewsChanged = false;
    // A large track builds its views only on an empty list (its owner refills it whole): a
    // rebuild over built views would add a second set.
    if (! largeTrack || clipViews.empty())
    {
        for (const auto uid : uids)
        {
            if (! largeTrack && withView.count (uid) > 0)
                continue;

            if (auto view = makeClipComponent (arrangement.getClip (uid)))
            {
                addAndMakeVisible (view.get());
                // Listening to nested children too is what brings events from the clips' resize
                // handles to this lane's mouse methods.
                view->addMouseListener (this, true);
                clipViews.push_back (std::move (view));
                viewsChanged = true;
            }
        }
    }

    const auto main = processor.getArrangement();
    const auto mainMaster = main != nullptr ? main->getMasterTrack() : nullptr;
    const auto onMainMaster = main != nullptr && main->getUid() == arrangement.getUid() && mainMaster != nullptr && mainMaster->getUid() == shown->getUid();

    for (const auto& view : clipViews)
    {
        if (auto* chord = dynamic_cast<Components::ChordComponent*> (view.get()))
        {
            // Set on existing views as well, so they follow a change of the main arrangement or of
            // the round and sketch flags.
            chord->setIsMaster (onMainMaster);
            chord->setIsRound (round);
            chord->setIsSketch (sketch);
        }
    }

    if (! largeTrack)
    {
        std::erase_if (clipViews, [&onTrack] (const auto& view) {
            // A view can outlast its clip, so a null clip counts as stale.
            const auto clip = view->getSequencerClip();
            return clip == nullptr || onTrack.count (clip->getUid()) == 0;
        });
        viewsChanged = viewsChanged || clipViews.size() != viewsBefore;
    }

    // A content change of a placed clip (one per clip a push moves) leaves every view where it is.
    if (viewsChanged || ! builtOnce)
    {
        // The first rebuild lays out and may notify even when the track has no clips.
        builtOnce = true;
        resized();

        if (notifyTimeline && getTimeline() != nullptr)
            timeline().onRepositioned();
    }

    // Views added above must take over the lane's current cursor mode.
    setCursorMode (cursorMode);
}

std::unique_ptr<ClipComponent> TrackComponent::makeClipComponent (const ClipPtr& clip)
{
    const auto shown = track.lock();

    if (shown == nullptr || clip == nullptr)
        return nullptr;

    // Only a chord sequence on a master track gets a chord view. Chords on other tracks and other
    // clips on a master track get the plain one.
    if (isMasterTrack (*shown) && isChordSequence (*clip))
    {
        const auto main = processor.getArrangement();
        const auto mainMaster = main != nullptr ? main->getMasterTrack() : nullptr;
        const auto onMainMaster = mainMaster != nullptr && mainMaster.get() == shown.get();
        return std::make_unique<Components::ChordComponent> (processor, clip, clipSelection, hoverHolder, ! onMainMaster);
    }

    return std::make_unique<ClipComponent> (processor, clip, clipSelection, hoverHolder, true);
}

void TrackComponent::setCursorMode (ClipComponent::CursorModes mode)
{
    cursorMode = mode;
    setMouseCursor (mode == ClipComponent::cut ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);

    for (const auto& view : clipViews)
        view->setCursorMode (mode);
}

ClipComponent* TrackComponent::getClipComponent (const ClipPtr& clip) const
{
    // The null test keeps an empty argument from matching a view whose own clip is gone.
    for (const auto& view : clipViews)
        if (clip != nullptr && view->getSequencerClip() == clip)
            return view.get();

    return nullptr;
}

ClipComponent* TrackComponent::getClipComponentAtXFloat (float x) const
{
    const auto shown = track.lock();

    if (shown == nullptr || getTimeline() == nullptr)
        return nullptr;

    // A uid of 0 means that no clip lies at that time.
    const auto uid = shown->getClipAtTime (timeline().xFloatToSeqTime (x));

    if (uid == 0)
        return nullptr;

    for (const auto& view : clipViews)
        if (view->getClipUid() == uid)
            return view.get();

    return nullptr;
}

double TrackComponent::getContentLength() const
{
    const auto shown = track.lock();
    return shown != nullptr ? shown->getContentLength() : 0.0;
}

void TrackComponent::reposition (bool)
{
    if (getTimeline() == nullptr)
        return;

    for (const auto& view : clipViews)
    {
        const auto shown = track.lock();

        if (shown == nullptr)
            return;

        layOut (*view);
    }
}

void TrackComponent::layOut (ClipComponent& view) const
{
    const auto shown = track.lock();
    const auto clip = view.getSequencerClip();

    // A view may briefly outlive its clip's place on the track, until the next rebuild removes it.
    if (shown == nullptr || clip == nullptr || getTimeline() == nullptr || ! shown->hasClip (clip->getUid()))
        return;

    const auto start = shown->getClipStart (clip->getUid());
    const auto length = shown->getClipLength (clip->getUid());
    // Leaves 1 pixel free at each side, so touching clips show a gap of 2: a clip at 40 with
    // length 100 gets x = 41 and width 98. Clips shorter than 2 pixels get width 0, never a
    // negative one.
    view.setFloatBounds ({ timeline().seqTimeToXFloat (start) + 1.0f, 1.0f, juce::jmax (timeline().seqTimeToXFloat (length) - 2.0f, 0.0f), 50.0f });
}

void TrackComponent::resized()
{
    reposition (false);
}

//==============================================================================
std::optional<TrackComponent::Placement> TrackComponent::findPlacement (const ClipPtr& clip)
{
    // Goes from the clip to its live arrangement and from there to the owning track, not to this
    // lane's track. Selected clips on other tracks can therefore be trimmed through this lane too.
    auto* arrangement = clip != nullptr ? clip->getLiveArrangement() : nullptr;

    if (arrangement == nullptr)
        return std::nullopt;

    auto owner = arrangement->getTrack (arrangement->getClipTrack (clip->getUid()));

    if (owner == nullptr)
        return std::nullopt;

    const auto start = owner->getClipStart (clip->getUid());
    const auto length = owner->getClipLength (clip->getUid());
    return Placement { std::move (owner), start, length };
}

std::vector<TrackComponent::ClipPtr> TrackComponent::liveSelection() const
{
    std::vector<ClipPtr> clips;

    // Selected clips without a live arrangement are left out, as they have no placement to edit.
    if (clipSelection != nullptr)
        for (const auto& clip : clipSelection->getItems())
            if (clip != nullptr && clip->getLiveArrangement() != nullptr)
                clips.push_back (clip);

    return clips;
}

bool TrackComponent::trimClip (const ClipPtr& clip, float x, bool leftEdge, bool newTransaction) const
{
    // Moves one edge of the clip to the snapped time at x, stopping at neighbours on the clip's
    // own track. Returns false if nothing was written, which mouseDrag uses to leave the other
    // selected clips alone.
    const auto placement = findPlacement (clip);

    if (! placement || getTimeline() == nullptr)
        return false;

    const auto& owner = *placement->track;
    const auto uid = clip->getUid();
    auto target = timeline().xFloatToSeqTime (timeline().getSnapPointForX (x));
    const auto start = placement->start;
    const auto end = start + placement->length;
    const auto grid = timeline().getSnapTimeLen();
    // Keeps one grid step of length before neighbours are considered. For a clip from 4 to 8 with
    // grid 1, the left edge goes no further than 7 and the right edge no lower than 5.
    target = leftEdge ? juce::jmin (target, end - grid) : juce::jmax (target, start + grid);

    if (approximatelyEqual (target, leftEdge ? start : end))
        return false;

    // A left trim writes both start and length. Only the first write may open a new transaction,
    // so the two stay in the same undo step.
    const Sequencer::ActionContext first { true, true, true, newTransaction };
    const Sequencer::ActionContext following { true, true, true, false };

    if (leftEdge)
    {
        // A neighbour that reaches past the target pushes the target to its own end. For a clip
        // from 4 to 8 and a neighbour from 0 to 3, dragging to 2 stops at 3 and gives length 5.
        auto bound = end;

        for (const auto other : owner.getClips())
        {
            const auto otherStart = owner.getClipStart (other);
            const auto otherEnd = otherStart + owner.getClipLength (other);

            if (other != uid && otherStart < bound && juce::jmax (otherEnd, otherStart) > target)
            {
                target = otherEnd;
                bound = juce::jmax (bound, otherEnd);
            }
        }

        const auto length = end - target;

        if (approximatelyEqual (length, 0.0) || target >= end)
            return false;

        placement->track->setClipStart (uid, target, first);
        placement->track->setClipLength (uid, length, following);
        return true;
    }

    // The end falls back to the start of the nearest neighbour in the way, in whatever order they
    // are visited. For a clip from 4 to 8, neighbours at 10 to 12 and 14 to 16 and target 15, the
    // end becomes 10 and the length 6.
    auto newEnd = juce::jmax (target, start);
    auto lowBound = start;

    for (const auto other : owner.getClips())
    {
        const auto otherStart = owner.getClipStart (other);
        const auto otherEnd = otherStart + owner.getClipLength (other);

        if (other != uid && otherStart < newEnd && juce::jmax (otherEnd, otherStart) > lowBound)
        {
            newEnd = otherStart;
            lowBound = juce::jmin (lowBound, otherStart);
        }
    }

    const auto length = newEnd - start;

    // A neighbour overlapping the clip's start would end the clip before it begins.
    if (approximatelyEqual (length, 0.0) || length <= 0.0 || start >= target)
        return false;

    placement->track->setClipLength (uid, length, first);
    return true;
}

void TrackComponent::cutClipAtX (const ClipPtr& clip, float x) const
{
    if (clip == nullptr || getTimeline() == nullptr)
        return;

    // Groups the copy, its note edits, the shortening and the attachment, so one undo restores the
    // clip.
    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "TrackComponent::splitClip");
    const auto placement = findPlacement (clip);

    if (! placement)
        return;

    const auto start = placement->start;
    const auto end = start + placement->length;
    const auto cut = timeline().xFloatToSeqTime (x);

    // The cut must lie strictly inside the clip, since a cut on an edge would leave one half
    // without length.
    if (! (start < cut && cut < end) || approximatelyEqual (cut, start) || approximatelyEqual (cut, end))
        return;

    auto& arrangement = placement->track->getArrangement();
    const auto copyUid = arrangement.copyClip (clip, userEdit, false);

    if (copyUid == 0)
        return;

    // A detached copy holds the clip's own notes: the second half must start at the cut.
    if (const auto copy = arrangement.getClip (copyUid); copy != nullptr && copy->getNoteSequence() != nullptr
                                                          && copy->getNoteSequence()->properties.getOrDefault ("detached", false))
    {
        const auto& sequence = copy->getNoteSequence();
        std::vector<std::shared_ptr<Sequencer::Note>> before, after;

        // Note times count from the clip's start. For a clip from 4 to 12 cut at 7 the offset is
        // 3: notes starting before 3 leave the copy, even if they sound past the cut, and a note
        // at 5 moves to 2.
        for (const auto& note : sequence->getModelNotes())
            (note->timeStart < cut - start ? before : after).push_back (note);

        if (! before.empty())
            sequence->deleteSelection (before, userEdit);
        if (! after.empty())
            sequence->changeDelta (after, 0, 0, -(cut - start), 0.0, userEdit);
    }

    // Shortening the original first frees the span that the copy then takes: 4 to 7 and 7 to 12 in
    // the same example.
    placement->track->setClipLength (clip->getUid(), cut - start, userEdit);
    placement->track->attachClip (copyUid, cut, end - cut, userEdit);
}

//==============================================================================
bool TrackComponent::isMasterLane() const
{
    const auto shown = track.lock();
    return shown != nullptr && isMasterTrack (*shown);
}

void TrackComponent::mouseDown (const juce::MouseEvent& event)
{
    // Events also arrive from clip views and their handles, so positions are converted to lane
    // coordinates.
    const auto inLane = event.getEventRelativeTo (this);

    if (dynamic_cast<Components::EdgeResizer*> (event.eventComponent) != nullptr && getTimeline() != nullptr)
    {
        // Records the widths in pixels at the press, as the fixed reference for the whole drag.
        for (const auto& clip : liveSelection())
            if (const auto placement = findPlacement (clip))
                startWidths[clip] = timeline().seqTimeToXFloat (placement->length);

        // Closes any earlier transaction first. Plain assignment would construct the new one while
        // the old one was still open.
        edgeDragTransaction.reset();
        edgeDragTransaction = std::make_unique<Sequencer::UndoManager::ScopedTransaction> (undoManager(), "TrackComponent::edgeDragTransaction");
    }

    // Snaps to the same point where paintOverChildren draws the cut line.
    if (auto* view = findClipView (event.eventComponent); view != nullptr && view->getCursorMode() == ClipComponent::cut && getTimeline() != nullptr)
        cutClipAtX (view->getSequencerClip(), timeline().getSnapPointForX (static_cast<float> (inLane.x)));

    if (addClipRectangle.contains (event.position) || addClipRectangle.contains (inLane.position))
        addClipUnderMasterChord();
}

void TrackComponent::addClipUnderMasterChord()
{
    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "TrackComponent::addClipTransaction");
    const auto shown = track.lock();

    if (shown == nullptr || isMasterTrack (*shown) || getTimeline() == nullptr)
        return;

    auto& arrangement = shown->getArrangement();
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return;

    // The rectangle spans a whole master clip, so its middle identifies that clip without touching
    // a boundary shared with the next one.
    const auto masterClip = master->getClipAtTime (timeline().xFloatToSeqTime (addClipRectangle.getX() + addClipRectangle.getWidth() * 0.5f));

    if (masterClip == 0)
        return;

    auto& project = arrangement.getProject();
    std::string name;
    unsigned int transformUid = 0;

    if (const auto* factory = shown->getDefaultTransformFactory())
    {
        // The transform is created before the clip because the clip takes its name. Without a
        // default factory the clip gets no transform.
        transformUid = project.createTransformUsingFactory (*factory, arrangement.shouldSerialize(), userEdit);

        if (const auto transform = project.getTransform (transformUid).lock())
            name = transform->getName();
    }

    const auto clip = arrangement.getClip (arrangement.createNoteSequenceClip (name, false, userEdit));

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    if (transformUid != 0)
        clip->getNoteSequence()->attachTransform (transformUid, userEdit);

    // The new clip covers exactly the span of the master clip above it.
    shown->attachClip (clip->getUid(), master->getClipStart (masterClip), master->getClipLength (masterClip), userEdit);

    if (clipSelection != nullptr)
    {
        // Leaves the new clip as the only selected one.
        clipSelection->clearSelection();
        clipSelection->addItem (clip, true);
    }
}

void TrackComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Reacts only to a resize handle sitting directly in a clip view; drags that start elsewhere
    // in the lane do nothing here.
    auto* handle = dynamic_cast<Components::EdgeResizer*> (event.eventComponent);
    auto* view = handle != nullptr ? dynamic_cast<ClipComponent*> (handle->getParentComponent()) : nullptr;

    if (view == nullptr || getTimeline() == nullptr)
        return;

    const auto x = static_cast<float> (event.getEventRelativeTo (this).position.x);
    const auto left = handle->getEdgeType() == Components::EdgeResizer::leftEdge;
    const auto dragged = view->getSequencerClip();

    if (! trimClip (dragged, x, left, true))
        return;

    const auto draggedStart = startWidths.find (dragged);
    const auto draggedPlacement = findPlacement (dragged);

    if (draggedStart == startWidths.end() || ! draggedPlacement)
        return;

    // Uses the change the dragged clip really made, after snapping and neighbours, and not the
    // mouse distance. Measuring from the press keeps rounding from adding up over many drag
    // events.
    const auto delta = timeline().seqTimeToXFloat (draggedPlacement->length) - draggedStart->second;

    for (const auto& clip : clipSelection != nullptr ? clipSelection->getItems() : std::set<ClipPtr> {})
    {
        const auto width = startWidths.find (clip);

        if (width == startWidths.end())
            break;

        const auto placement = clip != dragged ? findPlacement (clip) : std::nullopt;

        if (! placement)
            continue;

        // With the dragged clip grown from 100 to 130, delta is 30 and a clip that was 60 wide
        // aims for 90. On a left drag its end stays: an end at 200 puts the new edge at 110. On a
        // right drag a start at 200 puts it at 290. trimClip then applies snapping and neighbours
        // to each clip separately.
        const auto newWidth = width->second + delta;
        const auto anchor = timeline().seqTimeToXFloat (left ? placement->start + placement->length : placement->start);
        trimClip (clip, left ? anchor - newWidth : anchor + newWidth, left, true);
    }
}

void TrackComponent::mouseUp (const juce::MouseEvent&)
{
    // The recorded widths hold for one drag only, and resetting the transaction ends its undo
    // group.
    startWidths.clear();
    edgeDragTransaction.reset();
}

void TrackComponent::mouseMove (const juce::MouseEvent& event)
{
    const auto shown = track.lock();

    if (shown == nullptr || isMasterTrack (*shown) || getTimeline() == nullptr)
    {
        repaint();
        return;
    }

    const auto master = shown->getArrangement().getMasterTrack();

    if (master == nullptr)
    {
        repaint();
        return;
    }

    const auto time = timeline().xToSeqTime (event.getEventRelativeTo (this).x);
    const auto masterClip = master->getClipAtTime (time);
    // Cleared first, so the offer vanishes as soon as the mouse is no longer over a free span.
    addClipRectangle = {};

    if (shown->getClipAtTime (time) == 0 && masterClip != 0)
    {
        const auto start = master->getClipStart (masterClip);
        const auto end = start + master->getClipLength (masterClip);

        // A free spot under the mouse is not enough: another clip may lie elsewhere below the same
        // master clip, and the new one would take the whole span.
        if (shown->getClipsInInterval (start, end, 1.0).empty())
        {
            const auto left = timeline().seqTimeToXFloat (start);
            addClipRectangle = { left, 0.0f, timeline().seqTimeToXFloat (end) - left, 52.0f };
        }
    }

    repaint();
}

//==============================================================================
void TrackComponent::onClipAttached (Sequencer::Track&, unsigned int)
{
    // A large track skips single notifications and gets its views from allClipsAttached.
    if (! largeTrack)
        rebuild (true);
}

void TrackComponent::onClipDetached (Sequencer::Track&, unsigned int)
{
    if (! largeTrack)
        rebuild (true);
}

// A push re-applies the master transform of every clip it moves; a clip that has its view
// already changes nothing a rebuild would touch.
void TrackComponent::onClipChanged (Sequencer::Track&, unsigned int clipUid)
{
    if (largeTrack)
        return;

    const auto shown = std::any_of (clipViews.begin(), clipViews.end(), [clipUid] (const auto& view) { return view->getClipUid() == clipUid; });

    if (! shown)
        rebuild (true);
}

// Only the changed clip's view moves: a push moves every later clip, one notification each.
void TrackComponent::onClipMoved (Sequencer::Track&, unsigned int clipUid)
{
    if (getTimeline() != nullptr)
        timeline().onRepositioned();

    // The lane's own size may be unchanged after the timeline call, and then no resized follows,
    // so the moved view is laid out here.
    for (const auto& view : clipViews)
        if (view->getClipUid() == clipUid)
            layOut (*view);
}

void TrackComponent::onClipResized (Sequencer::Track& changed, unsigned int clipUid)
{
    // The same layout reads both start and length, so a resize needs nothing more.
    onClipMoved (changed, clipUid);
}

void TrackComponent::allClipsAttached (unsigned int arrangementUid)
{
    const auto shown = track.lock();

    if (shown == nullptr || shown->getArrangement().getUid() != arrangementUid)
        return;

    // The list must be emptied first, because a large track builds views only into an empty one.
    clipViews.clear();
    rebuild (true);
}

void TrackComponent::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale>)
{
    rebuild (false);
}

//==============================================================================
void TrackComponent::paint (juce::Graphics&) {}

void TrackComponent::paintOverChildren (juce::Graphics& g)
{
    const auto shown = track.lock();

    // The offer shows only while the mouse is inside the lane, and not on a master track, whose
    // clips are the ones the offer is derived from.
    if (shown != nullptr && ! isMasterTrack (*shown) && getLocalBounds().contains (getMouseXYRelative()))
    {
        const auto area = addClipRectangle;
        g.setColour (Stylesheet::Colours::SecHighlight.withAlpha (0.15f));
        g.fillRoundedRectangle (area.getX() + 1.0f, area.getY() + 1.0f, juce::jmax (area.getWidth() - 2.0f, 0.0f), juce::jmax (area.getHeight() - 2.0f, 0.0f), 4.0f);

        juce::Path outline;
        outline.addRoundedRectangle (area.getX() + 1.5f, area.getY() + 1.5f, juce::jmax (area.getWidth() - 3.0f, 0.0f), juce::jmax (area.getHeight() - 3.0f, 0.0f), 4.0f);
        const float dashes[] = { 7.0f, 4.0f };
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (Stylesheet::Colours::SecHighlightBright);
        g.fillPath (dashed);

        // An empty rectangle gives -2 here, so no plus is drawn without an offer.
        if (area.getWidth() - 2.0f > 0.0f)
        {
            const auto inner = juce::Rectangle<float> (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 2.0f, area.getHeight() - 2.0f);
            g.drawImage (plusImage, inner.withSizeKeepingCentre (14.0f, 14.0f), juce::RectanglePlacement::fillDestination);
        }
    }

    if (auto* view = findClipView (getComponentAt (getMouseXYRelative())); view != nullptr && view->getCursorMode() == ClipComponent::cut && getTimeline() != nullptr)
    {
        const auto snapX = timeline().getSnapPointForX (static_cast<float> (getMouseXYRelative().x));
        g.setColour (Stylesheet::Colours::LabelActive);
        // Two pixels wide and centred on the snap point.
        g.fillRoundedRectangle (snapX - 1.0f, 0.0f, 2.0f, 52.0f, 1.0f);
    }

    if (! clipDragOverLane)
        return;

    const auto selectionSize = liveSelection().size();
    const auto dragged = draggedClip.lock();
    auto* draggedArrangement = dragged != nullptr ? dragged->getLiveArrangement() : nullptr;
    const auto fromElsewhere = shown != nullptr && draggedArrangement != nullptr && draggedArrangement->getUid() != shown->getArrangement().getUid();

    // A clip from another arrangement gets the single indicator whatever is selected here.
    // Otherwise the live selection decides: one clip draws the single indicator, two or more the
    // multiple one, and none draws nothing.
    if (selectionSize == 1 || fromElsewhere)
        paintSingleClipDragIndicators (g);
    else if (selectionSize >= 2)
        paintMultiClipDragIndicators (g);
}
} // namespace Tonvia::UI::Base
