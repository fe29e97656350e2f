// Usage: tonvia_render_check prepare <state file>
//        tonvia_render_check check <first wav> <second wav> <first saved block> <second saved block>
//        tonvia_render_check tone <wav> <Hz> <gain> | silence <wav>
//        tonvia_render_check sound | pitch <wav> <Hz> <cents>
// The host checks' own side. "sound" writes the sine sound 41 into the Sounds folder. "prepare"
// writes it and, with a processor of this process, a state holding a bar of C major, then A minor,
// on the main track and the voice grouping type off its default. "check" hears the chords in both
// renders, requires them equal to −90 dBFS and the two saved blocks equal. "tone" requires a render
// of a sine input to carry it (its peak within 5 cents, its level within 0.5 dB), "silence" one to
// stay below −90 dBFS. "pitch" requires a render's strongest peak within the cents of the frequency.

#include "Plugin/PluginProcessor.h"
#include "Support/AudioFixtures.h"
#include "Support/Spectrum.h"
#include "Utilities/FileLocations.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
constexpr double beatSeconds = 0.5; // 120 BPM
// The chords share the keys 60 and 64, so only 67 against 57 tells them apart.
const std::vector<int> firstChord { 60, 64, 67 }, secondChord { 57, 60, 64 };

// Returns 1 so that a caller can report the problem and give the exit code in a single return
// statement.
int fail (const juce::String& message)
{
    std::cerr << "render check failed: " << message << std::endl;
    return 1;
}

int writeSound()
{
    return Tonvia::Test::builtInSineSound41().writeFiles (Tonvia::Utilities::FileLocations::getSamplesDirectory())
               ? 0
               : fail ("cannot write the sound");
}

int prepare (const juce::File& stateFile)
{
    // The reason has already been printed by `writeSound`, so nothing is added here.
    if (writeSound() != 0)
        return 1;

    constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };
    Tonvia::Plugin::PluginAudioProcessor processor;
    auto& arrangement = *processor.getArrangement();

    // Each clip is 3840 long and the second starts at 3840, so the chords follow each other
    // without gap or overlap. Four beats to the bar make that 960 per beat.
    for (const auto& [keys, start] : { std::pair { firstChord, 0.0 }, { secondChord, 3840.0 } })
    {
        const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
        arrangement.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> (keys.begin(), keys.end()), edit);
        arrangement.getMasterTrack()->attachClip (uid, start, 3840.0, edit);
    }

    // A value off its default shows whether the state really carries parameters; a default would
    // look right even if it were lost. It has to be set before the state is taken below.
    processor.getParameterManager().setValueFloat ("global_voice_grouping_type", 3.0f, true);
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return stateFile.replaceWithData (block.getData(), block.getSize()) ? 0 : fail ("cannot write the state");
}

// Gives no value when the file cannot be read as a WAV, which callers must check before they use
// the audio.
std::optional<juce::AudioBuffer<float>> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes over the stream, hence the release; the `true` has the stream deleted if no
    // reader can be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return std::nullopt;

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

bool hearsChord (const juce::AudioBuffer<float>& audio, double beat, const std::vector<int>& notes, const juce::String& name)
{
    // Beat 1 starts at sample 1 × 0.5 × 48000 = 24000 and beat 5 at 120000, each one beat into its
    // bar and so past the chord's onset. The rate is assumed, not read from the file, so renders
    // must be at 48 kHz. Three peaks are asked for because a chord has three notes, and only the
    // first channel is heard.
    const auto peaks = Tonvia::Test::findStrongestPeaks (audio.getReadPointer (0), audio.getNumSamples(),
                                                         static_cast<int> (beat * beatSeconds * 48000.0), 48000.0, 3);
    // Beats are counted from zero in the code and from one in the output, so 1.0 prints as beat 2.
    std::cout << name << " beat " << beat + 1 << ":";
    for (const auto peak : peaks)
        std::cout << " " << juce::String (peak, 2) << " Hz";
    const auto matches = Tonvia::Test::peaksMatchNotes (peaks, notes, 15.0);
    std::cout << (matches ? " (the chord's pitches)" : " (not the chord's pitches)") << "\n";
    return matches;
}

// Expects exactly four paths: the two renders, then the two saved blocks in the same order.
int check (const juce::StringArray& files)
{
    const auto first = readWav (juce::File (files[0])), second = readWav (juce::File (files[1]));
    if (! first.has_value() || ! second.has_value())
        return fail ("cannot read the renders");

    auto heard = true;
    for (const auto* render : { &*first, &*second })
    {
        const auto name = render == &*first ? "first render" : "second render";
        // The call stands before `&& heard` so that it runs, and prints its peaks, even after an
        // earlier chord has failed.
        heard = hearsChord (*render, 1.0, firstChord, name) && heard;
        heard = hearsChord (*render, 5.0, secondChord, name) && heard;
    }

    // Must come before the loop below, which reads the second render within the bounds of the
    // first.
    if (first->getNumSamples() != second->getNumSamples() || first->getNumChannels() != second->getNumChannels())
        return fail ("the renders differ in length");

    float difference = 0.0f;
    for (int channel = 0; channel < first->getNumChannels(); ++channel)
        for (int i = 0; i < first->getNumSamples(); ++i)
            difference = std::max (difference, std::abs (first->getSample (channel, i) - second->getSample (channel, i)));
    // The floor of −300 stands in for a difference of zero, whose logarithm does not exist, so
    // identical renders print as −300 dBFS.
    const auto differenceDb = juce::Decibels::gainToDecibels (difference, -300.0f);
    std::cout << "renders differ by " << juce::String (differenceDb, 1) << " dBFS at most\n";

    juce::MemoryBlock savedFirst, savedSecond;
    // The size check keeps two empty or nearly empty files from passing as equal states.
    const auto sameState = juce::File (files[2]).loadFileAsData (savedFirst) && juce::File (files[3]).loadFileAsData (savedSecond)
                           && savedFirst.getSize() > 16 && savedFirst == savedSecond;
    std::cout << (sameState ? "both instances save the same state\n" : "the instances save different states\n");

    return heard && differenceDb < -90.0f && sameState ? 0 : fail ("see above");
}
// The first quarter second is left out: the host's first blocks may come before the input does.
int checkTone (const juce::File& file, double frequency, float gain)
{
    const auto audio = readWav (file);
    if (! audio.has_value())
        return fail ("cannot read " + file.getFullPathName());

    // 0.25 × 48000 = 12000 samples, so a render has to be longer than that for anything to be
    // measured.
    const auto start = static_cast<int> (0.25 * 48000.0);
    auto matches = true;
    for (int channel = 0; channel < audio->getNumChannels(); ++channel)
    {
        const auto peaks = Tonvia::Test::findStrongestPeaks (audio->getReadPointer (channel), audio->getNumSamples(), start, 48000.0, 1);
        // With no peak at all the distance is set to 1200 cents, a whole octave, which is far
        // beyond the 5 allowed and fails the channel.
        const auto cents = peaks.empty() ? 1200.0 : Tonvia::Test::centsBetween (peaks[0], frequency);
        // The RMS level of a sine is its peak divided by √2, so a gain of 0.5 is expected at about
        // 0.354, or −9 dB. The result is the difference from that: 0 means unchanged, a negative
        // value quieter.
        const auto levelDb = juce::Decibels::gainToDecibels (audio->getRMSLevel (channel, start, audio->getNumSamples() - start))
                             - juce::Decibels::gainToDecibels (gain / juce::MathConstants<float>::sqrt2);
        std::cout << "channel " << channel + 1 << ": peak " << (peaks.empty() ? 0.0 : peaks[0]) << " Hz (" << juce::String (cents, 2)
                  << " cents), level " << juce::String (levelDb, 2) << " dB from the input's\n";
        // Each channel has to pass. The line above has already printed this one, so a failure
        // still leaves figures for all of them.
        matches = matches && std::abs (cents) <= 5.0 && std::abs (levelDb) <= 0.5f;
    }
    return matches ? 0 : fail ("the input did not come through");
}

int checkPitch (const juce::File& file, double frequency, double toleranceCents)
{
    const auto audio = readWav (file);
    if (! audio.has_value())
        return fail ("cannot read " + file.getFullPathName());

    const auto peaks = Tonvia::Test::findStrongestPeaks (audio->getReadPointer (0), audio->getNumSamples(), 0, 48000.0, 1);
    // A silent render has no peak, so this must be ruled out before `peaks[0]` is read.
    if (peaks.empty())
        return fail ("the render is silent");

    const auto cents = Tonvia::Test::centsBetween (peaks[0], frequency);
    std::cout << "strongest peak " << juce::String (peaks[0], 2) << " Hz, " << juce::String (cents, 2) << " cents from " << frequency << " Hz\n";
    return std::abs (cents) <= toleranceCents ? 0 : fail ("the render is not at the pitch");
}

int checkSilence (const juce::File& file)
{
    const auto audio = readWav (file);
    if (! audio.has_value())
        return fail ("cannot read " + file.getFullPathName());

    // The largest sample of all channels over the whole render, with the start included, unlike in
    // `checkTone`. Complete silence reads as −300.
    const auto peakDb = juce::Decibels::gainToDecibels (audio->getMagnitude (0, audio->getNumSamples()), -300.0f);
    std::cout << "peak " << juce::String (peakDb, 1) << " dBFS\n";
    return peakDb < -90.0f ? 0 : fail ("the input came through");
}
} // namespace

int main (int argc, char* argv[])
{
    // Keeps JUCE's message system alive for the whole run, which the processor in `prepare` relies
    // on.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // The program's own name is not in `args`, so the counts are the command plus its values. A
    // known command with the wrong number of values falls through to the usage message and exit
    // code 1.
    if (args.size() == 2 && args[0] == "prepare")
        return prepare (juce::File (args[1]));
    if (args.size() == 5 && args[0] == "check")
        return check (juce::StringArray (args.begin() + 1, 4));
    if (args.size() == 4 && args[0] == "tone")
        return checkTone (juce::File (args[1]), args[2].getDoubleValue(), args[3].getFloatValue());
    if (args.size() == 2 && args[0] == "silence")
        return checkSilence (juce::File (args[1]));
    if (args.size() == 1 && args[0] == "sound")
        return writeSound();
    if (args.size() == 4 && args[0] == "pitch")
        return checkPitch (juce::File (args[1]), args[2].getDoubleValue(), args[3].getDoubleValue());
    return fail ("usage: prepare <state> | check <wav> <wav> <saved> <saved> | tone <wav> <Hz> <gain> | silence <wav> | sound"
                 " | pitch <wav> <Hz> <cents>");
}
