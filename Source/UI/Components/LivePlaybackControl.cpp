/*
 * Adapts the live playback engine to the small interface that the play toggles use, forwarding
 * each call unchanged.
 */
#include "UI/Components/LivePlaybackControl.h"

#include "Playback/LivePlaybackEngine.h"

namespace Tonvia::UI::Components
{
namespace
{
class EngineControl final : public LivePlaybackControl
{
public:
    explicit EngineControl (Playback::LivePlaybackEngine& engineToUse) : engine (engineToUse) {}

    void addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid) override { engine.addTrackToQueue (arrangementUid, trackUid); }
    void stopPlayback (bool force) override { engine.stopPlayback (force); }
    float getNormalizedDurationElapsed() const override { return engine.getNormalizedDurationElapsed(); }

private:
    Playback::LivePlaybackEngine& engine;
};
} // namespace

// Returns the interface type, so callers need only a forward declaration of the engine, and the
// adapter class stays private to this file.
std::unique_ptr<LivePlaybackControl> LivePlaybackControl::of (Playback::LivePlaybackEngine& engine)
{
    return std::make_unique<EngineControl> (engine);
}
} // namespace Tonvia::UI::Components
