#pragma once

#include "Analysis/Analyse.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace Tonvia::Sequencer
{
class Arrangement;
class UndoManager;
} // namespace Tonvia::Sequencer

namespace Tonvia::State
{
class Browse;
}

namespace Tonvia::Suggest
{
/** Detects the scale of the chords on an arrangement's master track and hands the ranking to
    the Browse model, which selects the best scale.

    Clip edits and the switch (which may be set on the audio thread) only raise flags; a
    message-thread timer runs the detection, so it always sees the chord of a clip just
    attached, and a burst of edits costs one run. */
class AutoDetectMode : public Sequencer::Track::Observer, private juce::Timer
{
public:
    /** Observes the master track of the arrangement, disabled. */
    AutoDetectMode (std::weak_ptr<Sequencer::Arrangement> arrangement, State::Browse& browse, Sequencer::UndoManager& undoManager);
    ~AutoDetectMode() override;

    /** Any thread: turns detection on or off; turning it on detects at the next tick. */
    void setAutoDetect (bool shouldDetect) noexcept;

    /** Whether detection is on. */
    bool getAutoDetect() const noexcept { return enabled.load(); }

    /** Message thread: detects now, when enabled and the arrangement still exists. Undo
        recording is suspended meanwhile, so nothing that Browse's listeners change is recorded. */
    void update();

    /** Runs what the flags ask for, as the timer does. */
    void timerCallback() override;

    static constexpr int timerIntervalMs = 50;

private:
    void onClipAttached (Sequencer::Track&, unsigned int) override { updatePending = true; }
    void onClipDetached (Sequencer::Track&, unsigned int) override { updatePending = true; }
    void onClipMoved (Sequencer::Track&, unsigned int) override { updatePending = true; }
    void onClipResized (Sequencer::Track&, unsigned int) override { updatePending = true; }
    void onClipChanged (Sequencer::Track&, unsigned int) override { updatePending = true; }

    Sequencer::UndoManager& undoManager;
    State::Browse& browse;
    std::weak_ptr<Sequencer::Arrangement> arrangement;
    std::unique_ptr<Sequencer::ScopedObserver<AutoDetectMode, Sequencer::Track>> masterObservation;
    MusicTheory::Analyse analyse;
    std::atomic<bool> enabled { false }, enableRequested { false };
    bool updatePending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoDetectMode)
};
} // namespace Tonvia::Suggest
