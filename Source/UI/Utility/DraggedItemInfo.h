#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <set>
#include <vector>

namespace Tonvia::Sequencer
{
class Clip;
}

namespace Tonvia::UI::Utility
{
/** What a clip drag carries, as the drag's description: the grabbed clip first, then the
    other dragged clips, whether the drag carries a whole lane, and the x of the drag image
    relative to the mouse. Targets decode it afresh in every call. */
class DraggedItemInfo
{
public:
    /** The uids that name one dragged clip. */
    struct ClipInfo
    {
        std::uint32_t arrangementUid = 0;
        std::uint32_t trackUid = 0;
        std::uint32_t clipUid = 0;

        bool operator== (const ClipInfo&) const = default;
    };

    /** An empty description: no clips, not a whole track, no grab offset. */
    DraggedItemInfo() = default;

    /** The grabbed clip (may be empty: then no clip at all) followed by the other selected
        clips in the set's order; clips whose arrangement is gone are left out. */
    DraggedItemInfo (const std::shared_ptr<Sequencer::Clip>& grabbedClip,
                     const std::set<std::shared_ptr<Sequencer::Clip>>& selectedClips,
                     float grabOffsetX,
                     bool wholeTrack);

    /** [ [[arrangement, track, clip] ...], whole track, grab offset ]. */
    juce::var toVar() const;

    /** The description of toVar(); anything else (another drag source's description, a wrong
        count or type, a uid beyond 32 bits) is the empty description. */
    static DraggedItemInfo fromVar (const juce::var& description);

    float grabOffsetX = 0.0f;
    bool wholeTrack = false;
    std::vector<ClipInfo> clips;
};
} // namespace Tonvia::UI::Utility
