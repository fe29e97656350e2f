/*
 * Lays out the arranger as four linked viewports (ruler, master lane, slave headers, slave lanes)
 * and keeps their scrolling, zoom and selections in step. The slave lane viewport leads: its
 * visible area is copied to the others, and a scroll made in one of them is handed back to it.
 * Mouse events from the nested components arrive here through listeners and become lasso, menu,
 * scroll or zoom actions; lassoed clip views are translated into the shared clip selection. A
 * timer moves the playhead, and setting lastDrawnPosition to -1 makes its next tick place the
 * playhead afresh. After the arrangement's tracks are replaced, rebuild() has to run before the
 * lanes are used again.
 */
#include "UI/Layout/ArrangerTrackViewComponent.h"

#include "UI/Layout/TrackRow.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Components/CustomScrollbar.h"
#include "UI/Components/WidgetMenu.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

#include <cmath>

namespace Tonvia::UI::Layout
{
namespace
{
// A lane is rowHeight tall, so the slave content is 55 pixels times the number of headers; headers
// and lanes must use the same value to stay aligned.
constexpr int headerWidth = 188, rulerHeight = 17, masterHeight = 68, rowHeight = 55;
// Transport positions are in quarter notes, while the timeline's conversions take ticks: quarter 4
// is tick 3840.
constexpr double quarterTicks = 960.0;
// These limits bound the wheel zoom; zooming by the scrollbar is bounded in zoomToProportion() by
// the share of the content in view.
constexpr float minimumZoom = 0.8f, maximumZoom = 4.0f;

// Climbs from the component itself through its parents; stop is not tested, and a null component
// gives false.
template <class T>
bool isWithin (const juce::Component* component, const juce::Component* stop)
{
    for (auto* c = component; c != nullptr && c != stop; c = c->getParentComponent())
        if (dynamic_cast<const T*> (c) != nullptr)
            return true;

    return false;
}

// Like isWithin(), but returns the nearest match, or null when stop or the top of the hierarchy
// comes first.
template <class T>
T* findUp (juce::Component* component, const juce::Component* stop)
{
    for (auto* c = component; c != nullptr && c != stop; c = c->getParentComponent())
        if (auto* found = dynamic_cast<T*> (c))
            return found;

    return nullptr;
}

// True for the parent itself and for a descendant at any depth; a null child gives false.
bool holds (const juce::Component& parent, const juce::Component* child)
{
    return child != nullptr && (child == &parent || parent.isParentOf (child));
}
} // namespace

// The track and clip selections may be null, and later uses here check for it. The arrangement
// must already exist, because the master header is built from its master track in the initialiser
// list.
ArrangerTrackViewComponent::ArrangerTrackViewComponent (Plugin::PluginAudioProcessor& owner, TrackSelection* selected, ClipSelection* clips)
    : ITimeline (owner, 80, 1.0f, false),
      processor (owner),
      selectedTrack (selected),
      hoverObservation (*this, hoveredTrack),
      clipSelection (clips),
      ruler (this, owner),
      rulerViewport (false, true, "Timeline Component Viewport", this, true),
      masterHeader (std::make_unique<TrackHeader> (owner, owner.getArrangement()->getMasterTrack(), selected, &hoveredTrack, clips)),
      masterLanes (owner, this, selected, &hoveredTrack, clips),
      masterLaneViewport (false, true, "Master Track Content Viewport", this, true),
      slaveHeaders (owner, selected, &hoveredTrack, clips),
      slaveHeaderViewport (true, false, "Slave Track Header Viewport", this, false),
      slaveLanes (owner, this, selected, &hoveredTrack, clips),
      slaveLaneViewport (true, true, "Slave Track Content Viewport", this, false),
      playhead (owner)
{
    masterBackground.setImage (juce::ImageCache::getFromMemory (Assets::Images::arrange_master_track_header_png,
                                                                Assets::Images::arrange_master_track_header_pngSize),
                               juce::RectanglePlacement::stretchToFit);
    masterBackground.setInterceptsMouseClicks (true, false);

    // The viewed components are members of this class, so false keeps the viewports from deleting
    // them.
    rulerViewport.setViewedComponent (&ruler, false);
    masterLaneViewport.setViewedComponent (&masterLanes, false);
    slaveHeaderViewport.setViewedComponent (&slaveHeaders, false);
    slaveLaneViewport.setViewedComponent (&slaveLanes, false);

    // These three follow slaveLaneViewport, whose scrollbars serve for all of them.
    for (auto* hidden : { &rulerViewport, &masterLaneViewport, &slaveHeaderViewport })
        hidden->setScrollbarShowing (false);

    slaveLaneViewport.setScrollbarAutohide (false);
    slaveLaneViewport.setScrollbarsCanZoom (true);

    const auto arrangement = processor.getArrangement();
    masterLanes.rebuild ({ arrangement->getMasterTrack() });
    slaveHeaders.rebuild (arrangement->getSlaveTracks());
    slaveLanes.rebuild (arrangement->getSlaveTracks());

    // Later children are drawn above earlier ones, so the playhead lies over the lanes and the
    // lasso, added afterwards, over everything.
    for (juce::Component* child : std::initializer_list<juce::Component*> { &rulerViewport, &masterBackground, masterHeader.get(),
                                                                             &masterLaneViewport, &slaveHeaderViewport, &slaveLaneViewport, &playhead })
        addAndMakeVisible (child);

    lasso.setColour (juce::LassoComponent<Components::ClipComponent*>::lassoFillColourId, juce::Colours::transparentWhite);
    lasso.setColour (juce::LassoComponent<Components::ClipComponent*>::lassoOutlineColourId, juce::Colours::white);
    addChildComponent (lasso);

    // The callbacks hold a safe pointer, so one that fires after this component has gone does
    // nothing.
    const juce::Component::SafePointer<ArrangerTrackViewComponent> self (this);
    // The copies set here make the followers call back with the same position; the round trip ends
    // because a viewport that is already there has no change to report.
    slaveLaneViewport.onVisibleAreaChanged = [self] (int x, int y) {
        if (self == nullptr)
            return;

        self->rulerViewport.setViewPosition (x, 0);
        self->masterLaneViewport.setViewPosition (x, 0);
        self->slaveHeaderViewport.setViewPosition (0, y);
    };
    rulerViewport.onVisibleAreaChanged = [self] (int x, int) {
        if (self == nullptr)
            return;

        self->slaveLaneViewport.setViewPosition (x, self->slaveLaneViewport.getViewPositionY());
        // The playhead's place depends on the scroll offset, so it must be placed again even when
        // the transport stands still.
        self->lastDrawnPosition = -1.0;
    };
    masterLaneViewport.onVisibleAreaChanged = [self] (int x, int) {
        if (self != nullptr)
            self->slaveLaneViewport.setViewPosition (x, self->slaveLaneViewport.getViewPositionY());
    };
    slaveHeaderViewport.onVisibleAreaChanged = [self] (int, int y) {
        if (self != nullptr)
            self->slaveLaneViewport.setViewPosition (self->slaveLaneViewport.getViewPositionX(), y);
    };
    slaveLaneViewport.onScrollbarDoubleClicked = [self] (bool vertical) {
        if (self == nullptr)
            return;

        if (! vertical)
            self->setZoomRatio (1.0f);

        self->reposition (false);
    };
    // The anchor tells which end of the scrollbar thumb was dragged: above 0.5 it was the start,
    // and zoomToProportion() then holds the right edge of the view still.
    slaveLaneViewport.onScrollbarZoomed = [self] (float proportion, float anchor, bool horizontal) {
        if (self != nullptr && horizontal)
            self->zoomToProportion (proportion, anchor > 0.5f);
    };

    startTimerHz (30);

    // With true, events of nested children come here too. In the handlers eventComponent is then
    // the component listened to or a child of it, and positions must be converted before use.
    for (juce::Component* heard : std::initializer_list<juce::Component*> { &rulerViewport, masterHeader.get(), &masterLaneViewport,
                                                                             &slaveHeaderViewport, &slaveLaneViewport })
        heard->addMouseListener (this, true);

    lassoSelection.addChangeListener (this);
}

ArrangerTrackViewComponent::~ArrangerTrackViewComponent()
{
    // No tick may run while the members it reads are being taken down.
    stopTimer();
    setLassoSelectionQuietly ({});
    // This has to follow setLassoSelectionQuietly(), which registers the listener again before it
    // returns.
    lassoSelection.removeChangeListener (this);

    for (juce::Component* heard : std::initializer_list<juce::Component*> { &rulerViewport, masterHeader.get(), &masterLaneViewport,
                                                                             &slaveHeaderViewport, &slaveLaneViewport })
        heard->removeMouseListener (this);
}

// Brings headers and lanes in line with the arrangement's present tracks. The master header is
// replaced only when its track is a different one.
void ArrangerTrackViewComponent::rebuild()
{
    const auto arrangement = processor.getArrangement();
    const auto master = arrangement->getMasterTrack();

    // A loaded document brings its own master track; the old header would show a track that is gone.
    if (masterHeader->getTrack() != master)
    {
        masterHeader->removeMouseListener (this);
        removeChildComponent (masterHeader.get());
        masterHeader = std::make_unique<TrackHeader> (processor, master, selectedTrack, &hoveredTrack, clipSelection);
        addAndMakeVisible (*masterHeader);
        // Restores the stacking order the constructor set up, where the header lies below the
        // master lane viewport.
        masterHeader->toBehind (&masterLaneViewport);
        masterHeader->addMouseListener (this, true);
    }

    // The lasso selection holds raw pointers to clip views, so it is emptied before the lanes are
    // rebuilt and those views can be destroyed.
    setLassoSelectionQuietly ({});
    masterLanes.rebuild ({ master });
    slaveHeaders.rebuild (arrangement->getSlaveTracks());
    slaveLanes.rebuild (arrangement->getSlaveTracks());
    // Hands the current mode to the lanes, since the rebuild may have made new ones.
    setCursorMode (cursorMode);
    resized();
}

// Master lanes first, then slave lanes. The pointers belong to the lane lists and should not be
// kept across a rebuild().
std::vector<TrackContent*> ArrangerTrackViewComponent::allLanes() const
{
    auto lanes = masterLanes.getLanes();
    const auto slaves = slaveLanes.getLanes();
    lanes.insert (lanes.end(), slaves.begin(), slaves.end());
    return lanes;
}

void ArrangerTrackViewComponent::setCursorMode (Components::ClipComponent::CursorModes mode)
{
    cursorMode = mode;
    setMouseCursor (mode == Components::ClipComponent::cut ? Stylesheet::getCutCursor() : juce::MouseCursor::NormalCursor);

    for (auto* lane : allLanes())
        lane->setCursorMode (mode);
}

// Deleting is left to the owner through onDeleteTrack, which may be unset; clearing acts on the
// master track whatever is selected. Other results do nothing.
void ArrangerTrackViewComponent::handleMenu (int result)
{
    if (result == deleteTrack)
    {
        if (onDeleteTrack)
            onDeleteTrack();
    }
    else if (result == clearTrack)
    {
        TrackHeader::clearMasterTrack (processor);
    }
}

void ArrangerTrackViewComponent::openTrackMenu (const TrackPtr& track)
{
    // The page deletes its selected track: make it the one the menu is for.
    if (selectedTrack != nullptr)
        selectedTrack->setSelectedItem (track);

    // A track without the "isMaster" property gets the menu of an ordinary track.
    Components::showWidgetMenu (createTrackMenu (track->properties.getOrDefault ("isMaster", false)), *this,
                                [this] (int result) { handleMenu (result); });
}

// The longest of both lane lists, the loop end and 14 bars, so an empty arrangement still has
// width. With bars of 3840 ticks the floor is 53760 ticks. The loop end is the one timerCallback()
// last adopted, not the live one.
double ArrangerTrackViewComponent::getContentLength() const
{
    return juce::jmax (masterLanes.getContentLength(), slaveLanes.getContentLength(), layoutLoopEnd * quarterTicks, 14.0 * getBarLength());
}

double ArrangerTrackViewComponent::longestSlaveContent() const
{
    return slaveLanes.getContentLength();
}

void ArrangerTrackViewComponent::reposition (bool flag)
{
    masterLanes.reposition (flag);
    slaveLanes.reposition (flag);
}

// Keeps the scroll position as a share of the spare content. With 600 spare pixels and x at 300
// the share is 0.5, which lands near 500 once 1000 are spare. The share must be read before
// resized() changes the content width.
void ArrangerTrackViewComponent::onRepositioned()
{
    const auto position = slaveLaneViewport.getViewPosition();
    const auto spareWidth = slaveLanes.getWidth() - slaveLaneViewport.getViewWidth();
    const auto spareHeight = slaveLanes.getHeight() - slaveLaneViewport.getViewHeight();
    // Content that fits the view has nowhere to scroll.
    const auto x = spareWidth > 0 ? static_cast<double> (position.x) / spareWidth : 0.0;
    const auto y = spareHeight > 0 ? static_cast<double> (position.y) / spareHeight : 0.0;

    resized();
    slaveLaneViewport.setViewPositionProportionately (x, y);
    repaint();
}

void ArrangerTrackViewComponent::resized()
{
    const auto width = getWidth(), height = getHeight();
    // One width serves the ruler, the master lanes and the slave lanes, so the same x means the
    // same time in all three.
    contentWidth = static_cast<int> (getViewedContentXFloatWidth (static_cast<float> (width - headerWidth)));
    // The clamps keep the sizes from going negative in a small window. At a height of 400 the
    // ruler gets 17, the master row 68 and the slaves 315; at 50 they get 17, 33 and 0.
    const auto header = juce::jmin (width, headerWidth);
    const auto rulerRow = juce::jmin (height, rulerHeight);
    const auto master = juce::jmin (height - rulerRow, masterHeight);
    const auto rest = height - rulerRow - master;
    const auto slaveRows = static_cast<int> (slaveHeaders.getHeaders().size());

    rulerViewport.setBounds (header, 0, width - header, rulerRow);
    ruler.setBounds (0, 0, contentWidth, rulerHeight);

    masterRow = { 0, rulerRow, width, master };
    masterBackground.setBounds (0, rulerRow, width, 74);
    masterHeader->setBounds (0, rulerRow, header, master);
    // A full master row of 68 gives a viewport of 62 - 6 = 56, just enough for a lane of 55; a row
    // of 6 or less gives 0, never a negative height.
    masterLaneViewport.setBounds (header, rulerRow + 6, width - header, juce::jmax (master - 6, 6) - 6);
    masterLanes.setBounds (0, 0, contentWidth, rowHeight);

    slaveHeaderViewport.setBounds (0, rulerRow + master, header, rest);
    slaveHeaders.setBounds (0, 0, headerWidth, rowHeight * slaveRows);
    slaveLaneViewport.setBounds (header, rulerRow + master, width - header, rest);
    slaveLanes.setBounds (0, 0, contentWidth, rowHeight * slaveRows);
    slaveLaneViewport.updateScrollBar();

    lastDrawnPosition = -1.0;
}

// The hover tint of the master row is drawn in paintOverChildren(), so it needs a repaint here.
void ArrangerTrackViewComponent::onHoveredItemChanged (const TrackPtr&)
{
    repaint();
}

void ArrangerTrackViewComponent::findLassoItemsInArea (juce::Array<Components::ClipComponent*>& items, const juce::Rectangle<int>& area)
{
    // The lasso's anchor stays on the content while the lanes scroll under it.
    auto corrected = area;
    // If the drag began at view x 100 and the view is now at 160, the content has moved 60 pixels
    // left and the area's left edge is pushed out by 60. Scrolling back past the start extends the
    // right edge instead.
    const auto scrolled = slaveLaneViewport.getViewPositionX() - static_cast<int> (lassoStartViewX);

    if (scrolled > 0)
        corrected.setLeft (corrected.getX() - scrolled);
    else if (scrolled < 0)
        corrected.setRight (corrected.getRight() - scrolled);

    // Clip bounds are converted to this component's coordinates, so clips scrolled out of view can
    // still be caught by the widened area.
    for (auto* lane : allLanes())
        for (const auto& view : lane->getClipComponents())
            if (const auto bounds = getLocalArea (view.get(), view->getLocalBounds());
                ! bounds.isEmpty() && ! corrected.isEmpty() && bounds.intersects (corrected))
                items.addIfNotAlreadyThere (view.get());
}

// Makes the clip selection equal to the lassoed clips by removing and adding just the differences.
// Views without a clip are passed over.
void ArrangerTrackViewComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (clipSelection == nullptr)
        return;

    std::set<std::shared_ptr<Sequencer::Clip>> lassoed;

    for (auto* view : lassoSelection)
        if (auto clip = view->getSequencerClip())
            lassoed.insert (clip);

    // Iterates over a copy, because removeItem() changes the set being walked.
    for (const auto& clip : std::set (clipSelection->getItems()))
        if (lassoed.count (clip) == 0)
            clipSelection->removeItem (clip, false);

    for (const auto& clip : lassoed)
        if (! clipSelection->contains (clip))
            clipSelection->addItem (clip, false);
}

// Replaces the lasso's views without touching the clip selection. The pending change message is
// delivered while nobody listens here; left pending, it would reach changeListenerCallback()
// later, and an empty set would then deselect the clips.
void ArrangerTrackViewComponent::setLassoSelectionQuietly (const juce::Array<Components::ClipComponent*>& views)
{
    lassoSelection.removeChangeListener (this);
    lassoSelection = juce::SelectedItemSet<Components::ClipComponent*> (views);
    lassoSelection.dispatchPendingMessages();
    lassoSelection.addChangeListener (this);
}

// These components handle their own presses. The test uses originalComponent, the one really
// pressed, since eventComponent may be a parent being listened to.
bool ArrangerTrackViewComponent::isLeftToChild (const juce::MouseEvent& event) const
{
    const auto* original = event.originalComponent;
    return isWithin<Components::ClipComponent> (original, this) || isWithin<juce::ResizableEdgeComponent> (original, this)
           || isWithin<Components::ClipComponent::ChordCloseButton> (original, this) || isWithin<juce::ScrollBar> (original, this);
}

bool ArrangerTrackViewComponent::isInPassingViewport (const juce::Component* component) const
{
    return holds (rulerViewport, component) || holds (masterLaneViewport, component);
}

// Passes hovering over the ruler, the headers and the master lane on to the slave lane viewport.
// Events from inside that viewport are left out, so it does not get them twice.
void ArrangerTrackViewComponent::mouseEnter (const juce::MouseEvent& event)
{
    if (! holds (slaveLaneViewport, event.eventComponent))
        slaveLaneViewport.mouseEnter (event.getEventRelativeTo (&slaveLaneViewport));
}

void ArrangerTrackViewComponent::mouseExit (const juce::MouseEvent& event)
{
    if (! holds (slaveLaneViewport, event.eventComponent))
        slaveLaneViewport.mouseExit (event.getEventRelativeTo (&slaveLaneViewport));
}

void ArrangerTrackViewComponent::mouseDown (const juce::MouseEvent& event)
{
    // Every early return below leaves this state in place, which makes mouseDrag() ignore the rest
    // of the gesture.
    press = Press::child;

    if (isLeftToChild (event))
        return;

    // A header is looked for before a lane; a popup click on neither falls through and starts a
    // lasso.
    if (event.mods.isPopupMenu())
    {
        TrackPtr track;

        if (auto* header = findUp<TrackHeader> (event.originalComponent, this))
            track = header->getTrack();
        else if (auto* lane = findUp<TrackContent> (event.originalComponent, this))
            track = lane->getSequencerTrack();

        if (track != nullptr)
        {
            openTrackMenu (track);
            return;
        }
    }

    if (holds (ruler, event.originalComponent) && ruler.positionIsInLoopMarker (event.getEventRelativeTo (&ruler).getPosition()))
        return;

    // Start from what is selected now, which clicks on clips may have changed since the last lasso.
    juce::Array<Components::ClipComponent*> selectedViews;

    if (clipSelection != nullptr)
        for (auto* lane : allLanes())
            for (const auto& view : lane->getClipComponents())
                if (const auto clip = view->getSequencerClip(); clip != nullptr && clipSelection->contains (clip))
                    selectedViews.add (view.get());

    // The lasso reads this set when it begins, as the base for dragging with modifier keys, so it
    // must be filled before beginLasso().
    setLassoSelectionQuietly (selectedViews);
    press = Press::lasso;
    lasso.beginLasso (event.getEventRelativeTo (this), this);
    // findLassoItemsInArea() measures the scrolling since the press against this value.
    lassoStartViewX = static_cast<float> (slaveLaneViewport.getViewPositionX());
}

void ArrangerTrackViewComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (press != Press::lasso || ! event.mouseWasDraggedSinceMouseDown())
        return;

    lasso.dragLasso (event.getEventRelativeTo (this));
    // The selection follows the lasso at once, not at the next message.
    lassoSelection.dispatchPendingMessages();
    // Repeats the drag event about every 33 ms while the mouse is held still, so that scrolling at
    // the edge goes on.
    beginDragAutoRepeat (33);

    const auto inRuler = event.getEventRelativeTo (&rulerViewport).getPosition();
    // Scrolling the ruler takes the lanes along through its callback. That callback ignores y, so
    // a lasso scrolls sideways only.
    rulerViewport.autoScroll (inRuler.x, inRuler.y, 20, 10);
}

void ArrangerTrackViewComponent::mouseUp (const juce::MouseEvent& event)
{
    // A press that began on a clip started no lasso, so there is none to end.
    if (isWithin<Components::ClipComponent> (event.originalComponent, this))
        return;

    press = Press::none;
    lasso.endLasso();
    // Its views may go with the clips; the next lasso starts from the clip selection anyway.
    setLassoSelectionQuietly ({});

    if (clipSelection != nullptr)
        clipSelection->finishSelectionGesture();

    lassoStartViewX = 0.0f;
}

void ArrangerTrackViewComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Those viewports pass their wheel events here themselves; the listener's copy is the same event.
    if (event.eventComponent != this && isInPassingViewport (event.eventComponent))
        return;

    if (event.mods.isCommandDown() || event.mods.isAltDown())
    {
        // An infinite delta would keep the loops below from ending, and NaN would stay in
        // wheelRemainder for good.
        if (! std::isfinite (wheel.deltaY))
            return;

        // Each 0.01 of wheel movement becomes 0.001 of zoom, and the rest is carried over. A delta
        // of 0.035 from zero takes three steps, zooms by 0.003 and leaves about 0.005 for the next
        // event.
        wheelRemainder += wheel.deltaY;
        auto step = 0.0f;

        while (wheelRemainder > 0.01f)
        {
            wheelRemainder -= 0.01f;
            step += 0.001f;
        }

        while (wheelRemainder < -0.01f)
        {
            wheelRemainder += 0.01f;
            step -= 0.001f;
        }

        // With Alt held the movement is used up without zooming, even if Command is down too.
        if (! event.mods.isAltDown())
            zoomWithWheel (event, step);
    }
    else if (event.mods.isShiftDown() && ! holds (slaveLaneViewport, event.eventComponent))
    {
        // The qualified call runs JUCE's own wheel handling, in which Shift turns vertical
        // movement into horizontal scrolling, and bypasses any override in the viewport's class.
        slaveLaneViewport.Viewport::mouseWheelMove (event.getEventRelativeTo (&slaveLaneViewport), wheel);
    }
}

// Keeps the time under the pointer in place. With content 1000 wide, the view at 200 and the
// pointer at 300, the fraction is 0.5; at a width of 1200 the view moves to 600 - 300 = 300. Both
// pointer values must be taken before the zoom changes the width.
void ArrangerTrackViewComponent::zoomWithWheel (const juce::MouseEvent& event, float step)
{
    const auto listWidth = static_cast<float> (slaveLanes.getWidth());
    const auto fraction = listWidth > 0.0f ? event.getEventRelativeTo (&slaveLanes).position.x / listWidth : 0.0f;
    const auto pointerX = event.getEventRelativeTo (&slaveLaneViewport).position.x;

    setZoomRatio (juce::jlimit (minimumZoom, maximumZoom, getZoomRatio() + step));

    const auto viewX = static_cast<int> (static_cast<float> (slaveLanes.getWidth()) * fraction - pointerX);
    slaveLaneViewport.setViewPosition (viewX, slaveLaneViewport.getViewPositionY());
    repaint();
}

// The proportion is the share of the content that stays visible. It is limited to between one bar
// and everything: a 3840-tick bar in 53760 ticks gives a minimum of 1/14.
void ArrangerTrackViewComponent::zoomToProportion (float proportion, bool startDragged)
{
    const auto viewed = getViewedContentLength();

    if (viewed <= 0.0)
        return;

    const auto oneBar = juce::jmin (1.0f, static_cast<float> (getBarLength() / viewed));
    proportion = juce::jlimit (oneBar, 1.0f, proportion);

    // Position and sizes are saved before the zoom, since both formulas below need the old layout.
    const auto position = slaveLaneViewport.getViewPosition();
    const auto oldWidth = static_cast<float> (slaveLanes.getWidth());
    const auto oldHeight = static_cast<float> (slaveLanes.getHeight());
    const auto visibleWidth = static_cast<float> (slaveLaneViewport.getViewWidth());

    zoomToRequestedWidth (visibleWidth / proportion);
    reposition (false);

    const auto newWidth = static_cast<float> (slaveLanes.getWidth());

    if (oldWidth <= 0.0f || newWidth <= 0.0f)
        return;

    // Dragging the start holds the right edge still: with a 400-wide view at 200 in 1000 pixels it
    // lies at 0.6, so at a width of 2000 the view goes to 2000 * (0.6 - 0.2) = 800. Otherwise the
    // left edge holds, at 0.2 * 2000 = 400.
    const auto x = startDragged ? newWidth * ((static_cast<float> (position.x) + visibleWidth) / oldWidth - visibleWidth / newWidth)
                                : static_cast<float> (position.x) / oldWidth * newWidth;
    const auto y = oldHeight > 0.0f ? static_cast<float> (position.y) / oldHeight * static_cast<float> (slaveLanes.getHeight()) : 0.0f;
    slaveLaneViewport.setViewPosition (static_cast<int> (roundXFloat (x)), static_cast<int> (y));
}

// Works from lastDrawnPosition, so the timer calls it before and after updating that field. The
// strip is 9 pixels wide with the position at its centre; the area supplies the height, and an
// empty one gives empty bounds.
juce::Rectangle<int> ArrangerTrackViewComponent::getPlayheadBounds (juce::Rectangle<int> area) const
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return {};

    const auto x = seqTimeToXFloat (lastDrawnPosition * quarterTicks);
    const auto left = juce::roundToInt (x - 0.5f - static_cast<float> (rulerViewport.getViewPositionX()) + static_cast<float> (rulerViewport.getX()));
    return { left - 4, 0, 9, area.getHeight() };
}

// The strip starts at y 0, inside the ruler's row, so in effect this tests whether its centre lies
// right of the headers and within the view.
bool ArrangerTrackViewComponent::isVisibleOnRuler (juce::Rectangle<int> bounds) const
{
    return ! bounds.isEmpty() && rulerViewport.getBounds().contains (bounds.getCentreX(), bounds.getY());
}

void ArrangerTrackViewComponent::timerCallback()
{
    const auto& transport = processor.getTransport();
    const auto position = transport.getPpqForCurrentTime();
    const auto running = transport.isRunning();
    const auto loopEnd = static_cast<double> (transport.getLoopPointsPPQ().end);

    // Widens the content for a loop that ends beyond the slave clips. It waits while a mouse
    // button is down, so the layout does not change under a drag.
    if (loopEnd * quarterTicks > longestSlaveContent() && ! juce::approximatelyEqual (loopEnd, layoutLoopEnd)
        && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        layoutLoopEnd = loopEnd;
        resized();
    }

    // Nothing has moved since the last tick, but the running state is still noted so that the next
    // start is recognised.
    if (juce::approximatelyEqual (position, lastDrawnPosition))
    {
        wasRunning = running;
        return;
    }

    const juce::Rectangle<int> area (0, 0, contentWidth, getHeight());
    const auto oldBounds = getPlayheadBounds (area);
    lastDrawnPosition = position;
    const auto newBounds = getPlayheadBounds (area);
    const auto wasVisible = isVisibleOnRuler (oldBounds);
    const auto visible = isVisibleOnRuler (newBounds);

    playhead.setBounds (newBounds);

    // Brings the playhead to the left edge in two cases: it has just run out of view while the
    // horizontal scrollbar is not held, or playback has just started with it out of view. The
    // ruler's callback resets lastDrawnPosition, so the next tick places it at the new offset.
    if (running
        && ((wasVisible && ! visible && ! slaveLaneViewport.isMouseDownOnHorizontalScrollBar()) || (! wasRunning && ! wasVisible)))
        rulerViewport.setViewPosition (seqTimeToX (position * quarterTicks), 0);

    // Hidden outside the ruler's span; otherwise it would be drawn across the headers.
    playhead.setVisible (visible);
    wasRunning = running;
    repaint();
}

void ArrangerTrackViewComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);
}

// Draws the hover and selection marks of the master track over its header and lane, which would
// cover them in paint().
void ArrangerTrackViewComponent::paintOverChildren (juce::Graphics& g)
{
    const auto row = masterRow.toFloat();
    juce::Path top, bottom;
    top.addRoundedRectangle (row.getX(), row.getY(), row.getWidth(), row.getHeight(), 12.0f, 12.0f, true, true, false, false);
    bottom.addRoundedRectangle (row.getX(), row.getY(), row.getWidth(), row.getHeight(), 2.0f, 2.0f, false, false, true, true);

    juce::Graphics::ScopedSaveState saved (g);
    // The two clips intersect, leaving a row with corners of radius 12 at the top and 2 at the
    // bottom for everything drawn below.
    g.reduceClipRegion (top);
    g.reduceClipRegion (bottom);

    const auto master = processor.getArrangement()->getMasterTrack();

    if (master != nullptr && hoveredTrack.getItem() == master)
    {
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (row.translated (0.0f, 1.0f));
    }

    if (master != nullptr && selectedTrack != nullptr && selectedTrack->getItem() == master)
    {
        g.setColour (Stylesheet::Colours::SecHighlightDimmed);
        g.strokePath (top, juce::PathStrokeType (1.0f));
        g.strokePath (bottom, juce::PathStrokeType (1.0f));
        g.setColour (Stylesheet::Colours::SecHighlight);
        g.fillRect (row.withWidth (6.0f));
    }
}
} // namespace Tonvia::UI::Layout
