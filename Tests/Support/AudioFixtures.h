#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace Tonvia::Test
{
/** Writes the buffer as a 16-bit FLAC file, replacing any file there; false when it cannot be written. */
bool writeFlac (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate = 44100.0);

/** Writes the buffer as a WAV file (32 bits: floating point), replacing any file there; false when
    it cannot be written. */
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate = 44100.0, int bitsPerSample = 32);

/** Writes the buffer as a 192 kbit/s MP3 file through Debian's `lame` encoder (scripts/setup.sh
    installs it), replacing any file there; false when it cannot be written. */
bool writeMp3 (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate = 44100.0);

/** Writes a FLAC file of one constant level on every channel, so that a test can tell which file plays. */
bool writeDcFlac (const juce::File& file, float level, int numFrames, int numChannels = 1, double sampleRate = 44100.0);

/** A built-in sound for tests: its list entry and sample files of the library's layout, every file one
    constant level (see getFixtureLevel) of its own.
*/
struct FixtureSound
{
    int id = 41;
    juce::String name { "Felt Piano" };
    juce::String group { "Piano" };
    int lowOctave = 0;
    int highOctave = 5;
    int numFrames = 4410;
    int numChannels = 1;

    /** [loop start, loop end, crossfade] for every file; none when the start is negative. */
    int loopStart = -1;
    int loopEnd = -1;
    int crossfadeLength = -1;
    int crossfadeMode = 1;
    double attack = 0.0;
    double release = 0.1;
    double maxSampleLength = 13.0;
    double gain = 1.0;
    /** True writes every file as a sine at its own pitch (amplitude 0.25) instead of one constant level. */
    bool sines = false;

    /** The folder and file-name prefix: the name without blanks. */
    juce::String getFolder() const { return name.removeCharacters (" "); }

    /** The file of a note in an octave, below the sample folder. */
    juce::File getFile (const juce::File& samplesDirectory, const juce::String& note, int octave) const;

    /** The number of sample files. */
    int getNumFiles() const { return 4 * (highOctave - lowOctave + 1); }

    /** The list entry, in the embedded list's form. */
    juce::var toListEntry() const;

    /** Writes every sample file below the sample folder; false when one cannot be written. */
    bool writeFiles (const juce::File& samplesDirectory) const;
};

/** Sound 41 laid out as the embedded sound list names its files, each 3 s long: written into a test or
    benchmark home, it lets the built-in sampler sound through a whole chord of a project.
*/
inline FixtureSound builtInSound41() { return { .numFrames = 3 * 44100 }; }

/** Sound 41 with every file a 3 s sine at its pitch, so a render's spectrum shows the notes played. */
inline FixtureSound builtInSineSound41() { return { .numFrames = 3 * 44100, .sines = true }; }

/** The MIDI note a fixture file of the note name (one of fixtureNotes) and octave plays at its own pitch. */
int getFixtureRootNote (const juce::String& note, int octave);

/** Writes a mono 16-bit FLAC file of a sine at the frequency. */
bool writeSineFlac (const juce::File& file, double frequency, float amplitude, int numFrames, double sampleRate = 44100.0);

/** Renders the built-in sound of the uid into the sample folder with the project's own generator,
    tools/sounds/render.py (fluidsynth and sox, which scripts/setup.sh installs), as a set-up does;
    false when that fails. */
bool renderLibrarySound (int uid, const juce::File& samplesDirectory);

/** A sound's files below a sample folder while it lives; its folder is deleted afterwards. */
class ScopedFixtureSound
{
public:
    ScopedFixtureSound (const FixtureSound& sound, const juce::File& samplesDirectory);
    ~ScopedFixtureSound();

    /** Whether every file could be written. */
    bool wasWritten() const noexcept { return written; }

private:
    juce::File folder;
    bool written;

    JUCE_DECLARE_NON_COPYABLE (ScopedFixtureSound)
};

/** The notes of every fixture sound. */
inline const juce::StringArray fixtureNotes { "C", "D#", "F#", "A" };

/** The level of the file with this index in file order: (index + 1) / 64, exact in 16 bits. */
inline float getFixtureLevel (int fileIndex) { return static_cast<float> (fileIndex + 1) / 64.0f; }

/** A sound list text of these entries. */
juce::String toSoundListJson (const juce::Array<juce::var>& entries);
} // namespace Tonvia::Test
