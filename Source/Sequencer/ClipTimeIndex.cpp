#include "Sequencer/ClipTimeIndex.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::Sequencer
{
bool ClipTimeIndex::ByStart::operator() (const Entry& first, const Entry& second) const noexcept
{
    const auto firstIsNaN = std::isnan (first.first);
    const auto secondIsNaN = std::isnan (second.first);

    if (firstIsNaN || secondIsNaN)
        return firstIsNaN == secondIsNaN ? first.second < second.second : secondIsNaN;

    return first.first < second.first || (first.first == second.first && first.second < second.second);
}

void ClipTimeIndex::insert (unsigned int clipUid, double start, double length)
{
    byStart.emplace (start, clipUid);

    if (! std::isnan (length))
        lengths.insert (length);
}

void ClipTimeIndex::erase (unsigned int clipUid, double start, double length)
{
    byStart.erase ({ start, clipUid });

    if (std::isnan (length))
        return;

    if (const auto entry = lengths.find (length); entry != lengths.end())
        lengths.erase (entry);
}

void ClipTimeIndex::clear() noexcept
{
    byStart.clear();
    lengths.clear();
}

std::vector<unsigned int> ClipTimeIndex::getClips() const
{
    std::vector<unsigned int> clips;
    clips.reserve (byStart.size());

    for (const auto& entry : byStart)
        clips.push_back (entry.second);

    return clips;
}

std::vector<unsigned int> ClipTimeIndex::getCandidates (double start, double end, double grid) const
{
    const auto finite = [] (double value) { return std::isfinite (value); };

    if (! finite (start) || ! finite (end) || ! finite (grid) || (! lengths.empty() && (! finite (*lengths.begin()) || ! finite (*lengths.rbegin()))))
        return getClips();

    // A clip meets the interval when its rounded start lies inside it, or when it covers one of
    // the interval's ends; rounding moves a value by half a grid step at most. The margin
    // covers that step twice over and any rounding error of the arithmetic.
    const auto longest = lengths.empty() ? 0.0 : std::max (*lengths.rbegin(), 0.0);
    const auto shortest = lengths.empty() ? 0.0 : std::min (*lengths.begin(), 0.0);
    const auto margin = 2.0 * std::abs (grid) + 1.0e-6 * (1.0 + std::abs (start) + std::abs (end) + longest - shortest);
    const auto from = std::min (start, end) - longest - margin;
    const auto to = std::max (start, end) - shortest + margin;

    std::vector<unsigned int> clips;

    for (auto entry = byStart.lower_bound ({ from, 0u }); entry != byStart.end() && entry->first <= to; ++entry)
        clips.push_back (entry->second);

    return clips;
}
} // namespace Tonvia::Sequencer
