#pragma once

#include "UI/Base/TrackComponent.h"
#include "UI/Utility/SyncedHoverable.h"
#include "UI/Utility/SyncedSelectable.h"

namespace Tonvia::UI::Layout
{
/** The clip lane of one track on the Arrange page: the base lane's clips and gestures, linked to
    the page's track selection and hover, with the Arrange look and a click that shows one of the
    track's clips. Message thread only. */
class TrackContent : public Base::TrackComponent,
                     public Utility::SyncedSelectable<std::shared_ptr<Sequencer::Track>>,
                     public Utility::SyncedHoverable<std::shared_ptr<Sequencer::Track>>,
                     public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                     public Utility::HoveredItem<std::shared_ptr<Sequencer::Clip>>::Observer
{
public:
    using TrackPtr = std::shared_ptr<Sequencer::Track>;
    using TrackSelection = Utility::SelectedItem<TrackPtr>;
    using TrackHover = Utility::HoveredItem<TrackPtr>;

    /** The holders belong to the page and its track view and must outlive the lane. */
    TrackContent (Plugin::PluginAudioProcessor& processor, const TrackPtr& track, Utility::ITimeline* timeline,
                  TrackSelection* selectedTrack, TrackHover* hoveredTrack, ClipSelection* selection, ClipHover* hoveredClip);
    ~TrackContent() override;

    /** The track's "isMaster"; false once it is gone. */
    bool isMaster() const;

    /** The base lane ends its gesture, then a click shows one of the track's clips. */
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** A clip of this track entering the selection selects the track. */
    void onSelectedItemsChanged (const ClipPtr& clip, bool added) override;
    /** Hovering a clip of this track hovers the track; repaints. */
    void onHoveredItemChanged (const ClipPtr& clip) override;
    using Utility::SyncedHoverable<TrackPtr>::onHoveredItemChanged;

private:
    std::weak_ptr<Sequencer::Track> track;
    ClipSelection* clipSelection;
    std::optional<Sequencer::ScopedObserver<TrackContent, ClipSelection>> selectionObservation;
    std::optional<Sequencer::ScopedObserver<TrackContent, ClipHover>> hoverObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackContent)
};
} // namespace Tonvia::UI::Layout
