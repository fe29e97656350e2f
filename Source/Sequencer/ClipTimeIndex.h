#pragma once

#include <set>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
/** The clips of a track by start, with the spread of their lengths, so that a question about
    an interval visits only the clips near it instead of every clip of the track. The track
    keeps it in step with its placements. */
class ClipTimeIndex
{
public:
    /** Adds a placement. */
    void insert (unsigned int clipUid, double start, double length);

    /** Removes a placement; start and length must be those it was inserted with. */
    void erase (unsigned int clipUid, double start, double length);

    /** Removes every placement. */
    void clear() noexcept;

    /** Every clip by ascending start, then uid; starts that are not numbers come last. */
    std::vector<unsigned int> getClips() const;

    /** By ascending start, every clip whose placement, with every value rounded to the grid,
        can meet the interval from start to end, and a few neighbours: the caller tests each.
        Every clip when a value or a length is not finite. */
    std::vector<unsigned int> getCandidates (double start, double end, double grid) const;

private:
    using Entry = std::pair<double, unsigned int>;

    // Start, then uid: a strict order even when a start is not a number.
    struct ByStart
    {
        bool operator() (const Entry& first, const Entry& second) const noexcept;
    };

    std::set<Entry, ByStart> byStart;
    // Lengths that are numbers; one that is not never meets an interval.
    std::multiset<double> lengths;
};
} // namespace Tonvia::Sequencer
