#pragma once

#include "UI/Base/ExploreTrackComponent.h"
#include "UI/Utility/ITimeline.h"

namespace Tonvia::UI::Components
{
/** The Explore circle: a chord-time timeline of its own over the Explore lane, without a viewport. */
class ExploreTrackViewComponent : public juce::Component,
                                  public Utility::ITimeline
{
public:
    ExploreTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                               Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection);
    ~ExploreTrackViewComponent() override;

    void resized() override;
    double getContentLength() const override { return lane.getContentLength(); }
    void reposition (bool) override {}
    void onRepositioned() override { resized(); }

    /** The lane the circle shows. */
    ExploreTrackComponent& getTrackComponent() noexcept { return lane; }

private:
    Utility::HoveredItem<std::shared_ptr<Sequencer::Clip>> hoverHolder;
    ExploreTrackComponent lane;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExploreTrackViewComponent)
};
} // namespace Tonvia::UI::Components
