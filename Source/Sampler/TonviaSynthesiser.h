#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Tonvia::Sampler
{
/** The sampler's synthesiser. A retriggered note releases its still-sounding voice in half the sound's release
    time while the new voice starts. Note-off and voice stealing are the framework's: stealing takes the oldest
    voice on the same note, then the oldest unprotected released, key-up and other voice, then the highest and
    the lowest note, the lowest and highest held notes being protected.
*/
class TonviaSynthesiser : public juce::Synthesiser
{
public:
    /** No voices and no sounds; the sound manager adds them. */
    TonviaSynthesiser() = default;

    /** Starts the note on a free or stolen voice for every sound that plays it on that channel. */
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;

    /** The framework's note-off: the key is released, the voice stopped unless a pedal holds it. */
    using juce::Synthesiser::noteOff;

    /** Puts new voices and sounds in place of the current ones, holding the lock only for the swap. The
        arrays are handed back holding the old voices and sounds, so that the caller frees them after the lock.
    */
    void replaceVoicesAndSounds (juce::OwnedArray<juce::SynthesiserVoice>& newVoices,
                                 juce::ReferenceCountedArray<juce::SynthesiserSound>& newSounds);

    /** Whether a voice sounds; true as well while the voices are being replaced. Never waits. */
    bool isAnyVoiceActive() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonviaSynthesiser)
};
} // namespace Tonvia::Sampler
