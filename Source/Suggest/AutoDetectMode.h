#pragma once

#include "Sequencer/Arrangement.h"

#include <memory>

namespace Tonvia::Suggest
{
/** Detects the key from the master track of an arrangement. Minimal for now: its two switches. */
class AutoDetectMode
{
public:
    /** Observes the master track of the arrangement; both switches start off. */
    explicit AutoDetectMode (std::weak_ptr<Sequencer::Arrangement> arrangementToWatch)
        : arrangement (std::move (arrangementToWatch))
    {
    }

    /** Switches detection on or off. */
    void setAutoDetect (bool on) noexcept { autoDetect = on; }

    /** Whether detection is on. */
    bool getAutoDetect() const noexcept { return autoDetect; }

    /** True re-detects also when a clip changes, is detached, moved or resized. */
    void setDetectOnClipChanges (bool on) noexcept { detectOnClipChanges = on; }

    /** Whether clip changes re-detect too. */
    bool getDetectOnClipChanges() const noexcept { return detectOnClipChanges; }

    /** The arrangement it watches. */
    std::weak_ptr<Sequencer::Arrangement> getArrangement() const { return arrangement; }

private:
    std::weak_ptr<Sequencer::Arrangement> arrangement;
    bool autoDetect = false;
    bool detectOnClipChanges = false;
};
} // namespace Tonvia::Suggest
