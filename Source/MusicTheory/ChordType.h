#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::MusicTheory
{
/** A chord quality ("maj", "min7", "7(sus4) b9"): its formula, the semitones of the formula and the
    interval lists under which it is recognised from played notes. Immutable and shared.
*/
class ChordType
{
public:
    /** A type of the chord-type catalogue. The optional positions only shape the recognised interval lists. */
    ChordType (int id, juce::Uuid uuid, juce::String name, std::vector<juce::String> formula,
               const std::vector<int>& optionalPositions, bool isMinor, juce::String superscript);

    /** An ad-hoc type for a note set the catalogue does not name ("unison", "tritone", "?"),
        its formula read from the note numbers above the root pitch class.
    */
    ChordType (juce::String name, const std::vector<int>& noteNumbers, int rootPitch);

    /** The semitone value of every formula item, in formula order. */
    std::vector<int> getIntervals() const;
    bool hasInterval (int interval) const;

    /** Formula items for note numbers above a root pitch class; items below the root come last. */
    static std::vector<juce::String> createFormula (const std::vector<int>& noteNumbers, int rootPitch);

    /** The full intervals first, then the lists without each combination of optional positions, then
        every list so far with each compound interval (13 and above) folded into the octave.
    */
    static std::vector<std::vector<int>> createMatchingIntervals (const std::vector<int>& intervals,
                                                                  std::vector<int> optionalPositions);

    static constexpr int adHocId = 999;

    const juce::String name;
    const int id;
    const juce::Uuid uuid;
    const juce::String superscript;
    const std::vector<juce::String> formula;
    const bool isMinor;
    const std::vector<int> intervals;
    const std::vector<std::vector<int>> matchingIntervals;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordType)
};
} // namespace Tonvia::MusicTheory
