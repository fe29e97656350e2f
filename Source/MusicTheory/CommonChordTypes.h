#pragma once

#include <juce_core/juce_core.h>

#include <bitset>
#include <vector>

namespace Tonvia::MusicTheory
{
class ChordTypeData;

/** The lead-sheet vocabulary among a catalogue's chord types, and how well they read played notes.

    The same notes usually fit several types on different roots (E G Bb C is both C 7 and E dim #5);
    recognition prefers the reading a musician would write on a chord chart: a common type with all
    its tones, or with only the tones that players leave out.
*/
class CommonChordTypes
{
public:
    /** How well notes read as a chord on one root, best first. */
    enum class Reading
    {
        complete,      ///< a common type whose tones all sound; the eleventh of a thirteenth and the third of a dominant eleventh may be missing
        usualOmission, ///< a common type lacking its perfect fifth (four tones or more) or the ninth of an eleventh or thirteenth
        other          ///< no common type reads the notes
    };

    /** The common types of a chord-type catalogue; a name it lacks is left out. */
    explicit CommonChordTypes (const ChordTypeData& chordTypes);

    /** The type names of the vocabulary: the triads, the sixths and six-nines, the common sevenths, the
        add 9 and add 11 chords, and the ninths, elevenths and thirteenths in their major, minor, suspended
        and altered forms.
    */
    static std::vector<juce::String> getTypeNames();

    /** The best reading that a common type gives of notes lying these semitones (0-11) above its root. */
    Reading rateReading (const std::bitset<12>& playedAboveRoot) const;

private:
    // The pitch classes of a type above its root, and those that may be missing from a reading.
    struct Tones
    {
        std::bitset<12> all, usuallyOmitted, omittedByConvention;
    };

    std::vector<Tones> commonTypeTones;
};
} // namespace Tonvia::MusicTheory
