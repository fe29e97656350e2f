#include "Parameters/PlaybackParamSet.h"

#include "Parameters/ChoiceParameter.h"
#include "Utilities/SaturatingTruncate.h"

namespace Tonvia::Playback
{
namespace
{
using ParamData = ParameterManager::ParamData;
using Tonvia::Parameters::setChoices;

const juce::StringArray offOn { "Off", "On" };

void setBool (ParamData& description, const juce::StringArray& texts, float defaultValue)
{
    description.type = ParamData::Bool;
    description.choices = texts;
    description.defaultValue = defaultValue;
}

void setInt (ParamData& description, float start, float end, float defaultValue)
{
    description.type = ParamData::Int;
    description.range = { start, end, 0.0f, 1.0f };
    description.defaultValue = defaultValue;
}

juce::StringArray getBindZones()
{
    juce::StringArray zones { "None",          "ChordSelection",
                              "ChordSet",      "ScaleSet",
                              "MainTrack",     "CreateProgMain",
                              "CreateProgModulationPath", "CreateProgDestinationScale",
                              "CreateSecScaleModulationPath", "CreateSecScaleDestinationScale" };

    const auto addNumbered = [&zones] (const juce::String& prefix, int first, int last)
    {
        for (auto number = first; number <= last; ++number)
            zones.add (prefix + juce::String (number));
    };

    addNumbered ("CreateModalIntTrack", 1, 7);
    addNumbered ("CreateMediantsTrack", 1, 4);
    addNumbered ("CreateNeoRiemTrack", 1, 4);
    zones.add ("CreateExplore");
    addNumbered ("CreateColoursTrack", 1, 5);
    addNumbered ("CreateSketchTrack", 1, 7);
    addNumbered ("ArrangeTrack_", 0, 11);
    return zones;
}
} // namespace

juce::StringArray getChordDurationDescription()
{
    juce::StringArray durations;

    for (auto i = 0; i < 10; ++i)
        durations.add ((i == 0 ? juce::String ("1/2") : i == 9 ? juce::String ("16") : juce::String (i)) + " Beats");

    return durations;
}

ParamSet::ParamSet() : Tonvia::Parameters::ParamSet (NumParameters)
{
    defineGlobalPlaybackParameters();
    defineMotionPlaybackParameters();
    defineBindParameters();

    auto& chordMute = _getParam (KeysLockChordMute);
    chordMute.paramID = "keys_lock_chord_mute";
    chordMute.name = "Keys Lock Chord Mute";
    setBool (chordMute, offOn, 0.0f);

    for (auto& description : getParams())
        description.isHostParameter = false;

    _getParam (BindZone).isHostParameter = true;
}

void ParamSet::defineGlobalPlaybackParameters()
{
    auto& duration = _getParam (ChordDuration);
    duration.paramID = "globalPlayback_chordDuration";
    duration.name = "Chord Preview Duration";
    setChoices (duration, getChordDurationDescription(), 4);

    auto& velocity = _getParam (DefaultVelocity);
    velocity.paramID = "globalPlayback_defaultVelocity";
    velocity.name = "Tonvia UI Velocity";
    velocity.range = { 10.0f, 127.0f, 1.0f, 1.0f };
    velocity.defaultValue = 110.0f;
    velocity.stringFromValue = [] (float value, int, const ParamData&) { return juce::String (Utilities::saturatingTruncate (value)); };

    auto& sync = _getParam (SyncToDaw);
    sync.paramID = "globalPlayback_syncToDaw";
    sync.name = "Sync To Daw";
    setBool (sync, offOn, 1.0f);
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

    const Row rows[] { { PlayQuantize, "play_quantize", "Play Quantize", offOn, 0.0f },
                       { PlayQuantizeTo, "play_quantize_to", "Play Quantize To", { "NextBeat", "ChordDuration" }, 0.0f },
                       { Retrigger, "retrigger", "Perform Mode", { "Follow", "Retrigger" }, 1.0f },
                       { Latch, "latch", "Latch", offOn, 0.0f },
                       { ChordsOnly, "chordsOnly", "Motion on Bound Chords Only", offOn, 0.0f } };

    for (const auto& row : rows)
    {
        auto& description = _getParam (row.index);
        description.paramID = juce::String ("midiInput_") + row.key;
        description.name = row.name;
        setBool (description, row.texts, row.defaultValue);
    }
}

void ParamSet::defineBindParameters()
{
    auto& zone = _getParam (BindZone);
    zone.paramID = "bind_zone";
    zone.name = "Bind Zone";
    setChoices (zone, getBindZones(), 0);

    auto& mode = _getParam (BindMode);
    mode.paramID = "bind_mode";
    mode.name = "Active Bind Keys";
    setChoices (mode, { "White", "Black", "All", "True Scale" }, 0);

    auto& octave = _getParam (BindOctave);
    octave.paramID = "bind_octave";
    octave.name = "Bind Octave";
    setInt (octave, 0.0f, 7.0f, 2.0f);

    auto& transpose = _getParam (BindSemiTranspose);
    transpose.paramID = "bind_semi_transpose";
    transpose.name = "Bind Semi transpose";
    setInt (transpose, -12.0f, 12.0f, 0.0f);
}
} // namespace Tonvia::Playback
