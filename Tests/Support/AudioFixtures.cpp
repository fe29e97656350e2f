/*
 * Synthesises audio in memory and writes it to disk as FLAC, WAV or MP3, and lays out whole sample
 * folders with a matching list entry. The constant-level and sine writers fill a buffer and end in
 * writeFlac, while writeMp3 goes through a temporary WAV and an external encoder.
 * FixtureSound::writeFiles and toListEntry must agree on folder, file names, notes and octaves,
 * because the entry describes the files the other writes. Failures come back as false rather than
 * as exceptions.
 */
#include "Support/AudioFixtures.h"

namespace Tonvia::Test
{
bool writeFlac (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    (void) file.deleteFile();
    (void) file.getParentDirectory().createDirectory();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::FlacAudioFormat flac;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        flac.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), 16, {}, 0));

    if (writer == nullptr)
        return false;

    (void) stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample)
{
    (void) file.deleteFile();
    (void) file.getParentDirectory().createDirectory();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream == nullptr ? nullptr
                          : format.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()),
                                                    bitsPerSample, {}, 0));

    if (writer == nullptr)
        return false;

    (void) stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool writeMp3 (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The intermediate file lies beside the target: "chord.mp3" gives "chord.encoding.wav".
    const auto wav = file.withFileExtension ("encoding.wav");
    (void) file.deleteFile();

    if (! writeWav (wav, audio, sampleRate, 16))
        return false;

    juce::ChildProcess lame;
    // The chain stops at the first failure, so the exit code is read only after lame has ended
    // within 60 seconds. The arguments go as an array, so paths with blanks need no quoting.
    const auto encoded = lame.start (juce::StringArray { "lame", "--quiet", "-b", "192", wav.getFullPathName(), file.getFullPathName() })
                         && lame.waitForProcessToFinish (60000) && lame.getExitCode() == 0;
    (void) wav.deleteFile();
    return encoded && file.existsAsFile();
}

bool writeDcFlac (const juce::File& file, float level, int numFrames, int numChannels, double sampleRate)
{
    juce::AudioBuffer<float> audio (numChannels, numFrames);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (channel), level, numFrames);

    return writeFlac (file, audio, sampleRate);
}

bool renderLibrarySound (int uid, const juce::File& samplesDirectory)
{
    juce::ChildProcess renderer;
    // Renders this one sound with a single job and allows it two minutes; a timeout counts as
    // failure, like a non-zero exit code.
    return renderer.start (juce::StringArray { "python3", juce::String (TONVIA_SOUND_TOOLS) + "/render.py", "--out",
                                               samplesDirectory.getFullPathName(), "--only", juce::String (uid), "--jobs", "1" })
           && renderer.waitForProcessToFinish (120000) && renderer.getExitCode() == 0;
}

juce::File FixtureSound::getFile (const juce::File& samplesDirectory, const juce::String& note, int octave) const
{
    // With the default name, D# in octave 3 is "FeltPiano/FeltPiano-D#3.flac".
    return samplesDirectory.getChildFile (getFolder()).getChildFile (getFolder() + "-" + note + juce::String (octave) + ".flac");
}

juce::var FixtureSound::toListEntry() const
{
    auto* params = new juce::DynamicObject();
    params->setProperty ("attack", attack);
    params->setProperty ("release", release);
    params->setProperty ("maxSampleLength", maxSampleLength);
    params->setProperty ("gain", gain);
    params->setProperty ("crossfadeMode", crossfadeMode);

    juce::Array<juce::var> loops;

    // The list holds one triple per file, all alike: octaves 0 to 5 with four notes each give 24.
    // Without a loop the array stays empty, but the entry still carries it.
    if (loopStart >= 0)
        for (int i = 0; i < getNumFiles(); ++i)
            loops.add (juce::Array<juce::var> { loopStart, loopEnd, crossfadeLength });

    juce::Array<juce::var> notes;

    for (const auto& note : fixtureNotes)
        notes.add (note);

    auto* entry = new juce::DynamicObject();
    entry->setProperty ("id", id);
    entry->setProperty ("name", name);
    entry->setProperty ("folder", getFolder());
    // Only the prefix: note name, octave and extension complete it, as getFile does.
    entry->setProperty ("filename", getFolder() + "-");
    entry->setProperty ("extension", ".flac");
    entry->setProperty ("group", group);
    entry->setProperty ("priority", 1000);
    entry->setProperty ("pack", "essential");
    entry->setProperty ("params", params);
    entry->setProperty ("notes", notes);
    entry->setProperty ("octaveRange", juce::Array<juce::var> { lowOctave, highOctave });
    entry->setProperty ("loopPoints", loops);
    entry->setProperty ("reverb", new juce::DynamicObject());
    return entry;
}

int getFixtureRootNote (const juce::String& note, int octave)
{
    // The sampler's layout: C of octave 0 is MIDI note 24.
    return 24 + 12 * octave + 3 * fixtureNotes.indexOf (note);
}

bool writeSineFlac (const juce::File& file, double frequency, float amplitude, int numFrames, double sampleRate)
{
    juce::AudioBuffer<float> audio (1, numFrames);
    // The phase advance per sample in radians. Multiplying it by the index in double keeps
    // rounding errors from adding up over a long file.
    const auto step = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    for (int i = 0; i < numFrames; ++i)
        audio.setSample (0, i, amplitude * static_cast<float> (std::sin (step * i)));

    return writeFlac (file, audio, sampleRate);
}

bool FixtureSound::writeFiles (const juce::File& samplesDirectory) const
{
    // Counts files across octaves, so each gets its own level: D# in octave 1, with the lowest
    // octave 0, has index 5 and level 6/64 = 0.09375. Changing the loop order would change which
    // level belongs to which note.
    int index = 0;

    for (int octave = lowOctave; octave <= highOctave; ++octave)
    {
        for (const auto& note : fixtureNotes)
        {
            const auto file = getFile (samplesDirectory, note, octave);
            const auto frequency = juce::MidiMessage::getMidiNoteInHertz (getFixtureRootNote (note, octave));
            const auto written = sines ? writeSineFlac (file, frequency, 0.25f, numFrames)
                                       : writeDcFlac (file, getFixtureLevel (index), numFrames, numChannels);
            ++index;

            // Stops at the first failure and leaves the files written so far; ScopedFixtureSound
            // removes them with the folder.
            if (! written)
                return false;
        }
    }

    return true;
}

ScopedFixtureSound::ScopedFixtureSound (const FixtureSound& sound, const juce::File& samplesDirectory)
    : folder (samplesDirectory.getChildFile (sound.getFolder())),
      written (sound.writeFiles (samplesDirectory))
{
}

ScopedFixtureSound::~ScopedFixtureSound()
{
    (void) folder.deleteRecursively();
}

juce::String toSoundListJson (const juce::Array<juce::var>& entries)
{
    return juce::JSON::toString (entries);
}
} // namespace Tonvia::Test
