/*
 * Shows one track's lane in a viewport and acts as the timeline that lane is laid out against.
 * Scroll bar gestures arrive through callbacks at zoomTo and resetZoom; zoomTo changes the
 * timeline's width, then reposition updates the lane and onRepositioned restores the scroll. The
 * lane gets its width in resized, so a scroll position to be kept in proportion must be read
 * before that runs.
 */
#include "UI/Base/TrackViewComponent.h"

namespace Tonvia::UI::Base
{
TrackViewComponent::TrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                        TrackComponent::ClipSelection* selection, float extraBars, bool chordTimeMode)
    : ITimeline (processorToUse, 80, extraBars, chordTimeMode),
      processor (processorToUse),
      hoverHolder (std::make_unique<TrackComponent::ClipHover>()),
      track (trackToShow),
      lane (std::make_unique<TrackComponent> (processorToUse, trackToShow, this, selection, hoverHolder.get())),
      viewport (std::make_unique<Components::ViewportWithScrollbar> (false, true, juce::String()))
{
    viewport->setViewedComponent (lane.get(), false);
    addAndMakeVisible (*viewport);
    // Listening to nested children as well brings drags on resizer edges inside the lane to
    // mouseDrag.
    lane->addMouseListener (this, true);

    if (trackToShow == nullptr)
        return;

    trackObservation = std::make_unique<Sequencer::ScopedObserver<TrackViewComponent, Sequencer::Track>> (*this, *trackToShow);
    viewport->setScrollbarOpacity (0.7f);
    viewport->setScrollbarAutohide (false);

    const juce::Component::SafePointer<TrackViewComponent> self (this);
    viewport->onScrollbarZoomed = [self] (float fraction, float anchor, bool) {
        if (self != nullptr)
            self->zoomTo (fraction, anchor > 0.5f);
    };
    viewport->onScrollbarDoubleClicked = [self] (bool) {
        if (self != nullptr)
            self->resetZoom();
    };
}

TrackViewComponent::~TrackViewComponent()
{
    // The viewport does not own the lane, so it goes first; the lane holds a pointer to the hover
    // holder, which therefore goes last.
    lane->removeMouseListener (this);
    trackObservation.reset();
    viewport.reset();
    lane.reset();
    hoverHolder.reset();
}

double TrackViewComponent::getContentLength() const
{
    return lane != nullptr ? lane->getContentLength() : 0.0;
}

void TrackViewComponent::reposition (bool flag)
{
    if (lane == nullptr)
        return;

    lane->reposition (flag);
    onRepositioned();
}

void TrackViewComponent::resized()
{
    if (viewport == nullptr)
        return;

    const auto position = viewport->getViewPosition();
    viewport->setBounds (getLocalBounds());
    lane->setBounds (0, 0, static_cast<int> (getViewedContentXFloatWidth (static_cast<float> (getWidth()))), getHeight());
    viewport->setViewPosition (position);
}

void TrackViewComponent::onRepositioned()
{
    if (viewport == nullptr)
        return;

    // The share is taken before resized changes the widths: position 250 with a 1500 lane in a 500
    // view gives 0.25, so a lane grown to 2500 lands at 500.
    const auto position = viewport->getViewPosition();
    const auto spareWidth = lane->getWidth() - viewport->getViewWidth();
    const auto spareHeight = lane->getHeight() - viewport->getViewHeight();
    // A lane not wider than the view has nowhere to scroll.
    const auto x = spareWidth > 0 ? static_cast<double> (position.x) / spareWidth : 0.0;
    const auto y = spareHeight > 0 ? static_cast<double> (position.y) / spareHeight : 0.0;

    resized();
    viewport->setViewPositionProportionately (x, y);
    viewport->updateScrollBar();
}

void TrackViewComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (event.mods.isAnyMouseButtonDown() && dynamic_cast<juce::ResizableEdgeComponent*> (event.originalComponent) != nullptr)
    {
        // The viewport fills this view from its origin, so the view's coordinates serve for
        // autoScroll. Scrolling starts within 20 pixels of a border.
        const auto mouse = event.getEventRelativeTo (this).getPosition();
        viewport->autoScroll (mouse.x, mouse.y, 20, 10);
    }
}

void TrackViewComponent::zoomTo (float fraction, bool startEndDragged)
{
    if (getViewedContentLength() <= 0.0)
        return;

    // Never less than one bar of content, nor more than all of it; an empty strip measures what it views.
    const auto content = getContentLength() > 0.0 ? getContentLength() : getViewedContentLength();
    const auto oneBar = static_cast<float> (getBarLength() / content);
    // The one-bar floor wins over the cap of 1. With a bar of 4 and content of 64, the fraction
    // stays at or above 0.0625.
    fraction = oneBar > fraction ? oneBar : juce::jmin (fraction, 1.0f);

    const auto position = viewport->getViewPosition();
    const auto oldWidth = static_cast<float> (lane->getWidth());
    const auto oldHeight = static_cast<float> (lane->getHeight());
    const auto visibleWidth = static_cast<float> (viewport->getViewWidth());

    zoomToRequestedWidth (visibleWidth / fraction);
    reposition (false);

    const auto newWidth = static_cast<float> (lane->getWidth());
    // One edge of the view stays on the same content. If a lane of 2000 becomes 4000 with a 500
    // view at 500, dragging the start end keeps the right edge at half the lane (x = 1500);
    // otherwise the left edge stays at a quarter (x = 1000).
    const auto x = startEndDragged ? newWidth * (static_cast<float> (position.x) + visibleWidth) / oldWidth - visibleWidth
                                   : newWidth * static_cast<float> (position.x) / oldWidth;
    const auto y = oldHeight > 0.0f ? static_cast<float> (position.y) / oldHeight * static_cast<float> (lane->getHeight()) : 0.0f;
    viewport->setViewPosition (static_cast<int> (roundXFloat (x)), static_cast<int> (y));
}

void TrackViewComponent::resetZoom()
{
    setZoomRatio (1.0f);
    resized();
    viewport->updateScrollBar();
    repaint();
}
} // namespace Tonvia::UI::Base
