#include "SamplerTestFixture.h"

#include <gtest/gtest.h>

namespace Tonvia::Sampler::Fixture
{
Test::FixtureSound feltPiano()
{
    Test::FixtureSound sound;
    sound.numFrames = 66150;
    sound.attack = 0.03;
    sound.release = 0.75;
    return sound;
}

Test::FixtureSound electricGuitar()
{
    Test::FixtureSound sound;
    sound.id = 59;
    sound.name = "Electric Guitar";
    sound.group = "Guitar";
    sound.lowOctave = -1;
    sound.highOctave = 0;
    sound.numChannels = 2;
    sound.loopStart = 2000;
    sound.loopEnd = 3000;
    sound.crossfadeLength = 500;
    sound.crossfadeMode = 1;
    sound.maxSampleLength = 28.0;
    return sound;
}

Test::FixtureSound dustyNostalgia()
{
    auto sound = electricGuitar();
    sound.id = 11;
    sound.name = "Dusty Nostalgia";
    sound.group = "Synth";
    sound.lowOctave = 2;
    sound.highOctave = 3;
    sound.numChannels = 1;
    sound.crossfadeMode = 2;
    return sound;
}

Test::FixtureSound grandPiano()
{
    Test::FixtureSound sound;
    sound.id = 33;
    sound.name = "Grand Piano";
    sound.lowOctave = 3;
    sound.highOctave = 3;
    return sound;
}

const juce::File& getSamplesDirectory()
{
    static const juce::File folder = []
    {
        auto samples = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("sampler-fixture");
        (void) samples.deleteRecursively();

        for (const auto& sound : { feltPiano(), electricGuitar(), dustyNostalgia(), grandPiano() })
            if (! sound.writeFiles (samples))
                ADD_FAILURE() << "cannot write the fixture files of " << sound.name;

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

    for (int i = 0; i < synth.getNumSounds(); ++i)
        sounds.push_back (dynamic_cast<TonviaSamplerSound*> (synth.getSound (i).get()));

    return sounds;
}

std::vector<juce::SynthesiserVoice*> getActiveVoices (juce::Synthesiser& synth)
{
    std::vector<juce::SynthesiserVoice*> voices;

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (i)->isVoiceActive())
            voices.push_back (synth.getVoice (i));

    return voices;
}
} // namespace Tonvia::Sampler::Fixture
