/*
 * Renders one note by stepping a fractional position through the sample and adding the result to
 * the output. startNote() fixes the step and restarts the envelope, and stopNote() either begins
 * the release or frees the voice. After a release it is renderNextBlock() that frees the voice,
 * once the envelope has run out or an unlooped sample has ended.
 */
#include "Sampler/TonviaSamplerVoice.h"

#include "Sampler/TonviaSamplerSound.h"

namespace Tonvia::Sampler
{
TonviaSamplerVoice::TonviaSamplerVoice()
{
    adsr.setSampleRate (44100.0);
    adsr.setParameters ({ 0.1f, 0.1f, 1.0f, 0.1f });
}

bool TonviaSamplerVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<const TonviaSamplerSound*> (sound) != nullptr;
}

void TonviaSamplerVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* s, int)
{
    auto* sound = dynamic_cast<const TonviaSamplerSound*> (s);

    if (sound == nullptr)
    {
        jassertfalse;
        return;
    }

    // An octave above the root, a 44.1 kHz sample at 48 kHz output steps 2 * 44100 / 48000 =
    // 1.8375 frames.
    pitchRatio = std::pow (2.0, (midiNoteNumber - sound->getMidiRootNote()) / 12.0) * sound->getSampleData().sourceSampleRate
               / getSampleRate();
    sourceSamplePosition = 0.0;
    lgain = velocity;
    rgain = velocity;

    // The envelope steps once per output frame, so its times are counted at the output rate.
    adsr.setSampleRate (getSampleRate());
    adsr.setParameters (sound->getEnvelopeParameters());
    // Brings the level back to zero, so a reused voice does not start its attack from the previous
    // note's level.
    adsr.reset();
    adsr.noteOn();
}

void TonviaSamplerVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        adsr.noteOff();
    }
    else
    {
        clearCurrentNote();
        adsr.reset();
    }
}

void TonviaSamplerVoice::pitchWheelMoved (int) {}

void TonviaSamplerVoice::controllerMoved (int, int) {}

void TonviaSamplerVoice::setEnvelopeParameters (const juce::ADSR::Parameters& params)
{
    adsr.setParameters (params);
}

void TonviaSamplerVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    // The unchecked cast relies on canPlaySound() having admitted only this sound type.
    const auto* sound = static_cast<const TonviaSamplerSound*> (getCurrentlyPlayingSound().get());

    if (sound == nullptr)
        return;

    const auto& sample = sound->getSampleData();
    const auto* inL = sample.data.getReadPointer (0);
    const auto* inR = sample.data.getNumChannels() > 1 ? sample.data.getReadPointer (1) : inL;
    auto* outL = outputBuffer.getWritePointer (0, startSample);
    auto* outR = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;
    const auto soundGain = sound->getGain();

    for (int i = 0; i < numSamples; ++i)
    {
        auto p = static_cast<int> (sourceSamplePosition);
        auto next = p + 1;

        if (sample.isLooping())
        {
            if (p > sample.loopEnd)
            {
                // Wrapping the position itself keeps it small, however long the note is held.
                const auto wrapped = (p - sample.loopStart) % sample.loopLength + sample.loopStart;
                // Only whole frames are subtracted, so the fraction survives: with loopStart 100
                // and loopLength 100, a position of 250.4 past the loop end becomes 150.4.
                sourceSamplePosition -= p - wrapped;
                p = wrapped;
            }

            // The last loop frame blends into the first, which keeps the interpolation continuous
            // across the seam.
            next = p == sample.loopEnd ? sample.loopStart : p + 1;
        }

        const auto alpha = static_cast<float> (sourceSamplePosition - p);
        const auto envelope = adsr.getNextSample() * soundGain;
        const auto l = (inL[p] * (1.0f - alpha) + inL[next] * alpha) * envelope * lgain;
        const auto r = (inR[p] * (1.0f - alpha) + inR[next] * alpha) * envelope * rgain;

        if (outR != nullptr)
        {
            outL[i] += l;
            outR[i] += r;
        }
        else
        {
            outL[i] += (l + r) * 0.5f;
        }

        sourceSamplePosition += pitchRatio;

        // Tested after the frame is mixed, so an unlooped note can read up to index length + 1,
        // and the data must reach that far.
        if (! adsr.isActive() || (! sample.isLooping() && sourceSamplePosition > sample.length))
        {
            stopNote (0.0f, false);
            // The voice has let go of its sound by now, so nothing more may be read from it.
            break;
        }
    }
}
} // namespace Tonvia::Sampler
