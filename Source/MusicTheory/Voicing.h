#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::MusicTheory
{
/** The interval list a chord is voiced from, tagged with the kind of source it came from.

    The kinds "song", "artist", "user", "voicing" and "community" hold absolute semitones from the
    reference C; "chord" holds a chord type's own intervals above the root; "named" marks chords
    recognised from notes; every other kind is fitted into a scale when a chord is built with one.
    Never changed after construction; chords may share one.
*/
class Voicing
{
public:
    Voicing (std::vector<int> intervals, juce::String kind, int rootOffset, int transposition);

    /** Whether the intervals are absolute semitones rather than steps fitted into a scale. */
    bool hasAbsoluteKind() const;

    static constexpr const char* chordKind = "chord";
    static constexpr const char* namedKind = "named";
    static constexpr const char* restKind = "rest";

    const std::vector<int> intervals;
    const juce::String kind;

    /** The semitone value that interval 0 stands for. */
    const int rootOffset;

    /** Semitones by which a library voicing is transposed. */
    const int transposition;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Voicing)
};
} // namespace Tonvia::MusicTheory
