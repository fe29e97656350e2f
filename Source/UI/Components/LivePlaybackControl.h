#pragma once

#include <memory>

namespace Tonvia::Playback
{
class LivePlaybackEngine;
}

namespace Tonvia::UI::Components
{
/** What the play toggles ask of the live playback engine. The engine serves it in the plug-in;
    its requests go to the audio thread, so tests hand in a double that records them. */
class LivePlaybackControl
{
public:
    virtual ~LivePlaybackControl() = default;

    /** Queues a whole track for immediate playback. */
    virtual void addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid) = 0;

    /** Asks the live playback to stop (always, when forced). */
    virtual void stopPlayback (bool force) = 0;

    /** The elapsed part of what plays, 0 to 1; negative when nothing plays. */
    virtual float getNormalizedDurationElapsed() const = 0;

    /** The engine's own requests. The engine must outlive the result. */
    static std::unique_ptr<LivePlaybackControl> of (Playback::LivePlaybackEngine& engine);
};
} // namespace Tonvia::UI::Components
