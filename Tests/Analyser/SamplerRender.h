#pragma once

#include <vector>

namespace Tonvia::Test
{
/** The chords as one-bar chord clips of a master track (bass first), played at 120 BPM and
    48 kHz by the built-in sound of the uid through the playback engines, with a second after
    the last; mixed to mono. Renders the sound's samples first; empty when that fails. Kept
    apart from the message-pump helpers, which the engine fixtures declare once more. */
std::vector<float> renderWithSampler (const std::vector<std::vector<int>>& chords, int soundUid);
} // namespace Tonvia::Test
