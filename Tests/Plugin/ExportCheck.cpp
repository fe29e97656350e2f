// Usage: tonvia_export_check export <wav> <mid>
//        tonvia_export_check arpeggio <mid>
//        tonvia_export_check pitches <wav> <MIDI note>...
// The export check's own side. "export" writes the sine sound 41 into the Sounds folder, puts a bar
// of C major on the main track of a processor prepared at 48 kHz for 512-sample blocks and exports
// it as a 24-bit WAV file and a MIDI file. "arpeggio" adds to that bar a second track playing C4,
// E4, G4 and C5 a quarter note each and exports both as a single-track MIDI file. "pitches"
// requires the WAV file's strongest peaks, half a second in, to be the notes' pitches.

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

constexpr Tonvia::Sequencer::ActionContext edit { true, true, true, true };
constexpr double bar = 3840.0;

void addChordBar (Tonvia::Sequencer::Arrangement& arrangement)
{
    const auto uid = arrangement.createNoteSequenceClip ("chord", true, edit);
    arrangement.getClip (uid)->getNoteSequence()->setChord (std::vector<unsigned char> { 60, 64, 67 }, edit);
    arrangement.getMasterTrack()->attachClip (uid, 0.0, bar, edit);
}

int exportFiles (const juce::File& wav, const juce::File& mid)
{
    if (! Tonvia::Test::builtInSineSound41().writeFiles (Tonvia::Utilities::FileLocations::getSamplesDirectory()))
        return fail ("cannot write the sound");

    Tonvia::Plugin::PluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    addChordBar (*processor.getArrangement());

    if (! processor.exportMidi ({ mid, 0, false }))
        return fail ("the MIDI export failed");

    std::optional<juce::Result> result;
    const auto started = processor.exportAudio ({ wav, 24, sampleRate, true, 0 }, [] (float) {},
                                                [&result] (const juce::Result& outcome) { result = outcome; });

    if (! started || ! Tonvia::Test::pumpMessagesUntil ([&result] { return result.has_value(); }, 60000))
        return fail ("the audio export did not end");

    return result->wasOk() ? 0 : fail (result->getErrorMessage());
}

int exportArpeggio (const juce::File& mid)
{
    Tonvia::Plugin::PluginAudioProcessor processor;
    auto& arrangement = *processor.getArrangement();
    addChordBar (arrangement);

    const auto track = arrangement.getTrack (arrangement.createTrackAtEnd ({ false, "Arpeggio", "", false }, edit));
    const auto uid = arrangement.createNoteSequenceClip ("arpeggio", false, edit);
    auto& notes = *arrangement.getClip (uid)->getNoteSequence();
    auto start = 0.0;

    for (const unsigned char key : { 60, 64, 67, 72 })
    {
        notes.createNote ({ key, 90, start, bar / 4 }, edit);
        start += bar / 4;
    }

    track->attachClip (uid, 0.0, bar, edit);
    return processor.exportMidi ({ mid, 0, true }) ? 0 : fail ("the MIDI export failed");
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

    if (args.size() == 2 && args[0] == "arpeggio")
        return exportArpeggio (juce::File (args[1]));

    if (args.size() > 2 && args[0] == "pitches")
    {
        std::vector<int> notes;
        for (int i = 2; i < args.size(); ++i)
            notes.push_back (args[i].getIntValue());
        return checkPitches (juce::File (args[1]), notes);
    }

    return fail ("usage: export <wav> <mid> | arpeggio <mid> | pitches <wav> <MIDI note>...");
}
