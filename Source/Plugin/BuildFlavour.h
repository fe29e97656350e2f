#pragma once

namespace Tonvia::Plugin
{
/** Which of the three bundles a processor serves. Each bundle's entry point fixes it when it
    creates the processor; the state, presets and preferences are the same in all three. */
enum class BuildFlavour
{
    /** "Tonvia 3": a synth with a side-chain input that it never passes on. */
    Instrument,
    /** "Tonvia 3 Control": a MIDI effect that passes its input through and takes any layout. */
    Control,
    /** "Tonvia 3 Audio": an audio effect that passes its input through and sends no MIDI. */
    Audio
};
} // namespace Tonvia::Plugin
