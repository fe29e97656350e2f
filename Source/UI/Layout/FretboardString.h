#pragma once

#include "UI/Layout/FretboardNote.h"

#include <memory>
#include <vector>

namespace Tonvia::UI::Layout
{
/** One string of the fretboard: its open tile and frets 1 to 15, laid out across its row.
    Paints nothing itself and takes no clicks. */
class FretboardString : public juce::Component
{
public:
    /** Builds the sixteen tiles of the string. */
    FretboardString (std::shared_ptr<MusicTheory::Note> openNote, int openPitch, int stringSlot);

    /** Builds the tiles again, fret 0 first; an empty open note gives tiles without notes. */
    void refresh (std::shared_ptr<MusicTheory::Note> openNote, int openPitch, int stringSlot);

    /** The open tile at the nut's side, then one tile per fret cell. */
    void resized() override;

    static constexpr int numTiles = 16; ///< the open string and frets 1 to 15

    std::vector<std::unique_ptr<FretboardNote>> tiles; ///< fret 0 first
    std::shared_ptr<MusicTheory::Note> openNote;       ///< the open string's pitch class
    int openPitch = -1;                                ///< MIDI pitch of the open string
    int stringSlot = 0;                                ///< the string's slot in the tuning, 0 = highest
    bool leftHanded = false;                           ///< the open tile sits at the right

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FretboardString)
};
} // namespace Tonvia::UI::Layout
