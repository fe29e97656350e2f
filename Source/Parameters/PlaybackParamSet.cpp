/*
 * Builds the playback, performance and key-binding parameters, and gives the chord-duration choice
 * its two readings, as text and as quarter notes. The constructor runs one method per group, each
 * filling its slots through the base class's define, and then decides which parameters the host
 * sees. Choice values are positions in their text lists, so the order of those lists matters as
 * much as their content.
 */
#include "Parameters/PlaybackParamSet.h"

#include "Parameters/ParameterKinds.h"
#include "Utilities/SaturatingTruncate.h"

namespace Tonvia::Playback
{
namespace
{
using ParamData = ParameterManager::ParamData;
using Tonvia::Parameters::setBool;
using Tonvia::Parameters::setChoices;

const juce::StringArray offOn { "Off", "On" };

void setInt (ParamData& description, float start, float end, float defaultValue)
{
    description.type = ParamData::Int;
    description.range = { start, end, 0.0f, 1.0f };
    description.defaultValue = defaultValue;
}

juce::StringArray getBindZones()
{
    // A zone's position is its choice value, so a name inserted anywhere but at the end renumbers
    // all the zones after it.
    juce::StringArray zones { "None",          "ChordSelection",
                              "ChordSet",      "ScaleSet",
                              "MainTrack",     "CreateProgMain",
                              "CreateProgModulationPath", "CreateProgDestinationScale",
                              "CreateSecScaleModulationPath", "CreateSecScaleDestinationScale" };

    const auto addNumbered = [&zones] (const juce::String& prefix, int first, int last)
    {
        // Both ends are included: 1 to 7 adds seven names.
        for (auto number = first; number <= last; ++number)
            zones.add (prefix + juce::String (number));
    };

    // Ten names come before these, so "CreateModalIntTrack1" is choice 10 and
    // "CreateModalIntTrack7" is 16.
    addNumbered ("CreateModalIntTrack", 1, 7);
    addNumbered ("CreateMediantsTrack", 1, 4);
    addNumbered ("CreateNeoRiemTrack", 1, 4);
    zones.add ("CreateExplore");
    addNumbered ("CreateColoursTrack", 1, 5);
    addNumbered ("CreateSketchTrack", 1, 7);
    // This group counts from 0, unlike those above: "ArrangeTrack_0" is choice 38 and
    // "ArrangeTrack_11" is 49, which becomes the top of the parameter's range.
    addNumbered ("ArrangeTrack_", 0, 11);
    return zones;
}
} // namespace

juce::StringArray getChordDurationDescription()
{
    juce::StringArray durations;

    // Positions 1 to 8 show their own number; only the two ends differ, 0 giving "1/2 Beats" and 9
    // giving "16 Beats". getChordDurationInQuarterNotes repeats this mapping, so the two must
    // change together.
    for (auto i = 0; i < 10; ++i)
        durations.add ((i == 0 ? juce::String ("1/2") : i == 9 ? juce::String ("16") : juce::String (i)) + " Beats");

    return durations;
}

double getChordDurationInQuarterNotes (float choice) noexcept
{
    // The fraction is dropped before limiting, so 3.7 gives 3 quarter notes; -2 ends at choice 0
    // and gives 0.5, while 12 ends at choice 9 and gives 16.
    const auto index = juce::jlimit (0, 9, Utilities::saturatingTruncate (choice));
    return index == 0 ? 0.5 : (index == 9 ? 16.0 : static_cast<double> (index));
}

ParamSet::ParamSet() : Tonvia::Parameters::ParamSet (NumParameters)
{
    defineGlobalPlaybackParameters();
    defineMotionPlaybackParameters();
    defineBindParameters();

    setBool (define (KeysLockChordMute, "keys_lock_chord_mute", "Keys Lock Chord Mute"), 0.0f, offOn);

    for (auto& description : getParams())
        description.isHostParameter = false;

    // Has to come after the loop, which hides every parameter, this one included.
    _getParam (BindZone).isHostParameter = true;
}

void ParamSet::defineGlobalPlaybackParameters()
{
    // Choice 4 is "4 Beats", which converts to 4 quarter notes.
    setChoices (define (ChordDuration, "globalPlayback_chordDuration", "Chord Preview Duration"), getChordDurationDescription(), 4);

    // No type is assigned here, so the description keeps the one it was constructed with. The
    // lowest velocity is 10, so this setting cannot reach 0, which MIDI treats as a note-off.
    auto& velocity = define (DefaultVelocity, "globalPlayback_defaultVelocity", "Tonvia UI Velocity");
    velocity.range = { 10.0f, 127.0f, 1.0f, 1.0f };
    velocity.defaultValue = 110.0f;
    velocity.stringFromValue = [] (float value, int, const ParamData&) { return juce::String (Utilities::saturatingTruncate (value)); };

    setBool (define (SyncToDaw, "globalPlayback_syncToDaw", "Sync To Daw"), 1.0f, offOn);
}

void ParamSet::defineMotionPlaybackParameters()
{
    struct Row
    {
        Index index;
        const char* key;
        const char* name;
        juce::StringArray texts;
        float defaultValue;
    };

    // Each row carries its own index, so the order of rows does not decide the slot. The two texts
    // name the off and on states: Retrigger's default of 1 therefore means "Retrigger", not
    // "Follow".
    const Row rows[] { { PlayQuantize, "play_quantize", "Play Quantize", offOn, 0.0f },
                       { PlayQuantizeTo, "play_quantize_to", "Play Quantize To", { "NextBeat", "ChordDuration" }, 0.0f },
                       { Retrigger, "retrigger", "Perform Mode", { "Follow", "Retrigger" }, 1.0f },
                       { Latch, "latch", "Latch", offOn, 0.0f },
                       { ChordsOnly, "chordsOnly", "Motion on Bound Chords Only", offOn, 0.0f } };

    // The prefix goes before the row's key, as in "midiInput_latch".
    for (const auto& row : rows)
        setBool (define (row.index, juce::String ("midiInput_") + row.key, row.name), row.defaultValue, row.texts);
}

void ParamSet::defineBindParameters()
{
    setChoices (define (BindZone, "bind_zone", "Bind Zone"), getBindZones(), 0);
    setChoices (define (BindMode, "bind_mode", "Active Bind Keys"), { "White", "Black", "All", "True Scale" }, 0);
    setInt (define (BindOctave, "bind_octave", "Bind Octave"), 0.0f, 7.0f, 2.0f);
    // Reaches one octave down or up, with 0 leaving the keys untransposed.
    setInt (define (BindSemiTranspose, "bind_semi_transpose", "Bind Semi transpose"), -12.0f, 12.0f, 0.0f);
}
} // namespace Tonvia::Playback
