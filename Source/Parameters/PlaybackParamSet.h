#pragma once

#include "Parameters/ParamSet.h"

namespace Tonvia::Playback
{
/** The 10 chord-duration texts, "1/2 Beats" to "16 Beats". */
juce::StringArray getChordDurationDescription();

/** The chord duration in quarter notes of a chord-duration choice: 0 is half a quarter note, 9
    is 16, the others are themselves. The choice is truncated and kept within the choices. */
double getChordDurationInQuarterNotes (float choice) noexcept;

/** The 13 parameters of playback, MIDI-input performance, key binding and keys lock; all hidden
    except the bind zone. */
class ParamSet : public Tonvia::Parameters::ParamSet
{
public:
    /** Indices of the set, shared with the processor's reactions and the panels. */
    enum Index
    {
        ChordDuration = 0,
        DefaultVelocity,
        SyncToDaw,
        PlayQuantize,
        PlayQuantizeTo,
        Retrigger,
        Latch,
        ChordsOnly,
        BindZone,
        BindMode,
        BindOctave,
        BindSemiTranspose,
        KeysLockChordMute,
        NumParameters
    };

    ParamSet();

private:
    void defineGlobalPlaybackParameters();
    void defineMotionPlaybackParameters();
    void defineBindParameters();
};
} // namespace Tonvia::Playback
