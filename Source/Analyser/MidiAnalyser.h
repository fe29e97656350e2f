#pragma once

#include "Sequencer/Arrangement.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

namespace Tonvia::Analysis
{
/** Captures played chords into the target arrangement. Minimal for now: its recording switch
    and target. */
class MidiAnalyser
{
public:
    /** Audio thread: queues the block's messages while recording. */
    void processBlock (const juce::MidiBuffer&, int) noexcept {}

    /** Starts or stops recording; any thread. */
    void setRecordingState (bool on) noexcept { recording = on; }

    /** Whether it records. */
    bool isRecording() const noexcept { return recording; }

    /** The arrangement detected chords go to. */
    void setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement) { target = std::move (arrangement); }

    /** The arrangement detected chords go to. */
    std::weak_ptr<Sequencer::Arrangement> getTargetArrangement() const { return target; }

private:
    std::atomic<bool> recording { false };
    std::weak_ptr<Sequencer::Arrangement> target;
};
} // namespace Tonvia::Analysis
