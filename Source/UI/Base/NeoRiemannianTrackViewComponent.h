#pragma once

#include "UI/Base/RiemannianTrackComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Utility/ITimeline.h"

#include <functional>

namespace Tonvia::UI::Components
{
/** A row of the Neo-Riemannian view: a chord-time timeline over the row's lane, which does not scroll. */
class NeoRiemannianTrackViewComponent : public juce::Component,
                                        public Utility::ITimeline
{
public:
    NeoRiemannianTrackViewComponent (Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Sequencer::Track>& track,
                                     Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection);
    ~NeoRiemannianTrackViewComponent() override;

    /** Set by the owner; called after each drop that reaches the lane's drop handling. */
    std::function<void()> onDrop;

    void resized() override;
    double getContentLength() const override { return lane.getContentLength(); }
    void reposition (bool flag) override { lane.reposition (flag); }
    void onRepositioned() override;

    /** The row's lane. */
    RiemannianTrackComponent& getTrackComponent() noexcept { return lane; }

private:
    Utility::HoveredItem<std::shared_ptr<Sequencer::Clip>> hoverHolder;
    RiemannianTrackComponent lane;
    ViewportWithScrollbar viewport { false, false, juce::String() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeoRiemannianTrackViewComponent)
};
} // namespace Tonvia::UI::Components
