/*
 * Turns a drag over a track lane into feedback and edits: it decides which drags the lane takes,
 * paints where they would land and carries out the drop. clipDragMoved stores the mouse and
 * snapped positions, and painting and dropping both read those stored values, so a move has to
 * come before a drop. clipDropped then shifts or copies a group across tracks, inserts at a
 * position, replaces a neighbour or swaps with it. Clips from another arrangement, or dropped with
 * Alt held, are copied. A capture drag goes through itemDropped instead, which builds a new clip
 * from recorded MIDI.
 */
#include "UI/Base/TrackComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/MasterTransform.h"
#include "Plugin/PopUpManager.h"
#include "UI/Style/Colours.h"
#include "UI/Utility/ClipSelectionSource.h"
#include "UI/Utility/MidiCaptureListener.h"
#include "UI/Utility/DraggedItemInfo.h"
#include "UI/Utility/ITimeline.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::UI::Base
{
namespace
{
using Components::ClipComponent;

// A clip without a note sequence counts as not being a chord, so callers need no null check of
// their own.
bool isChordClip (const Sequencer::Clip& clip)
{
    const auto& sequence = clip.getNoteSequence();
    return sequence != nullptr && sequence->properties.getOrDefault ("isChord", false);
}

// Reads the modifier state at the time of the call, so pressing or releasing Alt during a drag
// still changes whether the drop moves or copies.
bool isAltDown()
{
    return juce::ModifierKeys::currentModifiers.isAltDown();
}

void drawDropLine (juce::Graphics& g, float x)
{
    g.fillRoundedRectangle (x - 1.0f, 0.0f, 2.0f, 52.0f, 1.0f);
}
} // namespace

// Compares uids rather than object addresses. Without a main arrangement the answer is false.
bool TrackComponent::isOnMainArrangement (const Sequencer::Arrangement& arrangement) const
{
    const auto main = processor.getArrangement();
    return main != nullptr && main->getUid() == arrangement.getUid();
}

// A signature below 1 would make a copied chord 0 ticks long: it counts as 4/4.
double TrackComponent::getDropBarLength() const
{
    const auto signature = processor.getTransport().getTimeSignature();
    const auto valid = signature.numerator >= 1 && signature.denominator >= 1;
    const auto numerator = static_cast<float> (valid ? signature.numerator : 4);
    const auto denominator = static_cast<float> (valid ? signature.denominator : 4);
    // A quarter note is 960 ticks. 4/4 gives 4 * 960 * 4 / 4 = 3840 ticks, 3/4 gives 2880, and 6/8
    // gives 2880 as well.
    return static_cast<double> (numerator * 960.0f * 4.0f / denominator);
}

// A move needs the clip and the lane in the same arrangement with Alt up. If either arrangement
// can't be determined the answer is copy, which leaves the dragged clip where it is.
bool TrackComponent::isCopyDrop (const ClipPtr& clip) const
{
    const auto shown = track.lock();
    auto* arrangement = clip != nullptr ? clip->getLiveArrangement() : nullptr;
    return shown == nullptr || arrangement == nullptr || arrangement->getUid() != shown->getArrangement().getUid() || isAltDown();
}

//==============================================================================
bool TrackComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // The base class judges clip drags first. What is left is a whole-track drag that carries no
    // clips, and a master lane refuses it.
    if (ClipDropTarget::isInterestedInDragSource (details))
        return true;

    // Only the detect panel's capture drag: a track drag button carries the lane's clips.
    const auto info = Utility::DraggedItemInfo::fromVar (details.description);
    return info.wholeTrack && info.clips.empty() && track.lock() != nullptr && ! isMasterLane();
}

bool TrackComponent::interestedInDraggedClip (ClipPtr clip)
{
    const auto shown = track.lock();

    if (shown == nullptr || clip == nullptr || clip->getType() != 1 || clip->getNoteSequence() == nullptr)
        return false;

    // canDropChords lifts just this arrangement test. The chord rule at the end of the method
    // still applies to such a lane.
    if (! isOnMainArrangement (shown->getArrangement()) && ! canDropChords)
        return false;

    const auto main = processor.getArrangement();
    const auto mainMaster = main != nullptr ? main->getMasterTrack() : nullptr;
    const auto onMasterUid = mainMaster != nullptr && mainMaster->getUid() == shown->getUid();
    // Chords and the main master track belong together: the master lane takes chords alone, and
    // other lanes take non-chord clips alone. With no main arrangement or no master track, no lane
    // counts as master and chords are refused.
    return isChordClip (*clip) == onMasterUid;
}

void TrackComponent::clipDragEntered (ClipPtr, juce::Point<int>, juce::Point<float>)
{
    clipDragOverLane = true;
    repaint();
}

void TrackComponent::clipDragExit (ClipPtr, juce::Point<int>, juce::Point<float>)
{
    clipDragOverLane = false;
    repaint();
}

void TrackComponent::clipDragMoved (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    // These three members are the drag's state for the paint methods and for the drop, which use
    // them in place of recomputing from the mouse. The clip is held weakly, so a drag doesn't keep
    // a deleted clip alive.
    draggedClip = clip;
    dragPosition = position.toFloat();
    snappedDragPosition = snapped;
    repaint();

    auto* parent = getParentComponent();

    // A JUCE Viewport keeps a holder component between itself and the component it shows, so the
    // viewport is two levels up when the lane itself is the viewed component. With other parents
    // the cast gives null and nothing scrolls. Scrolling starts within 20 pixels of an edge, by at
    // most 10 pixels a step.
    if (auto* viewport = parent != nullptr ? dynamic_cast<juce::Viewport*> (parent->getParentComponent()) : nullptr)
    {
        const auto mouse = viewport->getMouseXYRelative();
        viewport->autoScroll (mouse.x, mouse.y, 20, 10);
    }
}

//==============================================================================
ClipComponent* TrackComponent::findDropNeighbour() const
{
    // The snapped position picks the neighbour, not the raw mouse position, so near a clip edge
    // the clip found can differ from the one under the pointer.
    auto* view = getClipComponentAtXFloat (snappedDragPosition.x);

    // Selected clips travel with the drag, so they can't serve as a target. Null tells the callers
    // to treat the place as free.
    if (view == nullptr || clipSelection == nullptr || ! clipSelection->contains (view->getSequencerClip()))
        return view;

    return nullptr;
}

// Measures from the raw mouse position, and a tie goes to the end. For a clip drawn from 100 to
// 200, a mouse at 130 gives 100 and a mouse at 150 gives 200. If the edges can't be found, the
// snapped position stands in.
float TrackComponent::nearerEdgeOf (const ClipComponent& view) const
{
    const auto shown = track.lock();
    const auto clip = view.getSequencerClip();

    if (shown == nullptr || clip == nullptr || getTimeline() == nullptr)
        return snappedDragPosition.x;

    const auto start = shown->getClipStart (clip->getUid());
    const auto startX = timeline().seqTimeToXFloat (start);
    const auto endX = timeline().seqTimeToXFloat (start + shown->getClipLength (clip->getUid()));
    const auto mouse = dragPosition.x;
    return std::abs (mouse - startX) < std::abs (mouse - endX) ? startX : endX;
}

void TrackComponent::paintSingleClipDragIndicators (juce::Graphics& g) const
{
    g.setColour (Stylesheet::Colours::LabelActive);
    auto* neighbour = findDropNeighbour();
    const auto snapped = snappedDragPosition.x;
    const auto mouse = dragPosition.x;

    if (neighbour == nullptr || neighbour->getSequencerClip() == draggedClip.lock())
    {
        drawDropLine (g, snapped);
        return;
    }

    const auto bounds = neighbour->getFloatBounds();
    const auto middle = bounds.getX() + bounds.getWidth() * 0.5f;

    // The drop is aimed at the clip itself when the mouse is at least as near to its middle as to
    // the snapped position. For a clip from 100 to 200, with the mouse at 140 and the snap at 120,
    // the distances are 10 and 20, so the clip is outlined. clipDropped makes the same test, so
    // change both together.
    if (std::abs (mouse - middle) > std::abs (mouse - snapped))
        drawDropLine (g, nearerEdgeOf (*neighbour));
    else
        g.drawRoundedRectangle (bounds, 4.0f, 1.0f);
}

void TrackComponent::paintMultiClipDragIndicators (juce::Graphics& g)
{
    const auto shown = track.lock();

    if (shown == nullptr || getTimeline() == nullptr)
        return;

    struct Span
    {
        double start, length;
    };

    std::vector<Span> own;
    auto earliest = std::numeric_limits<double>::max();

    // The earliest start is taken over the whole selection, including clips on other tracks, while
    // outlines are collected for this lane's clips alone. Lanes showing the same selection thus
    // share one reference point and their outlines keep their offsets to each other.
    for (const auto& clip : liveSelection())
    {
        if (shown->hasClip (clip->getUid()))
        {
            own.push_back ({ shown->getClipStart (clip->getUid()), shown->getClipLength (clip->getUid()) });
            earliest = juce::jmin (earliest, own.back().start);
        }
        else if (const auto placement = findPlacement (clip))
        {
            earliest = juce::jmin (earliest, placement->start);
        }
    }

    std::sort (own.begin(), own.end(), [] (const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<juce::Rectangle<float>> outlines;
    auto previousEnd = -1.0;

    for (const auto& span : own)
    {
        const auto width = timeline().seqTimeToXFloat (span.length);

        // Clips that touch share one outline. This works only on spans sorted by start, because
        // just the previous end is compared.
        if (juce::approximatelyEqual (span.start, previousEnd) && ! outlines.empty())
            outlines.back().setWidth (outlines.back().getWidth() + width);
        else
            outlines.push_back ({ timeline().seqTimeToXFloat (span.start - earliest) + snappedDragPosition.x, 0.0f, width, static_cast<float> (getHeight()) });

        previousEnd = span.start + span.length;
    }

    g.setColour (Stylesheet::Colours::LabelActive);

    for (const auto& outline : outlines)
        g.drawRoundedRectangle (outline.getX() + 1.0f, outline.getY() + 1.0f, juce::jmax (outline.getWidth() - 2.0f, 0.0f), juce::jmax (outline.getHeight() - 2.0f, 0.0f), 4.0f, 1.0f);
}

//==============================================================================
void TrackComponent::clipDropped (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    // Opened before the first edit, so that the detaching, trimming and attaching done further
    // down belong to one undo step.
    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "TrackComponent::clipDropped");
    const auto shown = track.lock();
    auto* clipArrangement = clip != nullptr ? clip->getLiveArrangement() : nullptr;

    // The editor-wide selection may hold clips of other pages: only the dropped clip's arrangement moves as a group.
    const auto groupSize = std::count_if (clipSelection != nullptr ? clipSelection->getItems().begin() : std::set<ClipPtr>::const_iterator {},
                                          clipSelection != nullptr ? clipSelection->getItems().end() : std::set<ClipPtr>::const_iterator {},
                                          [clipArrangement] (const ClipPtr& selected) {
                                              return selected != nullptr && clipArrangement != nullptr && selected->getLiveArrangement() == clipArrangement;
                                          });

    // The group path needs both arrangements to be the main one and at least two selected clips
    // from it. Other drops continue below, where insertClipAtXFloat may still take several clips,
    // but only from the dragged clip's own track.
    if (clipArrangement != nullptr && isOnMainArrangement (*clipArrangement) && groupSize >= 2 && shown != nullptr && isOnMainArrangement (shown->getArrangement()))
    {
        multiClipArrangeDrop (clip, position, snapped);
        clipDragOverLane = false;
        return;
    }

    if (shown == nullptr)
        return;

    const auto copy = isCopyDrop (clip);
    auto* neighbour = findDropNeighbour();
    const auto mouse = dragPosition.x;

    // Free space, or a mouse nearer to the snapped position than to the neighbour's middle, means
    // a plain insert. Otherwise the neighbour is the target: a copy takes its place, and a move
    // exchanges the two clips.
    if (neighbour == nullptr
        || std::abs (mouse - (neighbour->getFloatBounds().getX() + neighbour->getFloatBounds().getWidth() * 0.5f)) > std::abs (mouse - snappedDragPosition.x))
        insertClipAtXFloat (clip, nullptr, snapped.x, copy);
    else if (copy)
        insertClipAtXFloat (clip, neighbour->getSequencerClip(), nearerEdgeOf (*neighbour), true);
    else
        swapClipNotes (neighbour->getSequencerClip(), clip);

    clipDragOverLane = false;
}

// Clips are detached or copied first and placed afterwards, so start and length have to be read
// while a clip is still on its track. When there is a target, x has no effect, because the replace
// calls take no time.
void TrackComponent::insertClipAtXFloat (const ClipPtr& clip, const ClipPtr& target, float x, bool copy) const
{
    const auto shown = track.lock();
    const auto source = findPlacement (clip);

    if (shown == nullptr || ! source || getTimeline() == nullptr)
        return;

    auto& laneArrangement = shown->getArrangement();
    auto& clipArrangement = *clip->getLiveArrangement();
    const auto sameArrangement = laneArrangement.getUid() == clipArrangement.getUid();
    const auto time = timeline().xFloatToSeqTime (x);
    const auto grid = timeline().getGridSize();
    const auto bar = getDropBarLength();
    // Collected before the selection is cleared below; afterwards the selected clips could no
    // longer be found.
    const auto candidates = dropCandidates (clipArrangement);

    if (copy && clipSelection != nullptr)
        clipSelection->clearSelection();

    // The group goes along only if the dragged clip is part of it. Dragging an unselected clip
    // moves or copies that clip alone.
    if (candidates.size() > 1 && std::find (candidates.begin(), candidates.end(), clip) != candidates.end())
    {
        Sequencer::Track::Selection records;
        std::vector<ClipPtr> placed;

        for (const auto& candidate : candidates)
        {
            if (candidate->getLiveArrangement() != &clipArrangement || ! source->track->hasClip (candidate->getUid()))
                continue;

            const auto start = source->track->getClipStart (candidate->getUid());
            // A clip from another arrangement is given one bar whatever its own length, for
            // example 2880 ticks in 3/4. Within the same arrangement it keeps its length.
            const auto length = sameArrangement ? source->track->getClipLength (candidate->getUid()) : bar;
            auto uid = candidate->getUid();

            if (copy)
            {
                copyClipWithTransforms (uid, candidate, sketch);
                if (const auto made = laneArrangement.getClip (uid); made != nullptr && clipSelection != nullptr)
                    clipSelection->addItem (made, true);
            }
            else
            {
                source->track->detachClip (uid, userEdit);
            }

            // A uid of 0 stands for a copy that was not made, so it is left out of the records.
            if (uid == 0)
                continue;

            records[uid] = { start, length };
            placed.push_back (laneArrangement.getClip (uid));
        }

        if (records.empty())
            return;

        if (target != nullptr)
        {
            shown->replaceClipWithSelection (target->getUid(), records, false, true, grid, userEdit);
            return;
        }

        shown->insertClipSelection (records, time, false, true, grid, userEdit);

        if (clipSelection != nullptr)
            for (const auto& made : placed)
                if (made != nullptr)
                    clipSelection->addItem (made, true);

        return;
    }

    const auto length = sameArrangement ? source->length : bar;
    auto uid = clip->getUid();

    if (copy)
        copyClipWithTransforms (uid, clip, sketch);
    else
        source->track->detachClip (uid, userEdit);

    if (uid == 0)
        return;

    if (target != nullptr)
        shown->replaceClip (target->getUid(), uid, userEdit);
    else
        shown->insertClip (uid, time, length, true, grid, userEdit);
}

// Pop-up selections are gathered from all open pop-ups without checking which arrangement they
// come from. The caller filters them by arrangement and track.
std::vector<TrackComponent::ClipPtr> TrackComponent::dropCandidates (const Sequencer::Arrangement& clipArrangement) const
{
    const auto suggest = processor.getSuggestArrangement();
    auto* popUps = processor.getPopUpManager();

    if (suggest == nullptr || suggest->getUid() != clipArrangement.getUid() || popUps == nullptr)
        return liveSelection();

    // A suggestion dragged out of its pop-up brings the pop-up's own selection along.
    std::vector<ClipPtr> clips;
    for (auto* popUp : popUps->getPopUpComponents())
        if (const auto* source = dynamic_cast<const Utility::ClipSelectionSource*> (popUp))
            for (const auto& clip : source->getSelectedClips())
                if (clip != nullptr && clip->getLiveArrangement() != nullptr)
                    clips.push_back (clip);

    return clips;
}

void TrackComponent::copyClipWithTransforms (unsigned int& newUid, const ClipPtr& clip, bool sketchRow) const
{
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    auto& arrangement = shown->getArrangement();
    newUid = arrangement.copyClip (clip, userEdit, sketchRow);

    // The first clip on the row supplies the transforms. An empty row has none to share, so the
    // copy stays as copyClip made it.
    if (sketchRow && shown->getNumClips() > 0)
        copyTransformsFromClipToClip (arrangement.getClip (shown->getClips().front()), arrangement.getClip (newUid), userEdit);
}

void TrackComponent::copyTransformsFromClipToClip (const ClipPtr& source, const ClipPtr& destination, const Sequencer::ActionContext& context) const
{
    if (source == nullptr || destination == nullptr || source->getNoteSequence() == nullptr || destination->getNoteSequence() == nullptr)
        return;

    auto* arrangement = source->getLiveArrangement();

    if (arrangement == nullptr)
        return;

    const auto uids = source->getNoteSequence()->getTransforms();

    for (const auto uid : uids)
    {
        const auto transform = arrangement->getProject().getTransform (uid).lock();

        // Attaching by uid makes both clips refer to the same transform instead of duplicating it.
        // Transforms that no longer exist, or that the destination already has, are passed over.
        if (transform != nullptr && ! destination->getNoteSequence()->hasTransform (uid)
            && dynamic_cast<Sequencer::MasterTransform*> (transform.get()) == nullptr)
            destination->getNoteSequence()->attachTransform (uid, context);
    }
}

void TrackComponent::swapClipNotes (const ClipPtr& first, const ClipPtr& second)
{
    if (first == nullptr || second == nullptr)
        return;

    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "TrackComponent::SwapClips");
    const auto a = findPlacement (first);
    const auto b = findPlacement (second);

    if (! a || ! b)
        return;

    // Both places were read above, and both clips leave their tracks before either is attached, so
    // neither lands on a place the other still holds. Length belongs to the place: with places 0
    // to 960 and 3840 to 5760, the second clip becomes 960 long and the first 1920. It works for
    // one shared track as well as for two.
    a->track->detachClip (first->getUid(), userEdit);
    b->track->detachClip (second->getUid(), userEdit);
    a->track->attachClip (second->getUid(), a->start, a->length, userEdit);
    b->track->attachClip (first->getUid(), b->start, b->length, userEdit);
}

void TrackComponent::multiClipArrangeDrop (ClipPtr clip, juce::Point<int>, juce::Point<float>)
{
    auto* clipArrangement = clip != nullptr ? clip->getLiveArrangement() : nullptr;
    const auto main = processor.getArrangement();

    if (clipArrangement == nullptr || main == nullptr || getTimeline() == nullptr)
        return;

    // On a lane that accepts chords the group is always copied, with or without Alt.
    const auto chords = ! isOnMainArrangement (*clipArrangement) || canDropChords;
    const auto copy = chords || isAltDown();
    const auto grid = timeline().getGridSize();

    struct Member
    {
        ClipPtr clip;
        double start, length;
    };

    std::map<std::shared_ptr<Sequencer::Track>, std::vector<Member>> groups;
    auto earliest = std::numeric_limits<double>::max();

    for (const auto& selected : liveSelection())
    {
        if (selected->getLiveArrangement() != clipArrangement)
            continue;

        if (const auto placement = findPlacement (selected))
        {
            groups[placement->track].push_back ({ selected, placement->start, placement->length });
            earliest = juce::jmin (earliest, placement->start);
        }
    }

    if (groups.empty())
        return;

    for (auto& [owner, members] : groups)
        std::sort (members.begin(), members.end(), [] (const Member& a, const Member& b) { return a.start < b.start; });

    // One shift for all tracks keeps the clips' distances. If the earliest starts at 1920 and the
    // drop is at 3840, the shift is 1920 and a clip at 2880 goes to 4800. Dragging left gives a
    // negative shift.
    const auto shift = timeline().xFloatToSeqTime (snappedDragPosition.x) - earliest;

    struct Record
    {
        unsigned int uid;
        double start, end;
        unsigned int trackUid;
    };

    std::vector<Record> records;

    // Copies are made before the landing ranges are cleared, because clearing may trim or delete
    // the originals. They are attached only after clearing, so they can't be caught by it
    // themselves.
    if (copy)
    {
        const auto mainMaster = main->getMasterTrack();

        for (const auto& [owner, members] : groups)
        {
            for (const auto& member : members)
            {
                auto uid = member.clip->getUid();
                copyClipWithTransforms (uid, member.clip, sketch);

                if (uid != 0)
                    records.push_back ({ uid, member.start + shift, juce::jmax (member.start + shift + member.length, member.start + shift),
                                         chords && mainMaster != nullptr ? mainMaster->getUid() : owner->getUid() });
            }
        }
    }

    for (const auto& [owner, members] : groups)
    {
        std::vector<std::pair<double, double>> ranges;

        for (const auto& member : members)
        {
            const auto start = member.start + shift;
            const auto end = start + member.length;

            // Touching members form one range, so a clip lying across their border is edited once.
            // Members at 0 to 960 and 960 to 1920 give the range 0 to 1920. The members were
            // sorted by start above, which this comparison needs.
            if (! ranges.empty() && juce::approximatelyEqual (start, ranges.back().second))
                ranges.back().second = end;
            else
                ranges.push_back ({ start, end });
        }

        for (const auto& [rangeStart, rangeEnd] : ranges)
        {
            for (const auto uid : owner->getClipsInInterval (rangeStart, rangeEnd, grid))
            {
                const auto own = std::any_of (members.begin(), members.end(), [uid] (const Member& member) { return member.clip->getUid() == uid; });

                // Clips being moved will leave their old place, so they must not be cut by their
                // own group. When copying, the originals stay and are treated like other clips in
                // the way.
                if (own && ! copy)
                    continue;

                const auto start = owner->getClipStart (uid);
                const auto end = start + owner->getClipLength (uid);

                if (start >= rangeStart && end <= rangeEnd)
                {
                    owner->getArrangement().deleteClip (uid, userEdit);
                    continue;
                }

                // The part outside the range survives. For a range of 1920 to 3840, a clip from
                // 2880 to 4800 becomes 3840 to 4800, and one from 960 to 2880 becomes 960 to 1920.
                const auto newStart = start >= rangeStart ? rangeEnd : start;
                const auto newEnd = start >= rangeStart ? end : rangeStart;
                owner->setClipStart (uid, newStart, userEdit);
                owner->setClipLength (uid, newEnd - newStart, userEdit);
            }
        }
    }

    if (! copy)
    {
        for (const auto& [owner, members] : groups)
        {
            // The clip furthest along the direction of travel moves first, so none is put on a
            // member that has yet to move. With clips at 0 and 960, both 960 long, and a shift of
            // 960, the second goes to 1920 before the first goes to 960.
            if (shift > 0.0)
                for (auto member = members.rbegin(); member != members.rend(); ++member)
                    owner->setClipStart (member->clip->getUid(), member->start + shift, userEdit);
            else
                for (const auto& member : members)
                    owner->setClipStart (member.clip->getUid(), member.start + shift, userEdit);
        }

        return;
    }

    // The copies replace the originals as the selection; the originals were already collected in
    // groups.
    if (clipSelection != nullptr)
        clipSelection->clearSelection();

    auto& laneArrangement = track.lock() != nullptr ? track.lock()->getArrangement() : *main;

    for (const auto& record : records)
    {
        const auto destination = chords ? main->getTrack (record.trackUid) : clipArrangement->getTrack (record.trackUid);

        if (destination == nullptr)
            continue;

        destination->attachClip (record.uid, record.start, record.end - record.start, userEdit);

        if (const auto made = laneArrangement.getClip (record.uid); made != nullptr && clipSelection != nullptr)
            clipSelection->addItem (made, true);
    }
}

//==============================================================================
void TrackComponent::itemDropped (const SourceDetails& details)
{
    ClipDropTarget::itemDropped (details);

    const Sequencer::UndoManager::ScopedTransaction transaction (undoManager(), "TrackComponent::itemDropped");
    const auto info = Utility::DraggedItemInfo::fromVar (details.description);
    const auto shown = track.lock();

    if (! info.wholeTrack || ! info.clips.empty() || shown == nullptr)
        return;

    importCapture (*shown);

    if (auto* listener = findParentComponentOfClass<Utility::MidiCaptureListener>())
        listener->clipCreatedFromMidiCapture();
}

// Reads note-on events paired with their note-off and uses their time stamps directly as note
// positions, so silence before the first note is kept. Unpaired notes and notes without a positive
// length are dropped.
void TrackComponent::importCapture (Sequencer::Track& target)
{
    const auto recording = processor.getRecordedSequence();

    if (recording == nullptr)
        return;

    std::vector<Sequencer::Note::Args> notes;
    auto lastEnd = 0.0;

    for (const auto* event : *recording)
    {
        if (! event->message.isNoteOn() || event->noteOffObject == nullptr)
            continue;

        const auto start = event->message.getTimeStamp();
        const auto end = event->noteOffObject->message.getTimeStamp();

        if (end <= start)
            continue;

        notes.push_back ({ static_cast<unsigned char> (event->message.getNoteNumber()), event->message.getVelocity(), start, end - start });
        // The latest end counts, not the end of the last note started. Notes from 0 to 1920 and
        // from 480 to 960 make a clip 1920 long.
        lastEnd = juce::jmax (lastEnd, end);
    }

    // A capture without a usable note leaves no clip, not even an empty step.
    if (lastEnd <= 0.0)
        return;

    auto& arrangement = target.getArrangement();
    const auto clip = arrangement.getClip (arrangement.createClip ({ 1, "imported" }, { true, false }, userEdit));

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    clip->getNoteSequence()->setDetached (true, Sequencer::InvisibleAction);

    for (const auto& note : notes)
        clip->getNoteSequence()->createNote (note, userEdit);

    const auto clips = target.getClips();
    // The new clip follows the last entry of the track's clip list, or starts at 0 on an empty
    // track. This relies on the list being in time order. Attaching comes after the notes are
    // created, so the track receives a filled clip.
    const auto after = clips.empty() ? 0.0 : target.getClipStart (clips.back()) + target.getClipLength (clips.back());
    target.attachClip (clip->getUid(), after, lastEnd, userEdit);
}
} // namespace Tonvia::UI::Base
