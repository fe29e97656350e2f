/*
 * Builds a table of pitch-class sets for the common chord types once, then rates played notes
 * against it. The constructor looks up each listed name in the catalogue and stores all its tones
 * plus two masks of tones that may be missing. rateReading compares sets of semitones above a
 * candidate root, so the caller must shift the notes to that root first.
 */
#include "MusicTheory/CommonChordTypes.h"

#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"

#include <algorithm>
#include <iterator>

namespace Tonvia::MusicTheory
{
namespace
{
    // Names as the catalogue spells them.
    const char* const commonTypeNames[] {
        // triads
        "maj", "min", "dim", "aug", "sus2", "sus4", "5",
        // sixths and six-nines
        "6", "min6", "6 9", "min6 9",
        // sevenths
        "7", "maj7", "min7", "min7(b5)", "dim7", "min maj7", "7(sus4)", "7(b5)", "7(#5)", "maj7(#5)",
        // added tones
        "maj add 9", "min add 9", "maj add 11", "min add 11",
        // ninths
        "9", "maj9", "min9", "min maj9", "9(sus4)", "7 b9", "7 #9", "7(sus4) b9", "9(b5)", "9(#5)", "7(b5) b9",
        "7(b5) #9", "7(#5) b9", "7(#5) #9", "min9(b5)", "maj9(#5)",
        // elevenths
        "11", "min11", "maj11", "7 #11", "9 #11", "maj7 #11", "maj9 #11", "min7 #11", "11(b9)", "min11(b5)", "11 b13",
        // thirteenths
        "13", "min13", "maj13", "13(sus4)", "13(b9)", "13(#9)", "13(#11)", "13(b5)", "13(#5)", "13(b9 #11)",
        "13(#9 #11)", "maj13(#11)", "min13(#11)",
    };

    // The match is exact: "#11" or "b9" does not count as "11" or "9", so altered tones stay
    // required.
    bool hasItem (const std::vector<juce::String>& formula, const char* item)
    {
        return std::find (formula.begin(), formula.end(), item) != formula.end();
    }
} // namespace

CommonChordTypes::CommonChordTypes (const ChordTypeData& chordTypes)
{
    for (const auto* name : commonTypeNames)
    {
        const auto type = chordTypes.getChordTypeFromName (name);

        if (type == nullptr)
            continue;

        // formula and intervals are read in parallel: item i names the tone that lies intervals[i]
        // semitones above the root.
        const auto& formula = type->formula;
        const auto isThirteenth = hasItem (formula, "13");
        const auto isEleventh = ! isThirteenth && hasItem (formula, "11");
        // Players drop the third of a dominant eleventh, which would clash with the eleventh.
        const auto isDominantEleventh = isEleventh && hasItem (formula, "3") && hasItem (formula, "b7");
        Tones tones;

        for (size_t i = 0; i < formula.size() && i < type->intervals.size(); ++i)
        {
            const auto& item = formula[i];
            // Folds compound intervals into one octave: a ninth at 14 semitones becomes 2.
            const auto pitchClass = static_cast<size_t> (type->intervals[i] % 12);
            tones.all.set (pitchClass);

            if ((item == "11" && isThirteenth) || (item == "3" && isDominantEleventh))
                tones.omittedByConvention.set (pitchClass);
            else if ((item == "5" && formula.size() >= 4) || (item == "9" && (isThirteenth || isEleventh)))
                tones.usuallyOmitted.set (pitchClass);
        }

        commonTypeTones.push_back (tones);
    }
}

std::vector<juce::String> CommonChordTypes::getTypeNames()
{
    return { std::begin (commonTypeNames), std::end (commonTypeNames) };
}

CommonChordTypes::Reading CommonChordTypes::rateReading (const std::bitset<12>& playedAboveRoot) const
{
    auto best = Reading::other;

    for (const auto& tones : commonTypeTones)
    {
        // For {0, 4, 10} against 7 = {0, 4, 7, 10}, only 7 is missing. It is the fifth of a
        // four-tone type, so the result is usualOmission; {0, 4} against maj also lacks 7, but a
        // triad's fifth is required.
        const auto missing = tones.all & ~playedAboveRoot;

        if ((playedAboveRoot & ~tones.all).any() || (missing & ~(tones.usuallyOmitted | tones.omittedByConvention)).any())
            continue;

        // Tones omitted by convention do not lower the rating. Nothing beats complete, so the
        // search can stop here.
        if ((missing & tones.usuallyOmitted).none())
            return Reading::complete;

        // Keep looking, since a later type may still be complete.
        best = Reading::usualOmission;
    }

    return best;
}
} // namespace Tonvia::MusicTheory
