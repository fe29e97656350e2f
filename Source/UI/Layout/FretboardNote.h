#pragma once

#include "MusicTheory/Note.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** One tile of the fretboard: the pitch class of its note, coloured by the states the fretboard
    sets. Takes no clicks; the fretboard finds the tile under the pointer itself. */
class FretboardNote : public juce::Component
{
public:
    /** A tile of the note at the MIDI pitch; an empty note and pitch -1 for a slot without a string. */
    FretboardNote (std::shared_ptr<MusicTheory::Note> note, int midiPitch, int stringSlot);

    /** The rounded tile, its note's name and, on C tiles below the top string, the octave. */
    void paint (juce::Graphics& g) override;

    std::shared_ptr<MusicTheory::Note> note; ///< empty on a slot without a string
    int midiPitch;                           ///< -1 when the tile has no note
    int stringSlot;                          ///< the string's slot in the tuning, 0 = highest
    bool highlighted = false;                ///< its pitch is highlighted in the key-state store
    bool mouseOver = false;                  ///< a pointer hovers a tile of its pitch
    bool down = false;                       ///< its pitch sounds
    bool inScale = false;                    ///< its pitch class is in the Browse scale
    bool chordHighlighted = false;           ///< the store highlights its pitch class somewhere

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretboardNote)
};
} // namespace Tonvia::UI::Layout
