#pragma once

#include "Sampler/SoundManager.h"
#include "Sampler/TonviaSamplerSound.h"

#include "Support/AudioFixtures.h"
#include "Support/ScopedLogCapture.h"

#include <memory>
#include <vector>

namespace Tonvia::Sampler::Fixture
{
/** The sounds of the fixture library: 41 over octaves 0 to 5 (1.5 s, mono, release 0.75), 59 from octave -1
    (stereo, looped in mode 1), 11 (looped in mode 2) and 33, whose D#3 is missing and F#3 unreadable.
*/
Test::FixtureSound feltPiano();
Test::FixtureSound electricGuitar();
Test::FixtureSound dustyNostalgia();
Test::FixtureSound grandPiano();

/** The fixture library, written once per test run. */
const juce::File& getSamplesDirectory();

/** The fixture sound list. */
juce::String getSoundList();

/** A sound manager over the fixture list and library. */
std::unique_ptr<SoundManager> makeManager();

/** The loaded sounds of a synthesiser, in its order. */
std::vector<TonviaSamplerSound*> getSounds (juce::Synthesiser& synth);

/** The voices that are sounding. */
std::vector<juce::SynthesiserVoice*> getActiveVoices (juce::Synthesiser& synth);

using Test::ScopedLogCapture;
} // namespace Tonvia::Sampler::Fixture
