#pragma once

#include "Playback/PlaybackEngine.h"
#include "Support/FakeEngineHost.h"

#include <ostream>
#include <vector>

namespace Tonvia::Test
{
/** A position playing at the ppq, 120 bpm unless given, in 4/4 unless given. */
inline juce::AudioPlayHead::PositionInfo playingAt (double ppq, double bpm = 120.0, int numerator = 4, int denominator = 4)
{
    juce::AudioPlayHead::PositionInfo position;
    position.setIsPlaying (true);
    position.setBpm (bpm);
    position.setPpqPosition (ppq);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    return position;
}

/** One MIDI event as a test reads it. */
struct Event
{
    int sample;
    bool isOn;
    int note;
    int channel;

    bool operator== (const Event&) const = default;
};

inline std::ostream& operator<< (std::ostream& stream, const Event& event)
{
    return stream << (event.isOn ? "on " : "off ") << event.note << " @" << event.sample << " ch" << event.channel;
}

/** The note events of a buffer. */
inline std::vector<Event> notesOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> events;

    for (const auto metadata : midi)
        if (const auto message = metadata.getMessage(); message.isNoteOnOrOff())
            events.push_back ({ metadata.samplePosition, message.isNoteOn(), message.getNoteNumber(), message.getChannel() });

    return events;
}

/** A track of the host's arrangement with one chord clip of the keys over [start, start + length) ticks. */
inline std::shared_ptr<Sequencer::Track> makeTrackWithChord (FakeEngineHost& host, bool isMaster, const std::vector<unsigned char>& keys,
                                                            double start, double length)
{
    auto track = host.project.makeTrack (*host.arrangement, isMaster);
    const auto clip = host.project.makeChordClip (*host.arrangement, keys);
    track->attachClip (clip, start, length, ProjectFixture::userEdit);
    return track;
}

/** A further track of the host's arrangement with one empty clip over [start, start + length) ticks,
    which plays the master track's chords under it. */
inline std::shared_ptr<Sequencer::Track> makeFollowerTrack (FakeEngineHost& host, double start, double length)
{
    auto track = host.project.makeTrack (*host.arrangement, false);
    track->attachClip (host.arrangement->createNoteSequenceClip ("follower", false, ProjectFixture::userEdit), start, length,
                       ProjectFixture::userEdit);
    return track;
}
} // namespace Tonvia::Test
