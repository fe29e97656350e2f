/*
 * Builds the picture of a clip selection for dragging: the constructor makes one view per clip,
 * finds the clip's row among its arrangement's tracks, and places the view by time across and by
 * row down. The corner of each view's cell goes into a map that getMouseOffsetForComponent reads,
 * and getImage paints the finished component into a bitmap. The layout runs once, in the
 * constructor, so a clip that moves later does not move its view.
 */
#include "UI/Base/ClipSelectionComponent.h"

#include "Sequencer/Arrangement.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Utility/ITimeline.h"

#include <algorithm>

namespace Tonvia::UI::Utility
{
namespace
{
// Goes through the clip's live arrangement by uid, so a clip without one has no owner and the
// constructor leaves it out.
std::shared_ptr<Sequencer::Track> ownTrack (const Sequencer::Clip& clip)
{
    auto* arrangement = clip.getLiveArrangement();
    return arrangement != nullptr ? arrangement->getTrack (arrangement->getClipTrack (clip.getUid())) : nullptr;
}
} // namespace

ClipSelectionComponent::ClipSelectionComponent (Plugin::PluginAudioProcessor& processorToUse, ITimeline& timelineToUse,
                                                std::shared_ptr<Sequencer::Track> track, const std::set<ClipPtr>& selectedClips,
                                                int rowHeight, bool keepTimePositions)
    : processor (processorToUse), timeline (timelineToUse), grabbedTrack (std::move (track)), clips (selectedClips)
{
    struct Record
    {
        double start, length;
        Components::ClipComponent* view;
        ClipPtr clip;
    };

    std::vector<Record> records;

    for (const auto& clip : clips)
    {
        const auto owner = clip != nullptr ? ownTrack (*clip) : nullptr;

        if (owner == nullptr)
            continue;

        auto view = makeClipComponent (clip);
        addAndMakeVisible (view.get());
        records.push_back ({ owner->getClipStart (clip->getUid()), owner->getClipLength (clip->getUid()), view.get(), clip });
        views.push_back (std::move (view));
    }

    if (records.empty())
        return;

    // The set is ordered by pointer, so the sort is what makes packed clips follow time and puts
    // the earliest clip, the origin for kept positions, at the front.
    std::stable_sort (records.begin(), records.end(), [] (const Record& a, const Record& b) { return a.start < b.start; });

    // The first clip's arrangement supplies the rows for all clips; a clip found on none of its
    // tracks gets row 0.
    const auto& tracks = records.front().clip->getLiveArrangement()->getTracks();
    const auto rowOf = [&tracks] (const ClipPtr& clip) {
        int row = 0;
        for (const auto& candidate : tracks)
        {
            if (candidate->hasClip (clip->getUid()))
                return row;
            ++row;
        }
        return 0;
    };

    // Rows count from the topmost one used: with clips on rows 2 and 4 and a row height of 40, y
    // is 0 and 80 and the total height is (4 + 1 - 2) * 40 = 120.
    auto lowest = std::numeric_limits<int>::max(), highest = 0;
    for (const auto& record : records)
    {
        lowest = std::min (lowest, rowOf (record.clip));
        highest = std::max (highest, rowOf (record.clip));
    }

    const auto firstStart = records.front().start;
    auto packed = 0.0, latestEnd = 0.0;
    const auto height = static_cast<float> (rowHeight);

    for (const auto& record : records)
    {
        // For clips at 4 (length 2) and 10 (length 4), kept positions are 0 and 6 with a span of
        // 14 - 4 = 10; packed ones are 0 and 2 with a span of 6.
        const auto x = keepTimePositions ? timeline.seqTimeToXFloat (record.start - firstStart) : timeline.seqTimeToXFloat (packed);
        const auto y = static_cast<float> (rowOf (record.clip) - lowest) * height;
        const auto width = timeline.seqTimeToXFloat (record.length);
        offsets[record.clip.get()] = { x, y };
        record.view->setFloatBounds ({ x + 1.0f, y + 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f) });
        packed += record.length;
        latestEnd = std::max (latestEnd, std::max (record.start + record.length, 0.0));
    }

    const auto span = keepTimePositions ? latestEnd - firstStart : packed;
    setBounds (0, 0, timeline.seqTimeToX (span), (highest + 1 - lowest) * rowHeight);
}

ClipSelectionComponent::~ClipSelectionComponent() = default;

std::unique_ptr<Components::ClipComponent> ClipSelectionComponent::makeClipComponent (const ClipPtr& clip)
{
    const auto owner = ownTrack (*clip);
    const auto& sequence = clip->getNoteSequence();
    const auto onMaster = owner != nullptr && owner->properties.getOrDefault ("isMaster", false);

    if (onMaster && sequence != nullptr && sequence->properties.getOrDefault ("isChord", false))
        return std::make_unique<Components::ChordComponent> (processor, clip, nullptr, nullptr, true);

    return std::make_unique<Components::ClipComponent> (processor, clip, nullptr, nullptr, true);
}

juce::Point<float> ClipSelectionComponent::getMouseOffsetForComponent (Sequencer::Clip* clip) const
{
    const auto offset = offsets.find (clip);
    return offset != offsets.end() ? offset->second : juce::Point<float>();
}

juce::Image ClipSelectionComponent::getImage()
{
    // A selection without usable clips leaves the component at zero size, while a JUCE image needs
    // at least one pixel each way.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, getWidth()), juce::jmax (1, getHeight()), true);
    juce::Graphics g (image);
    paintEntireComponent (g, false);
    return image;
}
} // namespace Tonvia::UI::Utility
