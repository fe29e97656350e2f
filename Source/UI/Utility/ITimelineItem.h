#pragma once

namespace Tonvia::UI::Utility
{
class ITimeline;

/** Anything laid out on a timeline: it keeps the timeline it was given. */
class ITimelineItem
{
public:
    /** The timeline may be null; the item then maps nothing. */
    explicit ITimelineItem (ITimeline* timelineToUse) noexcept : itemTimeline (timelineToUse) {}
    virtual ~ITimelineItem() = default;

    /** The length in ticks of the item's content; 0 by default. */
    virtual double getContentLength() const { return 0.0; }

    /** Lays the item out again from the timeline's mapping; nothing by default. */
    virtual void reposition (bool flag) { static_cast<void> (flag); }

    /** The timeline given at construction. */
    ITimeline* getTimeline() const noexcept { return itemTimeline; }

private:
    ITimeline* itemTimeline;
};
} // namespace Tonvia::UI::Utility
