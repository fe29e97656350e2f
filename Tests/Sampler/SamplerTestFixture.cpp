/*
 * Builds the small sound library that the sampler tests load from, along with helpers to look into
 * a synthesiser. The same four descriptions produce both the FLAC files on disk and the JSON list,
 * so the two agree except for the two Grand Piano files spoiled on purpose. A manager made here
 * has the list and the folder but has neither been prepared nor loaded a sound.
 */
#include "SamplerTestFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sampler::Fixture
{
Test::FixtureSound feltPiano()
{
    return { .numFrames = 66150, .attack = 0.03, .release = 0.75 };
}

Test::FixtureSound electricGuitar()
{
    return { .id = 59, .name = "Electric Guitar", .group = "Guitar", .lowOctave = -1, .highOctave = 0, .numChannels = 2,
             .loopStart = 2000, .loopEnd = 3000, .crossfadeLength = 500, .crossfadeMode = 1, .maxSampleLength = 28.0 };
}

Test::FixtureSound dustyNostalgia()
{
    return { .id = 11, .name = "Dusty Nostalgia", .group = "Synth", .lowOctave = 2, .highOctave = 3,
             .loopStart = 2000, .loopEnd = 3000, .crossfadeLength = 500, .crossfadeMode = 2 };
}

Test::FixtureSound grandPiano()
{
    return { .id = 33, .name = "Grand Piano", .lowOctave = 3, .highOctave = 3 };
}

const juce::File& getSamplesDirectory()
{
    static const juce::File folder = []
    {
        // Files left by an earlier run would hide a file that this run fails to write.
        auto samples = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("sampler-fixture");
        (void) samples.deleteRecursively();

        for (const auto& sound : { feltPiano(), electricGuitar(), dustyNostalgia(), grandPiano() })
            if (! sound.writeFiles (samples))
                ADD_FAILURE() << "cannot write the fixture files of " << sound.name;

        // This has to follow the writing loop, which would otherwise put the two files back.
        const auto grand = grandPiano();
        (void) grand.getFile (samples, "D#", 3).deleteFile();
        (void) grand.getFile (samples, "F#", 3).replaceWithText ("not audio");
        return samples;
    }();

    return folder;
}

juce::String getSoundList()
{
    return Test::toSoundListJson ({ feltPiano().toListEntry(), electricGuitar().toListEntry(), dustyNostalgia().toListEntry(),
                                    grandPiano().toListEntry() });
}

std::unique_ptr<SoundManager> makeManager()
{
    return std::make_unique<SoundManager> (getSoundList(), getSamplesDirectory());
}

std::vector<TonviaSamplerSound*> getSounds (juce::Synthesiser& synth)
{
    std::vector<TonviaSamplerSound*> sounds;

    // The pointers are borrowed: the synthesiser owns the sounds, so loading another sound can
    // leave them dangling.
    for (int i = 0; i < synth.getNumSounds(); ++i)
        sounds.push_back (dynamic_cast<TonviaSamplerSound*> (synth.getSound (i).get()));

    return sounds;
}

std::vector<juce::SynthesiserVoice*> getActiveVoices (juce::Synthesiser& synth)
{
    std::vector<juce::SynthesiserVoice*> voices;

    // A voice in its release still counts as active.
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (i)->isVoiceActive())
            voices.push_back (synth.getVoice (i));

    return voices;
}
} // namespace Tonvia::Sampler::Fixture
