// Usage: tonvia_export_check export <wav> <mid>
//        tonvia_export_check pitches <wav> <MIDI note>...
// The export check's own side. "export" writes the sine sound 41 into the Sounds folder, puts a bar
// of C major on the main track of a processor prepared at 48 kHz for 512-sample blocks and exports
// it as a 24-bit WAV file and a MIDI file. "pitches" requires the WAV file's strongest peaks, half a
// second in, to be the notes' pitches.

#include "Plugin/PluginProcessor.h"
#include "Support/AudioFixtures.h"
#include "Support/MessagePump.h"
#include "Support/Spectrum.h"
#include "Utilities/FileLocations.h"

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

int fail (const juce::String& message)
{
    std::cerr << "export check failed: " << message << std::endl;
    return 1;
}

int exportFiles (const juce::File& wav, const juce::File& mid)
{
    if (! Tonvia::Test::builtInSineSound41().writeFiles (Tonvia::Utilities::FileLocations::getSamplesDirectory()))
        return fail ("cannot write the sound");

    constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };
    Tonvia::Plugin::PluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);

    auto& arrangement = *processor.getArrangement();
    const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
    arrangement.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, edit);
    arrangement.getMasterTrack()->attachClip (uid, 0.0, 3840.0, edit);

    if (! processor.exportMidi ({ mid, 0, false }))
        return fail ("the MIDI export failed");

    std::optional<juce::Result> result;
    const auto started = processor.exportAudio ({ wav, 24, sampleRate, true, 0 }, [] (float) {},
                                                [&result] (const juce::Result& outcome) { result = outcome; });

    if (! started || ! Tonvia::Test::pumpMessagesUntil ([&result] { return result.has_value(); }, 60000))
        return fail ("the audio export did not end");

    return result->wasOk() ? 0 : fail (result->getErrorMessage());
}

int checkPitches (const juce::File& wav, const std::vector<int>& notes)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (wav.createInputStream().release(), true));

    if (reader == nullptr)
        return fail ("cannot read " + wav.getFullPathName());

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

    const auto peaks = Tonvia::Test::findStrongestPeaks (audio.getReadPointer (0), audio.getNumSamples(), static_cast<int> (0.5 * reader->sampleRate),
                                                         reader->sampleRate, static_cast<int> (notes.size()));
    std::cout << "strongest peaks:";
    for (const auto peak : peaks)
        std::cout << " " << juce::String (peak, 2) << " Hz";
    std::cout << "\n";
    return Tonvia::Test::peaksMatchNotes (peaks, notes, 15.0) ? 0 : fail ("not the chord's pitches");
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.size() == 3 && args[0] == "export")
        return exportFiles (juce::File (args[1]), juce::File (args[2]));

    if (args.size() > 2 && args[0] == "pitches")
    {
        std::vector<int> notes;
        for (int i = 2; i < args.size(); ++i)
            notes.push_back (args[i].getIntValue());
        return checkPitches (juce::File (args[1]), notes);
    }

    return fail ("usage: export <wav> <mid> | pitches <wav> <MIDI note>...");
}
