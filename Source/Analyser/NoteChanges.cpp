#include "Analyser/NoteChanges.h"

#include <algorithm>

namespace Tonvia
{
namespace
{
// A note sounds at this share of the strongest pitch class or more; weaker ones are partials
// and leakage, whose level wavers. At 0.2 and at 0.4 the rendered matrix's tuning programs read
// two and three chords fewer on each path.
constexpr float sounding = 0.3f;

// A note starts or stops when its level changes this many times from the older half of the
// span (0.18 to 0.37 s before), so that a pad's slower attack shows as a struck one does; a
// chord's own decay changes less. At 3 the rendered matrix's tuning programs read one chord
// fewer on each path; at 4 four fewer, with one stray clip fewer.
constexpr float change = 2.5f;
} // namespace

float NoteChanges::level (std::size_t back, std::size_t bin) const noexcept
{
    return levels[(newest + levels.size() - back) % levels.size()][bin];
}

// A pitch class's level beats where two notes' partials meet: a dip of a frame or two is no
// change, so the newest frames are set against the most of the older ones.
float NoteChanges::mostOfTheOlder (std::size_t bin) const noexcept
{
    float most = 0.0f;

    for (auto back = span / 2; back <= span; ++back)
        most = std::max (most, level (back, bin));

    return most;
}

bool NoteChanges::hasStarted (std::size_t bin) const noexcept
{
    const auto now = std::min (level (0, bin), level (1, bin));
    return now >= sounding && now >= change * mostOfTheOlder (bin);
}

bool NoteChanges::hasStopped (std::size_t bin) const noexcept
{
    const auto older = mostOfTheOlder (bin);
    return older >= sounding && older >= change * std::max ({ level (0, bin), level (1, bin), level (2, bin) });
}

// A note rising in the newest frame alone: a start, a frame before `hasStarted` is sure of it.
bool NoteChanges::hasRisen (std::size_t bin) const noexcept
{
    const auto now = level (0, bin);
    return now >= sounding && now >= change * mostOfTheOlder (bin);
}

// A released or damped note falls within two frames; one fading at its own rate takes longer.
bool NoteChanges::isCutOff (std::size_t bin) const noexcept
{
    const auto before = level (2, bin);
    return before >= sounding && before >= change * std::max (level (0, bin), level (1, bin));
}

void NoteChanges::follow (const ChromaPeaks::Profile& treble, const ChromaPeaks::Profile& bass) noexcept
{
    newest = (newest + 1) % levels.size();
    numFrames = std::min (numFrames + 1, levels.size());

    // The treble band starts at A2, so a bass note coming in under held notes (A2 under C4 E4 G4,
    // a pad's slow A minor seventh after C major) shows only in the bass band.
    auto& frame = levels[newest];
    std::copy (treble.begin(), treble.end(), frame.begin());
    std::copy (bass.begin(), bass.end(), frame.begin() + static_cast<std::ptrdiff_t> (treble.size()));

    const auto tooFewToTell = numFrames < levels.size();
    auto startedOrCut = tooFewToTell, changed = tooFewToTell;

    for (std::size_t bin = 0; bin < frame.size(); ++bin)
    {
        changed = changed || hasStarted (bin) || hasStopped (bin);
        startedOrCut = startedOrCut || hasRisen (bin) || isCutOff (bin);
    }

    sinceAChange = changed ? 0 : sinceAChange + 1;
    sinceAStartOrCut = startedOrCut ? 0 : sinceAStartOrCut + 1;
}

void NoteChanges::reset() noexcept
{
    numFrames = 0;
    sinceAChange = sinceAStartOrCut = 0;
}
} // namespace Tonvia
