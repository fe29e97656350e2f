#pragma once

#include "UI/Layout/TrackHeader.h"

#include <vector>

namespace Tonvia::UI::Layout
{
/** The column of the Arrange page's track headers, one row per track in the given order. */
class TrackHeaderList : public juce::Component
{
public:
    using TrackPtr = std::shared_ptr<Sequencer::Track>;

    /** The holders belong to the page and its track view and must outlive the list. */
    TrackHeaderList (Plugin::PluginAudioProcessor& processor, Utility::SelectedItem<TrackPtr>* selectedTrack,
                     Utility::HoveredItem<TrackPtr>* hoveredTrack, TrackHeader::ClipSelection* clipSelection);

    /** Replaces every header by new ones for the tracks, in their order. */
    void rebuild (const std::vector<TrackPtr>& tracks);

    /** The headers in display order. */
    const std::vector<std::unique_ptr<TrackHeader>>& getHeaders() const noexcept { return headers; }

    /** Rows top-down: 68 pixels for a master track, 55 for others, cut at the list's height. */
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::vector<std::unique_ptr<TrackHeader>> headers;
    Utility::SelectedItem<TrackPtr>* selectedTrack;
    Utility::HoveredItem<TrackPtr>* hoveredTrack;
    TrackHeader::ClipSelection* clipSelection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackHeaderList)
};

/** Lays rows out top-down at full width: 68 pixels for a master track, 55 for others, each cut
    at the height that remains. */
void layOutTrackRows (juce::Rectangle<int> area, const std::vector<std::pair<juce::Component*, bool>>& rowsAndMasterFlags);
} // namespace Tonvia::UI::Layout
