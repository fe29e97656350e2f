#pragma once

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class ChordType;
class Note;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Sequencer::Expression
{
/** Where the melodic motion takes the scale a phrase goes into: from the chord itself, or the
    scale the chord is judged in. Stored as an int. */
enum class PhrasePlayMode : int
{
    Chord = 0,
    Scale = 1
};

/** The scale a melodic phrase is transposed into over one chord; empty when none fits, and the
    phrase then keeps its own scale.

    In Scale mode it is the chord scale. In Chord mode a chord with root and type gets the scale
    of its quality, or with `modeSearch` the mode of the major, harmonic minor, melodic minor and
    harmonic major families on its root that holds most of the notes and then misses fewest notes
    of the chord scale (a tie goes to the chord scale's own family). Failing that, the key analysis
    of the notes gives its best seven-note scale on the chord's root (or the notes' own root).
    Reads the music catalogues and runs an analysis: allocates and locks. */
std::shared_ptr<MusicTheory::Scale> getDestinationPhraseScale (const std::vector<int>& midiNotes,
                                                               const std::shared_ptr<MusicTheory::Note>& root,
                                                               const std::shared_ptr<MusicTheory::ChordType>& chordType,
                                                               std::shared_ptr<MusicTheory::Scale> chordScale,
                                                               PhrasePlayMode mode,
                                                               bool modeSearch);
} // namespace Tonvia::Sequencer::Expression
