/*
 * Translates dragged clips to and from a plain juce::var, so a drag carries uids rather than
 * pointers. The constructor collects them through describe() and toVar() nests them in arrays;
 * fromVar() takes them apart with readClip() and readUid(), accepting the whole description or
 * nothing. The grabbed clip stays first throughout, so a target can find it at the front.
 */
#include "UI/Utility/DraggedItemInfo.h"

#include "Sequencer/Arrangement.h"

#include <limits>
#include <optional>

namespace Tonvia::UI::Utility
{
namespace
{
std::optional<DraggedItemInfo::ClipInfo> describe (const Sequencer::Clip& clip)
{
    const auto* arrangement = clip.getLiveArrangement();

    if (arrangement == nullptr)
        return std::nullopt;

    return DraggedItemInfo::ClipInfo { arrangement->getUid(), arrangement->getClipTrack (clip.getUid()), clip.getUid() };
}

std::optional<std::uint32_t> readUid (const juce::var& value)
{
    // The type is checked first, because juce::var would otherwise convert a double or a string to
    // a number without complaint.
    if (! (value.isInt() || value.isInt64()))
        return std::nullopt;

    const auto number = static_cast<juce::int64> (value);

    // The range is tested before narrowing: 4294967296 would wrap to 0.
    if (number < 0 || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;

    return static_cast<std::uint32_t> (number);
}

std::optional<DraggedItemInfo::ClipInfo> readClip (const juce::var& entry)
{
    const auto* uids = entry.getArray();

    if (uids == nullptr || uids->size() != 3)
        return std::nullopt;

    const auto arrangement = readUid (uids->getReference (0));
    const auto track = readUid (uids->getReference (1));
    const auto clip = readUid (uids->getReference (2));

    if (! arrangement || ! track || ! clip)
        return std::nullopt;

    return DraggedItemInfo::ClipInfo { *arrangement, *track, *clip };
}
} // namespace

DraggedItemInfo::DraggedItemInfo (const std::shared_ptr<Sequencer::Clip>& grabbedClip,
                                  const std::set<std::shared_ptr<Sequencer::Clip>>& selectedClips,
                                  float grabOffset,
                                  bool isWholeTrack)
    : grabOffsetX (grabOffset), wholeTrack (isWholeTrack)
{
    if (grabbedClip == nullptr)
        return;

    const auto grabbed = describe (*grabbedClip);

    // Without an entry for the grabbed clip the list stays empty even if others are selected, so
    // the front entry is never a different clip.
    if (! grabbed)
        return;

    clips.push_back (*grabbed);

    for (const auto& clip : selectedClips)
    {
        if (clip == nullptr)
            continue;

        // The selection may contain the grabbed clip, which is already at the front; comparing
        // clip and arrangement uids keeps it from being listed twice.
        if (const auto info = describe (*clip); info && ! (info->clipUid == grabbed->clipUid && info->arrangementUid == grabbed->arrangementUid))
            clips.push_back (*info);
    }
}

juce::var DraggedItemInfo::toVar() const
{
    juce::Array<juce::var> entries;

    // Uids go out as 64-bit integers because a signed 32-bit one ends at 2147483647. Clip 7 on
    // track 2 of arrangement 1, dragged with offset -12.5, becomes [[[1, 2, 7]], false, -12.5].
    for (const auto& clip : clips)
        entries.add (juce::Array<juce::var> { static_cast<juce::int64> (clip.arrangementUid),
                                              static_cast<juce::int64> (clip.trackUid),
                                              static_cast<juce::int64> (clip.clipUid) });

    return juce::Array<juce::var> { entries, wholeTrack, static_cast<double> (grabOffsetX) };
}

DraggedItemInfo DraggedItemInfo::fromVar (const juce::var& description)
{
    const auto* elements = description.getArray();

    if (elements == nullptr || elements->size() != 3)
        return {};

    const auto& entries = elements->getReference (0);
    const auto& wholeTrack = elements->getReference (1);
    const auto& grabOffset = elements->getReference (2);

    if (! entries.isArray() || ! wholeTrack.isBool() || ! (grabOffset.isDouble() || grabOffset.isInt() || grabOffset.isInt64()))
        return {};

    DraggedItemInfo info;

    for (const auto& entry : *entries.getArray())
    {
        const auto clip = readClip (entry);

        // One malformed entry discards the clips already read, so a partial selection is never
        // returned.
        if (! clip)
            return {};

        info.clips.push_back (*clip);
    }

    info.wholeTrack = static_cast<bool> (wholeTrack);
    info.grabOffsetX = static_cast<float> (static_cast<double> (grabOffset));
    return info;
}
} // namespace Tonvia::UI::Utility
