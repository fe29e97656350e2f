#include "Analyser/RingingNotes.h"

#include <algorithm>

namespace Tonvia
{
namespace
{
// Frames two apart do not overlap, so an attack shows whole between them whichever frame it
// starts in.
constexpr std::size_t apart = 2;

// A new chord's loudest peak rises at least this much over the frame two before it; a guitar's
// next chord rises 5 to 8 times over the one still ringing. At 2 and at 4 the rendered chords
// read as at 3.
constexpr float onsetRise = 3.0f;

// A note played anew rises ten times and more; a ringing one stays within this of its level
// before the onset (a guitar's E4 under the next A4 D5 F#5: 0.9 to 1.2 times). At 1.3 the
// rendered chords read as at 1.5; at 2 the sampler's piano lost C major seventh, whose B4
// struck again while it sounded rose 1.6 times.
constexpr float noRise = 1.5f;

// Sounding: at least this share of its frame's loudest peak.
constexpr float sounding = 0.1f;

// Decaying: over the four frames before the onset it fell steadily, to this share of its level
// or less (the guitar's E4 fell to 0.87; at 0.9 and at 1 the rendered chords read as at 0.95).
// Without the steady fall an organ's beating notes passed for ringing and left a stray clip.
constexpr float decayed = 0.95f;
constexpr std::size_t decaySpan = 4;

// Still ringing: in the onset's frame or the one before it, at least this share of its level
// two frames before the onset. A string left ringing falls slowly; a pitch class that drops away
// there was the last chord's partial, and the new chord's note of that pitch class is played (a
// piano's D, the third partial of Eb G Bb's G, gone under the next E G# D, made E 7 read E
// major). The tuning extension read 549, 551 and 552 of 609 at 0.5, 0.7 and 0.9, 548 without;
// the tuning half and the older table read the same throughout.
constexpr float ringsOn = 0.9f;
} // namespace

const ChromaPeaks::Profile& RingingNotes::levelsBefore (std::size_t back) const noexcept
{
    return levels[(newest + historySize - back) % historySize];
}

float RingingNotes::loudestBefore (std::size_t back) const noexcept
{
    return loudness[(newest + historySize - back) % historySize];
}

bool RingingNotes::isAnOnset() const noexcept
{
    return numFrames > apart + decaySpan && loudestBefore (0) >= onsetRise * loudestBefore (apart);
}

bool RingingNotes::wasRinging (std::size_t bin) const noexcept
{
    const auto now = levelsBefore (0)[bin], before = levelsBefore (apart)[bin];

    if (before < sounding * loudestBefore (apart) || before > decayed * levelsBefore (apart + decaySpan)[bin] || now > noRise * before)
        return false;

    if (std::max (now, levelsBefore (1)[bin]) < ringsOn * before)
        return false;

    // Steadily: an organ's steady notes beat from frame to frame and fall as often as they rise.
    for (auto back = apart; back < apart + decaySpan; ++back)
        if (levelsBefore (back)[bin] > levelsBefore (back + 1)[bin])
            return false;

    return true;
}

bool RingingNotes::isPlayedAgain (std::size_t bin) const noexcept
{
    // Rising over its level before the onset, to a sounding level: a piano's note struck again
    // while it sounds rises by 1.6 only. Below that level a ringing note may still grow as the
    // new chord's partials, taken off it, fade (a guitar's A4 under Bb major, from 0 to 0.12 of
    // the loudest). A rise over the frame before counted too until the guitar's D4 ringing from
    // D7 into E4 G4 B4 dipped to 0.65 of its level in the onset's frame and came back at 1.8
    // times that (1.2 times its level before), so the live E minor read E minor seventh;
    // without it the guitar reads E minor on both paths and no other rendered chord changes.
    const auto now = levelsBefore (0)[bin];
    return now > noRise * ringingLevel[bin] && now >= sounding * loudestBefore (0);
}

std::bitset<12> RingingNotes::follow (const ChromaPeaks::Profile& treble, float loudest)
{
    newest = (newest + 1) % historySize;
    numFrames = std::min (numFrames + 1, historySize);
    loudness[newest] = loudest;

    for (std::size_t bin = 0; bin < treble.size(); ++bin)
        levels[newest][bin] = treble[bin] * loudest;

    // An attack spread over two frames makes two onsets in a row; the second keeps what the
    // first found.
    const auto onset = isAnOnset();
    std::bitset<12> pitchClasses;

    for (std::size_t bin = 0; bin < treble.size(); ++bin)
    {
        if (ringingLevel[bin] > 0.0f && isPlayedAgain (bin))
            ringingLevel[bin] = 0.0f;

        if (onset && ringingLevel[bin] == 0.0f && wasRinging (bin))
            ringingLevel[bin] = levelsBefore (apart)[bin];

        pitchClasses[static_cast<std::size_t> (ChromaPeaks::pitchClassOfBin (bin))] = ringingLevel[bin] > 0.0f;
    }

    return pitchClasses;
}

void RingingNotes::reset() noexcept
{
    numFrames = 0;
    ringingLevel = {};
}
} // namespace Tonvia
