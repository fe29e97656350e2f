/*
 * Retriggers notes, exchanges the whole set of voices and sounds, and reports activity, all under
 * the framework's one lock, which rendering takes as well. That lock is re-entrant, so the methods
 * here can call framework methods that lock again. The activity query alone tries the lock instead
 * of waiting for it.
 */
#include "Sampler/TonviaSynthesiser.h"

#include "Sampler/TonviaSamplerSound.h"
#include "Sampler/TonviaSamplerVoice.h"

#include <algorithm>

namespace Tonvia::Sampler
{
void TonviaSynthesiser::noteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (lock);

    for (auto* sound : sounds)
    {
        if (! sound->appliesToNote (midiNoteNumber) || ! sound->appliesToChannel (midiChannel))
            continue;

        auto* samplerSound = dynamic_cast<TonviaSamplerSound*> (sound);

        for (auto* voice : voices)
        {
            if (voice->getCurrentlyPlayingNote() != midiNoteNumber || ! voice->isPlayingChannel (midiChannel))
                continue;

            if (auto* samplerVoice = dynamic_cast<TonviaSamplerVoice*> (voice); samplerVoice != nullptr && samplerSound != nullptr)
            {
                // A copy, so the sound keeps its own release: 0.4 becomes 0.2 for this voice
                // alone. It is set before stopVoice, which begins the tail-off.
                auto params = samplerSound->getEnvelopeParameters();
                params.release *= 0.5f;
                samplerVoice->setEnvelopeParameters (params);
            }

            stopVoice (voice, 1.0f, true);
        }

        // With stealing disabled findFreeVoice may return null, which startVoice ignores.
        startVoice (findFreeVoice (sound, midiChannel, midiNoteNumber, isNoteStealingEnabled()), sound, midiChannel,
                    midiNoteNumber, velocity);
    }
}

void TonviaSynthesiser::replaceVoicesAndSounds (juce::OwnedArray<juce::SynthesiserVoice>& newVoices,
                                                juce::ReferenceCountedArray<juce::SynthesiserSound>& newSounds)
{
    juce::OwnedArray<juce::SynthesiserVoice> incoming;
    // Empties newVoices, so that the swap below leaves just the old voices in it.
    incoming.swapWith (newVoices);

    const juce::ScopedLock sl (lock);
    voices.swapWith (newVoices);

    // addVoice sets each voice's rate and makes room for voice stealing.
    while (! incoming.isEmpty())
        addVoice (incoming.removeAndReturn (0));

    sounds.swapWith (newSounds);
}

bool TonviaSynthesiser::isAnyVoiceActive() const
{
    const juce::ScopedTryLock sl (lock);

    // A lock held elsewhere for rendering or a note gives true too.
    if (! sl.isLocked())
        return true;

    return std::any_of (voices.begin(), voices.end(), [] (const auto* voice) { return voice->isVoiceActive(); });
}
} // namespace Tonvia::Sampler
