#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tonvia::Sampler
{
/** Plays one note of a TonviaSamplerSound: pitched by resampling with linear interpolation, looped when the
    sample has a loop, shaped by the sound's envelope at the output rate. Pitch wheel and controllers are ignored.

    Rendering allocates nothing and never touches the disk.
*/
class TonviaSamplerVoice : public juce::SynthesiserVoice
{
public:
    /** A silent voice with the framework's default envelope until a note starts. */
    TonviaSamplerVoice();

    /** Only a TonviaSamplerSound. */
    bool canPlaySound (juce::SynthesiserSound*) override;

    /** Starts at the sample's first frame with the velocity as gain and the sound's envelope. */
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition) override;

    /** With tail-off the envelope releases; without, the voice stops at once. */
    void stopNote (float velocity, bool allowTailOff) override;

    /** Ignored. */
    void pitchWheelMoved (int newValue) override;

    /** Ignored. */
    void controllerMoved (int controllerNumber, int newValue) override;

    /** Adds the note to the buffer: both channels of a stereo buffer, the mean of the sides to a mono one. */
    void renderNextBlock (juce::AudioBuffer<float>&, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    /** Gives the sounding note a new envelope, which takes effect at its next stage (the release, say). */
    void setEnvelopeParameters (const juce::ADSR::Parameters& params);

    /** The resampling step of the current note: source frames per output frame. */
    double getPitchRatio() const noexcept { return pitchRatio; }

private:
    double pitchRatio = 0.0;
    double sourceSamplePosition = 0.0;
    float lgain = 0.0f;
    float rgain = 0.0f;
    juce::ADSR adsr;

    JUCE_LEAK_DETECTOR (TonviaSamplerVoice)
};
} // namespace Tonvia::Sampler
