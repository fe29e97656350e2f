/*
 * Builds chord types from a formula or from played notes and derives the interval lists by which a
 * type is recognised. A catalogue type turns its formula into semitones, then expands them into
 * variants with optional notes left out and compound intervals folded down. An ad-hoc type goes
 * the other way, reading a formula from note numbers and taking its semitones from that. Formula
 * and semitone conversions both go through the static tables of ChordTypeData.
 */
#include "MusicTheory/ChordType.h"

#include "MusicTheory/ChordTypeData.h"

#include <algorithm>

namespace Tonvia::MusicTheory
{
namespace
{
    void appendUnlessPresent (std::vector<std::vector<int>>& lists, std::vector<int> list)
    {
        if (std::find (lists.begin(), lists.end(), list) == lists.end())
            lists.push_back (std::move (list));
    }

    // Every non-empty subset of the positions: the last position is taken first, and each one taken
    // is put in front of every combination already made before it is added on its own.
    std::vector<std::vector<int>> combinationsOf (std::vector<int> positions)
    {
        // Positions {1, 2} give {2}, {1, 2}, {1}; n positions give 2^n - 1 combinations.
        std::vector<std::vector<int>> combinations;

        while (! positions.empty())
        {
            const auto position = positions.back();
            positions.pop_back();

            // The size is read once, so combinations added in this pass are not extended with the
            // same position again.
            for (size_t i = 0, existing = combinations.size(); i < existing; ++i)
            {
                std::vector<int> combination { position };
                combination.insert (combination.end(), combinations[i].begin(), combinations[i].end());
                combinations.push_back (std::move (combination));
            }

            combinations.push_back ({ position });
        }

        return combinations;
    }

    // Positions are zero-based indices into the list, not semitones: {0, 4, 7, 10} without
    // position 2 is {0, 4, 10}. An index outside the list removes nothing.
    std::vector<int> withoutPositions (const std::vector<int>& intervals, const std::vector<int>& positions)
    {
        std::vector<int> result;

        for (size_t i = 0; i < intervals.size(); ++i)
            if (std::find (positions.begin(), positions.end(), static_cast<int> (i)) == positions.end())
                result.push_back (intervals[i]);

        return result;
    }

    bool hasItem (const std::vector<juce::String>& formula, const juce::String& item)
    {
        return std::find (formula.begin(), formula.end(), item) != formula.end();
    }
} // namespace

// Members are initialised in the order the class declares them: formula must stay ahead of
// intervals, and intervals ahead of matchingIntervals, because each is computed from the one
// before.
ChordType::ChordType (int idToUse, juce::Uuid uuidToUse, juce::String nameToUse, std::vector<juce::String> formulaToUse,
                      const std::vector<int>& optionalPositions, bool isMinorToUse, juce::String superscriptToUse)
    : name (std::move (nameToUse)),
      id (idToUse),
      uuid (uuidToUse),
      superscript (std::move (superscriptToUse)),
      formula (std::move (formulaToUse)),
      isMinor (isMinorToUse),
      intervals (ChordTypeData::getIntervalsFromFormula (formula)),
      matchingIntervals (createMatchingIntervals (intervals, optionalPositions))
{
}

// Leaves matchingIntervals empty. All ad-hoc types share one id and the null uuid, so neither
// tells two of them apart.
ChordType::ChordType (juce::String nameToUse, const std::vector<int>& noteNumbers, int rootPitch)
    : name (std::move (nameToUse)),
      id (adHocId),
      uuid (juce::Uuid::null()),
      superscript ("*"),
      formula (createFormula (noteNumbers, rootPitch)),
      isMinor (hasItem (formula, "b3")),
      intervals (ChordTypeData::getIntervalsFromFormula (formula))
{
}

std::vector<int> ChordType::getIntervals() const
{
    return ChordTypeData::getIntervalsFromFormula (formula);
}

// Compares exact semitones without folding: a type holding 14 does not report 2.
bool ChordType::hasInterval (int interval) const
{
    return std::find (intervals.begin(), intervals.end(), interval) != intervals.end();
}

// Walks the pitch classes upwards from the root, wrapping round at the end. Notes 67, 71, 74 on
// root 7 become {2, 7, 11}; starting at 7 the distances are 0, 4 and -5, and -5 is raised to 7,
// giving "1", "3", "5".
std::vector<juce::String> ChordType::createFormula (const std::vector<int>& noteNumbers, int rootPitch)
{
    // Distinct and ascending; the remainder keeps the sign of a negative number.
    std::vector<int> pitchClasses;
    pitchClasses.reserve (noteNumbers.size());

    for (const auto number : noteNumbers)
        pitchClasses.push_back (number % 12);

    std::sort (pitchClasses.begin(), pitchClasses.end());
    pitchClasses.erase (std::unique (pitchClasses.begin(), pitchClasses.end()), pitchClasses.end());
    const auto count = static_cast<int> (pitchClasses.size());
    const auto rootFound = std::find (pitchClasses.begin(), pitchClasses.end(), rootPitch);
    const auto rootPosition = rootFound != pitchClasses.end() ? static_cast<int> (rootFound - pitchClasses.begin()) : -1;

    std::vector<juce::String> formula, itemsBelowRoot;
    formula.reserve (pitchClasses.size());

    // An empty note list never enters the loop, so the remainder by count is not taken with zero;
    // the formula is then empty, as for the rest type.
    for (int j = 0; j < count; ++j)
    {
        const auto index = (rootPosition + j) % count;
        const auto pitchClass = index >= 0 ? pitchClasses[static_cast<size_t> (index)] : 0;
        const auto item = ChordTypeData::getFormulaFromInterval (pitchClass - rootPitch);

        // Distance 1 has no formula item either, so a note a semitone above the root is looked up
        // as 13 and lands at the end as "b9".
        if (item.isNotEmpty())
            formula.push_back (item);
        else
            itemsBelowRoot.push_back (ChordTypeData::getFormulaFromInterval (pitchClass - rootPitch + 12));
    }

    formula.insert (formula.end(), itemsBelowRoot.begin(), itemsBelowRoot.end());
    return formula;
}

// For {0, 4, 7, 10, 14} with optional position 2 the result is that list, {0, 4, 10, 14}, {0, 2,
// 4, 7, 10} and {0, 2, 4, 10}.
std::vector<std::vector<int>> ChordType::createMatchingIntervals (const std::vector<int>& intervals,
                                                                  std::vector<int> optionalPositions)
{
    std::vector<std::vector<int>> result { intervals };

    for (const auto& combination : combinationsOf (std::move (optionalPositions)))
        appendUnlessPresent (result, withoutPositions (intervals, combination));

    for (const auto compound : intervals)
    {
        if (compound < 13)
            continue;

        // Each compound also folds the lists made for earlier compounds, so all mixtures of folded
        // and unfolded intervals appear. An ascending list without this compound comes out
        // unchanged and is dropped as a duplicate.
        for (size_t i = 0, existing = result.size(); i < existing; ++i)
        {
            auto folded = result[i];
            std::replace (folded.begin(), folded.end(), compound, compound - 12);
            std::sort (folded.begin(), folded.end());
            appendUnlessPresent (result, std::move (folded));
        }
    }

    return result;
}
} // namespace Tonvia::MusicTheory
