#pragma once

#include "Playback/TimeInfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Tonvia::Playback
{
/** Plays one MIDI sequence, time-stamped in ticks, into the sample-accurate MIDI of audio
    blocks, once or looping, and remembers the notes it left sounding so that it can end them
    when its sequence is replaced. Audio thread only; nothing here allocates or frees. */
class MidiSequencePlayer
{
public:
    /** Copies the time base; there is no sequence and the position is 0. */
    explicit MidiSequencePlayer (const TimeInfo& timeBase);

    /** Exchanges the played sequence with the one in `newSequence`, which receives the previous
        one back: the caller frees it off the audio thread. Without `restart` the position
        carries over, wrapped into the new sequence's length. The notes left sounding end at the
        start of the next `process`. */
    void swapMidiSequence (std::unique_ptr<juce::MidiMessageSequence>& newSequence, bool restart);

    /** Plays `numSamples` samples of the sequence into `buffer`, the first at `startSample`.
        The note-offs of a swap go to `notesOffBuffer` when given, otherwise to `buffer`.
        Returns true while the position has not passed the end; false without a sequence, with
        an empty one, or when the time base gives no positive ticks. */
    bool process (juce::MidiBuffer& buffer,
                  int numSamples,
                  int startSample,
                  std::optional<std::reference_wrapper<juce::MidiBuffer>> notesOffBuffer);

    /** Remembers the channel of a started note, or forgets an ended one. */
    void registerNoteMessage (const juce::MidiMessage& message);

    /** Adds at sample 0 a note-off for every note left sounding, and forgets them. */
    void processNotesOffLeft (juce::MidiBuffer& buffer);

    /** The elapsed fraction of the sequence or loop; -1 when there is nothing to play. */
    float getNormalizedElapsedDuration() const noexcept { return normalizedElapsed.load(); }

    /** The time base, overwritten by the owner at the start of each block. */
    TimeInfo timeInfo;

private:
    // Where a block's samples lie, for placing the events of its spans.
    struct Block
    {
        double ticksPerSample;
        int startSample;
        int numSamples;
    };

    void playSpan (juce::MidiBuffer& buffer, double to, double tickOffset, bool includeEnd, const Block& block);
    void addEvent (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int sample);
    double getLoopEnd() const noexcept;

    static constexpr int noChannel = 0;

    // The channel of every note the player started and did not end yet, by note number.
    std::array<int, 128> notesOn {};

    std::unique_ptr<juce::MidiMessageSequence> sequence;
    juce::SpinLock lock;
    double position = 0.0;
    double endTime = 0.0;
    std::atomic<float> normalizedElapsed { 0.0f };
    bool notesOffPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSequencePlayer)
};
} // namespace Tonvia::Playback
