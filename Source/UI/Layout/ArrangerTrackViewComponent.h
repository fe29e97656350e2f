#pragma once

#include "UI/Base/PlayheadComponent.h"
#include "UI/Layout/TrackContentList.h"
#include "UI/Layout/TrackHeaderList.h"
#include "UI/Layout/TrackViewTimeline.h"
#include "UI/Layout/TrackViewViewport.h"
#include "UI/Utility/ITimeline.h"

#include <functional>

namespace Tonvia::UI::Layout
{
/** The Arrange page's multi-track timeline: the bar ruler, the fixed master row and the
    scrolling rows of the other tracks (header and lane each), a playhead, the lasso that selects
    clips across lanes, the track menu and zooming. It maps time to pixels for all rows and keeps
    their four viewports in step. Message thread only. */
class ArrangerTrackViewComponent : public juce::Component,
                                   public Utility::ITimeline,
                                   public Utility::HoveredItem<std::shared_ptr<Sequencer::Track>>::Observer,
                                   public juce::Timer,
                                   public juce::LassoSource<Components::ClipComponent*>,
                                   public juce::ChangeListener
{
public:
    using TrackPtr = std::shared_ptr<Sequencer::Track>;
    using TrackSelection = Utility::SelectedItem<TrackPtr>;
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The track menu's items. */
    enum MenuItem
    {
        deleteTrack = 1,
        clearTrack = 2
    };

    /** Called when the user picks "Delete Track" (the page deletes its selected track). */
    std::function<void()> onDeleteTrack;

    /** A view of the processor's main arrangement; the holders are the page's and outlive it (the
        clip selection may be null). */
    ArrangerTrackViewComponent (Plugin::PluginAudioProcessor& processor, TrackSelection* selectedTrack, ClipSelection* clipSelection);
    ~ArrangerTrackViewComponent() override;

    /** Builds the rows again from the arrangement's current tracks and lays out. */
    void rebuild();

    /** The clip tool of every lane: 1 cuts (with the scissors cursor), 0 is normal. */
    void setCursorMode (Components::ClipComponent::CursorModes mode);

    /** Runs a track menu's choice. */
    void handleMenu (int result);

    /** The playhead's bounds within an area of the content width and the component's height. */
    juce::Rectangle<int> getPlayheadBounds (juce::Rectangle<int> area) const;

    /** The wheel movement not yet turned into zoom. */
    float getWheelRemainder() const noexcept { return wheelRemainder; }

    /** The parts, for the page and for tests. */
    TrackViewTimeline& getRuler() noexcept { return ruler; }
    TrackHeader& getMasterHeader() noexcept { return *masterHeader; }
    TrackContentList& getMasterLanes() noexcept { return masterLanes; }
    TrackHeaderList& getSlaveHeaders() noexcept { return slaveHeaders; }
    TrackContentList& getSlaveLanes() noexcept { return slaveLanes; }
    TrackViewViewport& getRulerViewport() noexcept { return rulerViewport; }
    TrackViewViewport& getSlaveLaneViewport() noexcept { return slaveLaneViewport; }
    Components::PlayheadComponent& getPlayhead() noexcept { return playhead; }

    //==============================================================================
    double getContentLength() const override;
    void reposition (bool flag) override;
    /** Keeps the rows' scroll position proportional across a change of content size. */
    void onRepositioned() override;
    void onHoveredItemChanged (const TrackPtr& track) override;
    void findLassoItemsInArea (juce::Array<Components::ClipComponent*>& items, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Components::ClipComponent*>& getLassoSelection() override { return lassoSelection; }
    /** The clip selection follows the lasso's. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Places the playhead from the transport at 30 Hz. */
    void timerCallback() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    enum class Press
    {
        none,
        child,
        lasso
    };

    void setLassoSelectionQuietly (const juce::Array<Components::ClipComponent*>& views);
    bool isLeftToChild (const juce::MouseEvent& event) const;
    bool isInPassingViewport (const juce::Component* component) const;
    void openTrackMenu (const TrackPtr& track);
    void zoomWithWheel (const juce::MouseEvent& event, float step);
    void zoomToProportion (float proportion, bool startDragged);
    bool isVisibleOnRuler (juce::Rectangle<int> bounds) const;
    double longestSlaveContent() const;
    std::vector<TrackContent*> allLanes() const;

    Plugin::PluginAudioProcessor& processor;
    TrackSelection* selectedTrack;
    Utility::HoveredItem<TrackPtr> hoveredTrack;
    Sequencer::ScopedObserver<ArrangerTrackViewComponent, Utility::HoveredItem<TrackPtr>> hoverObservation;
    ClipSelection* clipSelection;
    TrackViewTimeline ruler;
    TrackViewViewport rulerViewport;
    double layoutLoopEnd = 0.0;
    juce::ImageComponent masterBackground;
    juce::Rectangle<int> masterRow;
    std::unique_ptr<TrackHeader> masterHeader;
    TrackContentList masterLanes;
    TrackViewViewport masterLaneViewport;
    TrackHeaderList slaveHeaders;
    TrackViewViewport slaveHeaderViewport;
    TrackContentList slaveLanes;
    TrackViewViewport slaveLaneViewport;
    Components::PlayheadComponent playhead;
    int contentWidth = 0;
    double lastDrawnPosition = -1.0;
    bool wasRunning = false;
    float wheelRemainder = 0.0f;
    Components::ClipComponent::CursorModes cursorMode = Components::ClipComponent::normal;
    juce::LassoComponent<Components::ClipComponent*> lasso;
    juce::SelectedItemSet<Components::ClipComponent*> lassoSelection;
    float lassoStartViewX = 0.0f;
    Press press = Press::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangerTrackViewComponent)
};
} // namespace Tonvia::UI::Layout
