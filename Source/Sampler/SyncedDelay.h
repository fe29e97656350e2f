#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace Tonvia::Sampler
{
/** The sampler's stereo echo: a feedback delay line per side, timed as a note length at the host tempo
    (or as a free time in milliseconds), with a width control and a low-pass on its output.

    It produces the echo only; the caller mixes it with the dry signal. The lines grow only in
    initialize(), setSyncTime() and setIsSynced(), which run off the audio thread; setPlayhead() and
    processBuffer() never allocate and clamp a longer time to what the lines hold.
*/
class SyncedDelay
{
public:
    /** A note length, as a multiple of a quarter note. */
    enum SyncTime
    {
        ThirtySecondTriplet = 0,
        ThirtySecond,
        ThirtySecondDotted,
        SixteenthTriplet,
        Sixteenth,
        SixteenthDotted,
        EighthTriplet,
        Eighth,
        EighthDotted,
        QuarterTriplet,
        Quarter,
        QuarterDotted,
        HalfTriplet,
        Half,
        HalfDotted,
        Whole,
        DoubleWhole,
        QuadrupleWhole
    };

    /** A side of the delay. */
    enum Channel
    {
        Left = 0,
        Right = 1
    };

    /** Free times, width 100 %, no feedback, 120 BPM; not synced until setIsSynced. */
    SyncedDelay();

    /** Prepares the lines with four seconds of samples (more when a time needs it), the width ramp and the
        output filter.
    */
    void initialize (const juce::dsp::ProcessSpec& spec);

    /** Takes the position's tempo, when it has one, and recomputes the synced times. Audio thread. */
    void setPlayhead (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    /** Sets one side's note length; the line grows when the time needs it. */
    void setSyncTime (SyncTime syncTime, Channel channel);

    /** Chooses the synced times (true) or the free times (false); the lines grow when a time needs it. */
    void setIsSynced (bool shouldBeSynced);

    /** Feedback in percent, applied at once. */
    void setFeedback (float percent);

    /** Cutoff of the output low-pass in Hz (it removes what lies above). */
    void setLowPassCutoff (float hz);

    /** 0 % mixes both sides to their average, 100 % keeps them apart; reached over 20 ms once initialised. */
    void setWidth (float percent);

    /** Replaces the buffer's first two channels (or its only one) by the echo. Audio thread. */
    void processBuffer (juce::AudioBuffer<float>& buffer);

    /** The time of a note length at a tempo, in milliseconds; 0 for a value outside the table. */
    static double getSyncTimeMs (SyncTime syncTime, double bpm);

    /** The time a side currently uses, in milliseconds. */
    float getCurrentTimeMs (Channel channel) const noexcept;

    /** How many samples of delay a side's line holds. */
    int getCapacity (Channel channel) const noexcept;

    /** The tempo the synced times follow. */
    float getTempo() const noexcept { return tempo; }

private:
    using Line = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Thiran>;

    float getDelayInSamples (Channel channel) const noexcept;
    void updateSyncedTime (Channel channel);
    void ensureCapacity();

    Line lines[2];
    float sampleRate = 44100.0f;
    float feedback = 0.0f;
    juce::SmoothedValue<float> width { 1.0f };
    SyncTime syncTimes[2] { QuadrupleWhole, QuadrupleWhole };
    juce::dsp::StateVariableTPTFilter<float> filter;
    juce::uint32 preparedChannels = 0;
    bool isSynced = false;
    float tempo = 120.0f;
    float freeTimesMs[2] { 0.0f, 0.0f };
    float syncedTimesMs[2] { 100.0f, 100.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SyncedDelay)
};
} // namespace Tonvia::Sampler
