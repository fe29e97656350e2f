/*
 * Turns notices of three parameters into a full refresh: the Create arrangements are updated
 * first, then the sub-pages get their offset, visibility and bounds, and last the clip selection
 * is narrowed. The views exist only between load and unload, so refresh and layout test the
 * pointers before use. unload stops the listening and drops a posted refresh before it deletes the
 * views; load calls it first and listens again at its end. Beside this runs the lasso, which the
 * mouse handlers start, stretch and end, and which gets its clip views from findLassoItemsInArea.
 */
#include "UI/Layout/CreateComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "State/CreateArrangementManager.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Components/LeftMenuComponent.h"
#include "UI/Layout/CircleFifthsComponent.h"
#include "UI/Layout/ColoursComponent.h"
#include "UI/Layout/CurrentScaleComponent.h"
#include "UI/Layout/ExploreComponent.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Layout/ModulationComponent.h"
#include "UI/Layout/SketchComponent.h"

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String keyFretMode { "key_fret_mode" };

/** Makes the clip the selection's only item, telling its observers. Taken by value: the clip may
    be the selection's own item, which clearing it lets go of. */
void selectOnly (CreateComponent::ClipSelection& selection, std::shared_ptr<Sequencer::Clip> clip)
{
    selection.clearSelection();
    selection.addItem (clip, true);
}

/** The first clip of the arrangement's master track in time order; null when there is none. */
std::shared_ptr<Sequencer::Clip> getFirstMasterClip (const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    // A null arrangement is allowed, so callers can pass the result of a failed lock straight in.
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (master == nullptr)
        return nullptr;

    const auto uids = master->getClips();
    return uids.empty() ? nullptr : arrangement->getClip (uids.front());
}
} // namespace

// Needs no views: the refresh at the end updates the arrangements and may already narrow the
// selection, while the sub-page steps find null pointers and do nothing.
CreateComponent::CreateComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : PageLassoSource (*this, selection), processor (processorToUse), clipSelection (selection)
{
    listen (true);

    if (clipSelection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<CreateComponent, ClipSelection>> (*this, *clipSelection);

    // With true, presses on nested children arrive here too; without it the lasso could not begin
    // over a sub-page, which covers most of the page.
    addMouseListener (this, true);
    handleAsyncUpdate();
}

CreateComponent::~CreateComponent()
{
    removeMouseListener (this);
    unload();
}

// The flag makes repeated calls harmless, so the constructor, load and unload can each ask for the
// state they need without registering the page twice for one parameter.
void CreateComponent::listen (bool shouldListen)
{
    if (listening == shouldListen)
        return;

    auto& parameters = processor.getParameterManager();

    for (const auto& id : { keyFretMode, Plugin::ParameterIDs::createMode, Plugin::ParameterIDs::mainTabs })
    {
        if (shouldListen)
            parameters.addParameterListener (id, this);
        else
            parameters.removeParameterListener (id, this);
    }

    listening = shouldListen;
}

// May be called on a loaded page: the old views go first, and the closing refresh gives the new
// ones their offset, visibility and bounds.
void CreateComponent::load()
{
    unload();

    circleFifths = std::make_unique<CircleFifthsComponent> (processor, clipSelection);
    modulation = std::make_unique<ModulationComponent> (processor, clipSelection);
    explore = std::make_unique<ExploreComponent> (processor, clipSelection);
    colours = std::make_unique<ColoursComponent> (processor, clipSelection);
    sketch = std::make_unique<SketchComponent> (processor, clipSelection);
    leftMenu = std::make_unique<Components::LeftMenuComponent> (processor.getParameterManager(), Plugin::ParameterIDs::createMode);
    header = std::make_unique<CurrentScaleComponent> (processor);

    const auto scaleChords = processor.getScaleChordSetArrangement();
    scaleChordRow = std::make_unique<Base::TrackViewComponent> (processor, scaleChords != nullptr ? scaleChords->getMasterTrack() : nullptr,
                                                                clipSelection, 0.0f, true);

    // Added hidden; the refresh below shows the one that matches the mode.
    for (auto* page : std::initializer_list<juce::Component*> { circleFifths.get(), modulation.get(), explore.get(), colours.get(), sketch.get() })
        addChildComponent (*page);

    addAndMakeVisible (*leftMenu);
    addAndMakeVisible (*header);
    scaleChordRow->setScrollbarShowing (false);
    addAndMakeVisible (*scaleChordRow);
    // The lasso must stay above the views just added, or they would cover its outline.
    lasso.bringToFront();

    listen (true);
    handleAsyncUpdate();
}

void CreateComponent::unload()
{
    // Stop hearing first: a notice posted before must not reach views that are gone.
    listen (false);
    // Parameters changed on another thread may have posted a refresh already, which removing the
    // listener does not take back.
    cancelPendingUpdate();

    for (auto* child : std::initializer_list<juce::Component*> { circleFifths.get(), modulation.get(), explore.get(), colours.get(),
                                                                 sketch.get(), leftMenu.get(), header.get(), scaleChordRow.get() })
        if (child != nullptr)
            removeChildComponent (child);

    // Destroyed in the reverse order of their creation in load.
    scaleChordRow.reset();
    header.reset();
    leftMenu.reset();
    sketch.reset();
    colours.reset();
    explore.reset();
    modulation.reset();
    circleFifths.reset();
}

juce::Component* CreateComponent::getSubPage (int mode) const noexcept
{
    switch (mode)
    {
        case circleOfFifthsMode: return circleFifths.get();
        case modulationMode: return modulation.get();
        case exploreMode: return explore.get();
        case coloursMode: return colours.get();
        case sketchMode: return sketch.get();
        default: return nullptr;
    }
}

int CreateComponent::getMode() const
{
    return static_cast<int> (processor.getParameterManager().getValue (Plugin::ParameterIDs::createMode));
}

// The arguments are ignored because the refresh reads the current values itself. Several notices
// posted before the message thread gets to them therefore end in one refresh with the latest
// state.
void CreateComponent::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void CreateComponent::handleAsyncUpdate()
{
    // Comes first so that the views and the selection steps below work on the regenerated chords.
    if (const auto manager = processor.getCreateArrangementManager())
        manager->update();

    auto& parameters = processor.getParameterManager();
    offset = parameters.getValue (keyFretMode) > 0.0f ? 0 : collapsedPanelOffset;

    if (circleFifths != nullptr)
        circleFifths->setOffset (offset);
    if (modulation != nullptr)
        modulation->setOffset (offset);
    if (explore != nullptr)
        explore->setOffset (offset);
    if (colours != nullptr)
        colours->setOffset (offset);
    if (sketch != nullptr)
        sketch->setOffset (offset);

    const auto mode = getMode();

    // A mode outside 0 to 4 matches no page and hides all five. With mode 2, for example, only the
    // Explore page stays visible.
    for (int page = circleOfFifthsMode; page <= sketchMode; ++page)
        if (auto* view = getSubPage (page))
            view->setVisible (page == mode);

    resized();

    // The selection is shared by the whole editor, so it is left alone unless the main tab value
    // is 1.
    if (clipSelection == nullptr || static_cast<int> (parameters.getValue (Plugin::ParameterIDs::mainTabs)) != 1)
        return;

    if (mode == circleOfFifthsMode)
        selectForCircleOfFifths();
    else if (mode == exploreMode)
        selectForExplore();
}

// Keeps the first item of the current selection and drops the others, so three selected clips
// become one. With nothing selected it takes the first master clip of the main arrangement; if
// that track has no clip, the selection stays as it is.
void CreateComponent::selectForCircleOfFifths()
{
    // The Circle of Fifths view edits exactly one chord.
    const auto first = getFirstMasterClip (processor.getArrangement());

    if (first == nullptr)
        return;

    const auto& items = clipSelection->getItems();
    selectOnly (*clipSelection, items.empty() ? first : *items.begin());
}

// Replaces whatever was selected with the first clip of the Explore arrangement. If that
// arrangement is gone or empty, the selection is not touched.
void CreateComponent::selectForExplore()
{
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getExploreArrangement().lock() : nullptr;

    if (const auto first = getFirstMasterClip (arrangement))
        selectOnly (*clipSelection, first);
}

void CreateComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>&, bool)
{
    repaint();
}

void CreateComponent::resized()
{
    const auto bounds = getLocalBounds();

    if (header != nullptr)
        header->setBounds (0, 0, bounds.getWidth(), 81);
    if (scaleChordRow != nullptr)
        scaleChordRow->setBounds (442, 8, 647, 60);
    if (leftMenu != nullptr)
        leftMenu->setBounds (0, 76, 103, bounds.getHeight());

    // Hidden pages are laid out too, so switching the mode shows them at the right size. A page
    // area of 1000 × 700 gives each sub-page 904 × 624, starting 5 px above the header's lower
    // edge and 7 px inside the menu's right edge.
    for (int page = circleOfFifthsMode; page <= sketchMode; ++page)
        if (auto* view = getSubPage (page))
            view->setBounds (96, 76, bounds.getWidth() - 96, bounds.getY() + bounds.getHeight() - 76);

    // Its views take a new offset only when laid out, which unchanged bounds would not do.
    if (modulation != nullptr)
        modulation->resized();
}
//==============================================================================
void CreateComponent::mouseDown (const juce::MouseEvent& event)
{
    // Clip views and controls keep their own press and drag behaviour.
    if (! PageLasso::pressesClipViewOrControl (event.originalComponent, *this))
        lasso.begin (event);
}

void CreateComponent::mouseDrag (const juce::MouseEvent& event)
{
    // While a lasso is active, drag events repeat every 33 ms even if the mouse rests, so the
    // selection keeps up with content that moves under it.
    if (lasso.drag (event))
        beginDragAutoRepeat (33);
}

void CreateComponent::mouseUp (const juce::MouseEvent&)
{
    lasso.end();
}

// Works in screen coordinates, since the lanes sit at different depths and inside viewports. The
// scale-chord row is searched only when no sub-page lane is hit, so one lasso never mixes clips of
// both.
void CreateComponent::findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area)
{
    const auto screenArea = lasso.toScreenArea (area);

    if (const auto* lane = findLassoLane (screenArea))
        PageLasso::addViewsOverlapping (results, *lane, screenArea, false);
    else if (scaleChordRow != nullptr)
        PageLasso::addViewsOverlapping (results, scaleChordRow->getTrackComponent(), screenArea, false);
}

// Walks from visible page to row to viewport to lane and returns the first lane that fits. A lasso
// across two rows thus selects from the one that comes first in child order.
const Base::TrackComponent* CreateComponent::findLassoLane (juce::Rectangle<int> screenArea) const
{
    const auto manager = processor.getCreateArrangementManager();
    const auto lastPlayed = manager != nullptr ? manager->getMediantArrangement (State::CreateArrangementManager::LastPlayedChords).lock() : nullptr;

    for (auto* child : getChildren())
    {
        if (! child->isVisible())
            continue;

        // The Modulation page holds its views behind a tab bar: the visible view is searched.
        auto* container = child;

        // The tab bar is skipped because it is visible as well; without a visible view the page
        // itself is searched.
        if (child == modulation.get())
            for (auto* view : child->getChildren())
                if (view->isVisible() && dynamic_cast<Components::TopMenuComponent*> (view) == nullptr)
                {
                    container = view;
                    break;
                }

        const auto isMediants = dynamic_cast<MediantsComponent*> (container) != nullptr;

        for (auto* rowChild : container->getChildren())
        {
            const auto* row = dynamic_cast<Base::TrackViewComponent*> (rowChild);

            if (row == nullptr || ! row->getScreenBounds().intersects (screenArea))
                continue;

            for (auto* viewport : row->getChildren())
            {
                const auto* shown = dynamic_cast<Components::ViewportWithScrollbar*> (viewport);
                const auto* lane = shown != nullptr ? dynamic_cast<const Base::TrackComponent*> (shown->getViewedComponent()) : nullptr;

                // An empty lane cannot be chosen, and the test also guards the front() call below.
                if (lane == nullptr || lane->getNumClips() == 0)
                    continue;

                // The first clip stands for its lane: its arrangement tells whether this is the
                // row of last played chords, the only one accepted in the Mediants view.
                const auto first = lane->getClipComponents().front()->getSequencerClip();
                const auto inLastPlayed = first != nullptr && lastPlayed != nullptr && first->getLiveArrangement() == lastPlayed.get();

                if (! isMediants || inLastPlayed)
                    return lane;
            }
        }
    }

    return nullptr;
}
} // namespace Tonvia::UI::Layout
