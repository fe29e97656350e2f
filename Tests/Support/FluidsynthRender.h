#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::Test
{
/** One chord of a rendered passage: its MIDI notes, held for `seconds`, then `restAfter`
    seconds of nothing before the next one starts, struck at `velocity`. */
struct TimedChord
{
    std::vector<int> notes;
    double seconds = 2.0, restAfter = 0.0;
    int velocity = 96;
};

/** Chords rendered by fluidsynth from Debian's General MIDI font, as tools/sounds/render.py
    runs it: a MIDI file of the chords at their times, one program (and, when `bassProgram` is
    a program, each chord's lowest note on that one), at 120 BPM, then `silenceSeconds` of
    nothing, rendered to a 32-bit float stereo WAV. A `modulation` wheel above 0 plays every
    note with that depth of vibrato. */
inline bool renderWithFluidsynth (const std::vector<TimedChord>& chords, int program, double silenceSeconds, double sampleRate,
                                  const juce::File& wav, int bassProgram = -1, int modulation = 0)
{
    constexpr int ticksPerQuarter = 960;
    const auto ticksPerSecond = 2.0 * ticksPerQuarter;
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::programChange (1, program));

    if (bassProgram >= 0)
        track.addEvent (juce::MidiMessage::programChange (2, bassProgram));

    if (modulation > 0)
        for (const auto channel : { 1, 2 })
            track.addEvent (juce::MidiMessage::controllerEvent (channel, 1, modulation));

    double start = 0.0;

    for (const auto& chord : chords)
    {
        for (const auto note : chord.notes)
        {
            const auto channel = bassProgram >= 0 && note == chord.notes.front() ? 2 : 1;
            auto on = juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (chord.velocity));
            on.setTimeStamp (start * ticksPerSecond);
            auto off = juce::MidiMessage::noteOff (channel, note);
            off.setTimeStamp ((start + chord.seconds) * ticksPerSecond - 1.0);
            track.addEvent (on);
            track.addEvent (off);
        }

        start += chord.seconds + chord.restAfter;
    }

    auto end = juce::MidiMessage::endOfTrack();
    end.setTimeStamp ((start + silenceSeconds) * ticksPerSecond);
    track.addEvent (end);
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (track);

    const auto mid = wav.withFileExtension ("mid");
    mid.deleteFile();
    wav.deleteFile();
    {
        juce::FileOutputStream stream (mid);

        if (! stream.openedOk() || ! file.writeTo (stream))
            return false;
    }

    juce::ChildProcess fluidsynth;
    const juce::StringArray command { "fluidsynth", "-ni", "-F", wav.getFullPathName(), "-O", "float",
                                      "-r", juce::String (sampleRate), "-R", "0", "-C", "0",
                                      "-o", "synth.dynamic-sample-loading=1", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                      mid.getFullPathName() };
    return fluidsynth.start (command) && fluidsynth.waitForProcessToFinish (60000) && fluidsynth.getExitCode() == 0
           && wav.existsAsFile();
}

/** The chords one after another, each `secondsPerChord` long, then `silenceSeconds` of nothing. */
inline bool renderWithFluidsynth (const std::vector<std::vector<int>>& chords, int program, double secondsPerChord,
                                  double silenceSeconds, double sampleRate, const juce::File& wav)
{
    std::vector<TimedChord> timed;

    for (const auto& notes : chords)
        timed.push_back ({ notes, secondsPerChord, 0.0 });

    return renderWithFluidsynth (timed, program, silenceSeconds, sampleRate, wav);
}
} // namespace Tonvia::Test
