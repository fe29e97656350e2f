#pragma once

#include "UI/Layout/TrackContent.h"
#include "UI/Utility/ITimelineItem.h"

#include <vector>

namespace Tonvia::UI::Layout
{
/** A stack of the Arrange page's clip lanes on the track view's timeline, with one hovered-clip
    holder for all of them. Rebuilding keeps the lanes of tracks still there. */
class TrackContentList : public juce::Component,
                         public Utility::ITimelineItem
{
public:
    using TrackPtr = std::shared_ptr<Sequencer::Track>;

    /** The holders belong to the page and its track view and must outlive the list. */
    TrackContentList (Plugin::PluginAudioProcessor& processor, Utility::ITimeline* timeline, Utility::SelectedItem<TrackPtr>* selectedTrack,
                      Utility::HoveredItem<TrackPtr>* hoveredTrack, TrackContent::ClipSelection* clipSelection);
    ~TrackContentList() override;

    /** Adds lanes for new tracks, deletes those of tracks no longer listed and lays the lanes out
        in the tracks' order (a track put back by undo takes its old row again). */
    void rebuild (const std::vector<TrackPtr>& tracks);

    /** The lanes in display order. */
    std::vector<TrackContent*> getLanes() const;

    /** The largest content length of the lanes, 0 without lanes. */
    double getContentLength() const override;

    /** Repositions every lane, then tells the timeline. */
    void reposition (bool flag) override;

    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::vector<std::pair<unsigned int, std::unique_ptr<TrackContent>>> lanes;
    Utility::SelectedItem<TrackPtr>* selectedTrack;
    Utility::HoveredItem<TrackPtr>* hoveredTrack;
    TrackContent::ClipSelection* clipSelection;
    TrackContent::ClipHover hoveredClip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackContentList)
};
} // namespace Tonvia::UI::Layout
