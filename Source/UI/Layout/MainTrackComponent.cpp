/*
 * Lays out the Main Track strip and turns a lasso drag over its chords into the shared clip
 * selection. A press on the view, its lane or the background starts the lasso. While it is
 * dragged, JUCE's lasso component asks findLassoItemsInArea which chords it covers and stores them
 * in lassoSelection, whose change message leads changeListenerCallback to update the clip
 * selection. That selection is observed in turn, so a change to it repaints the strip.
 */
#include "UI/Layout/MainTrackComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace Images = Assets::Images;

// The drag button is built from the view's lane, so view has to stay declared before dragButton in
// the class: members are initialised in declaration order.
MainTrackComponent::MainTrackComponent (Plugin::PluginAudioProcessor& processorToUse, std::shared_ptr<Sequencer::Track> track,
                                        ClipSelection* selectionToUse)
    : HeaderComponent (processorToUse, Bind::MainTrack),
      processor (processorToUse),
      view (processorToUse, track, selectionToUse),
      instrumentSelector (processorToUse),
      selection (selectionToUse),
      dragButton (view.getTrackComponent())
{
    setBgImage (juce::ImageCache::getFromMemory (Images::browse_footer_png, Images::browse_footer_pngSize));
    setLetterImage (juce::ImageCache::getFromMemory (Images::c_icon_png, Images::c_icon_pngSize));
    setTitleLabel ("Main Track");

    addAndMakeVisible (instrumentSelector);
    instrumentSelector.setTooltip (Tooltips::MainTrackInstSelector);
    view.setEdgeGap (false);
    addAndMakeVisible (view);

    if (selection != nullptr)
        selectionObservation = std::make_unique<Sequencer::ScopedObserver<MainTrackComponent, ClipSelection>> (*this, *selection);

    const auto arrangement = processor.getArrangement();
    const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Returning here leaves the lasso without a parent component. The mouse handlers test for
    // exactly that, so they do nothing on a strip without a master track.
    if (master == nullptr)
        return;

    addAndMakeVisible (dragButton);
    dragButton.setTooltip (Tooltips::MainTrackDrag);
    getPlayToggle().setIds (arrangement->getUid(), master->getUid());
    getPlayToggle().setTooltip (Tooltips::MainTrackPlay);
    getLinkToggle().setTooltip (Tooltips::MainTrackBind);
    addChildComponent (lasso);
    // Listening to nested children too is what brings presses on the view and its lane to the
    // handlers below.
    addMouseListener (this, true);
    lassoSelection.addChangeListener (this);
}

MainTrackComponent::~MainTrackComponent()
{
    lassoSelection.removeAllChangeListeners();
    removeMouseListener (this);
}

void MainTrackComponent::onSelectedItemsChanged (const ClipPtr&, bool)
{
    repaint();
}

void MainTrackComponent::resized()
{
    HeaderComponent::resized();
    instrumentSelector.setBounds (184, 22, 180, 34);
    view.setBounds (442, 8, 700, 60);
    dragButton.setBounds (1165, 16, 44, 44);
    getSemiLabel().setVisible (false);
}

bool MainTrackComponent::startsLasso (const juce::MouseEvent& event)
{
    // originalComponent stays the component that was pressed, even when the event arrives through
    // the listener, so the answer is the same for the press, drag and release of one gesture.
    const auto* pressed = event.originalComponent;
    return pressed == &view || pressed == &getBackground() || pressed == &view.getTrackComponent();
}

void MainTrackComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! startsLasso (event) || lasso.getParentComponent() == nullptr)
        return;

    lassoStartViewPosition = view.getTrackViewPort().getViewPositionX();
    lasso.beginLasso (event.getEventRelativeTo (this), this);
}

void MainTrackComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (! startsLasso (event) || lasso.getParentComponent() == nullptr || ! event.mouseWasDraggedSinceMouseDown())
        return;

    lasso.dragLasso (event.getEventRelativeTo (this));
    // Repeats the drag event every 33 ms while the button is held, so the view keeps scrolling
    // when the pointer rests near an edge.
    beginDragAutoRepeat (33);
    auto& viewport = view.getTrackViewPort();
    const auto mouse = event.getEventRelativeTo (&viewport).getPosition();
    viewport.autoScroll (mouse.x, mouse.y, 20, 10);
}

void MainTrackComponent::mouseUp (const juce::MouseEvent& event)
{
    if (startsLasso (event) && lasso.getParentComponent() != nullptr)
        lasso.endLasso();
}

void MainTrackComponent::findLassoItemsInArea (juce::Array<Components::ClipComponent*>& results, const juce::Rectangle<int>& area)
{
    // The press point's chords moved with the view since the lasso began.
    const auto scrolled = lassoStartViewPosition - view.getTrackViewPort().getViewPositionX();
    // If the view went from 100 to 150, scrolled is -50 and a left edge at 300 moves to 250 while
    // the right edge stays put. Scrolling the other way extends the right edge instead.
    auto widened = area;
    if (scrolled < 0)
        widened.setLeft (area.getX() + scrolled);
    else if (scrolled > 0)
        widened.setRight (area.getRight() + scrolled);

    // Clip bounds are compared in screen coordinates, so the local area is scaled before the
    // strip's screen position is added.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    const auto onScreen = (widened.toFloat() * scale).getSmallestIntegerContainer() + getScreenPosition();

    for (const auto& clipView : view.getTrackComponent().getClipComponents())
        if (clipView->getScreenBounds().intersects (onScreen))
            results.addIfNotAlreadyThere (clipView.get());
}

void MainTrackComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (selection == nullptr)
        return;

    const auto isLassoed = [this] (const ClipPtr& clip) {
        for (auto* clipView : lassoSelection)
            if (clipView->getSequencerClip() == clip)
                return true;
        return false;
    };

    // Clips to drop are collected first, because removing them inside the loop would change the
    // list being walked.
    std::vector<ClipPtr> dropped;
    for (const auto& clip : selection->getItems())
        if (! isLassoed (clip))
            dropped.push_back (clip);

    for (const auto& clip : dropped)
        selection->removeItem (clip, true);

    for (auto* clipView : lassoSelection)
        if (const auto clip = clipView->getSequencerClip(); clip != nullptr && ! selection->contains (clip))
            selection->addItem (clip, true);
}
} // namespace Tonvia::UI::Layout
