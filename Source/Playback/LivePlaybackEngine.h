#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace Tonvia::Sequencer
{
class Project;
}

namespace Tonvia::Playback
{
/** Plays clips, bound chords and held notes outside the timeline. Minimal for now: it keeps what
    the processor hands it and passes the block's MIDI on unchanged. */
class LivePlaybackEngine
{
public:
    /** The project whose clips it plays. */
    void setProject (Sequencer::Project& newProject) noexcept { project = &newProject; }

    /** Stops what it plays; `immediately` ends the notes in the next block. */
    void stopPlayback (bool) noexcept { ++stops; }

    /** Stores the host's sample rate. */
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Audio thread: the position of the coming block. */
    void setCurrentPlayhead (const juce::AudioPlayHead::PositionInfo& position) noexcept { playhead = position; }

    /** Audio thread: plays the chords bound to the block's keys. */
    void processBoundKeys (juce::MidiBuffer&) noexcept {}

    /** Audio thread: adds what it plays to the block's MIDI. */
    void process (int, juce::MidiBuffer&) noexcept {}

    /** How often playback was stopped. */
    int getNumStops() const noexcept { return stops; }

    /** The chord mute of played chords, written on the audio thread. */
    std::atomic<bool> chordMute { false };

private:
    Sequencer::Project* project = nullptr;
    double sampleRate = 0.0;
    juce::AudioPlayHead::PositionInfo playhead;
    int stops = 0;
};
} // namespace Tonvia::Playback
