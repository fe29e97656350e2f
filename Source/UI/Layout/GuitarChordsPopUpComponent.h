#pragma once

#include "Sequencer/Arrangement.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "State/Browse.h"
#include "UI/Components/GuitarChordComponent.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"

#include <map>
#include <memory>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** A row of guitar chord charts, one for every chord clip on the main arrangement's master track,
    in clip order; the position chosen on each chart is remembered per clip until the Browse scale
    changes. Clicks outside the window reach the editor. Pop-up type 9 of the pop-up manager,
    titled "Chord Charts". */
class GuitarChordsPopUpComponent : public Components::PopUpComponent,
                                   public Sequencer::Track::Observer,
                                   public Sequencer::Arrangement::Observer,
                                   public State::Browse::Listener
{
public:
    /** The frame with its 1114 × 281 window, observing the master track and the arrangement. */
    explicit GuitarChordsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~GuitarChordsPopUpComponent() override;

    /** Re-creates the charts; with `resetPositions` the remembered positions are forgotten. */
    void rebuild (bool resetPositions);

    /** Remembers the position shown for the clip. */
    void handleSetPositionIndex (int positionIndex, unsigned int clipUid);

    /** The charts, in display order. */
    const std::vector<std::unique_ptr<Components::GuitarChordComponent>>& getCharts() const noexcept { return charts; }
    /** The charts' holder and its viewport. */
    juce::Component& getHolder() noexcept { return holder; }
    Components::ViewportWithScrollbar& getViewport() noexcept { return viewport; }

    /** On showing: rebuilds and observes the current master track. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void onClipAttached (Sequencer::Track&, unsigned int) override { rebuild (false); }
    void onClipDetached (Sequencer::Track&, unsigned int) override { rebuild (false); }
    void onTrackCreated (Sequencer::Arrangement&, unsigned int) override { rebuild (false); }
    void onTrackDeleted (Sequencer::Arrangement&, unsigned int) override { rebuild (false); }
    void onArrangementLoaded (Sequencer::Arrangement&) override { rebuild (false); }
    void onClipCreated (Sequencer::Arrangement&, unsigned int) override { rebuild (false); }
    void onClipDeleted (Sequencer::Arrangement&, unsigned int) override { rebuild (false); }
    /** A new scale resets every chart to its first position. */
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;

private:
    void observe();
    Components::GuitarChordComponent::Positions positionsFor (const Sequencer::Chord& chord) const;

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Sequencer::Track>> masterTrackObserver;
    std::unique_ptr<Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Sequencer::Arrangement>> arrangementObserver;
    Components::ViewportWithScrollbar viewport { false, true, "ChordCharts" };
    juce::Component holder;
    std::vector<std::unique_ptr<Components::GuitarChordComponent>> charts;
    std::map<unsigned int, int> chosenPositions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarChordsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
