#pragma once

#include "UI/Components/LivePlaybackControl.h"

#include <utility>
#include <vector>

namespace Tonvia::Test
{
/** A live playback control that records the requests the play toggles send, for tests that
    drive the toggles without an audio thread. Owned by the toggle; the test keeps the log. */
class RecordingLivePlayback : public UI::Components::LivePlaybackControl
{
public:
    /** What was asked, in order. */
    struct Log
    {
        std::vector<std::pair<unsigned int, unsigned int>> queuedTracks;
        std::vector<bool> stops;
        float elapsed = -1.0f; ///< what the engine reports as played so far
    };

    explicit RecordingLivePlayback (Log& logToWrite) : log (logToWrite) {}

    void addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid) override { log.queuedTracks.emplace_back (arrangementUid, trackUid); }
    void stopPlayback (bool force) override { log.stops.push_back (force); }
    float getNormalizedDurationElapsed() const override { return log.elapsed; }

private:
    Log& log;
};
} // namespace Tonvia::Test
