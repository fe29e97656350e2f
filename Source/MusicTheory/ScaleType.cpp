/*
 * Turns one catalogue entry into a fixed scale type and reads musical facts out of its formula
 * items. The constructor derives the intervals, degrees and display label once, while the minor
 * test goes back to the formula itself.
 */
#include "MusicTheory/ScaleType.h"

#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ScalesData.h"

namespace Tonvia::MusicTheory
{
namespace
{
juce::String withCapitalInitial (const juce::String& text)
{
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}

std::vector<juce::String> degreesOfFormula (const std::vector<juce::String>& formula)
{
    std::vector<juce::String> result;
    result.reserve (formula.size());

    for (const auto& item : formula)
        result.push_back (ScalesData::getDegreeName (ScaleType::getStepNumber (item)));

    return result;
}
} // namespace

// Members are initialised in the order the class declares them, so intervals, modeLabel and
// degrees read members that already hold their moved-in values. Declaring one of these three above
// its source would make it read an unconstructed member.
ScaleType::ScaleType (int idToUse, juce::String nameToUse, std::vector<juce::String> formulaToUse, int priorityToUse,
                      std::vector<juce::String> altNamesToUse, juce::StringArray stylesToUse, int degreeToUse,
                      juce::String parentScaleNameToUse, juce::String modDisplayNameToUse, juce::Uuid uuidToUse)
    : id (idToUse),
      name (std::move (nameToUse)),
      formula (std::move (formulaToUse)),
      priority (priorityToUse),
      intervals (ChordTypeData::getIntervalsFromFormula (formula)),
      altNames (std::move (altNamesToUse)),
      styles (std::move (stylesToUse)),
      degree (degreeToUse),
      parentScaleName (std::move (parentScaleNameToUse)),
      modDisplayName (std::move (modDisplayNameToUse)),
      uuid (uuidToUse),
      modeLabel (withCapitalInitial (parentScaleName) + "  " + juce::String (degree) + ordinal_suffix (degree)),
      degrees (degreesOfFormula (formula))
{
}

juce::String ScaleType::ordinal_suffix (int number)
{
    const auto lastTwo = number % 100;

    // The teens break the last-digit rule: 11 and 112 take "th", where their last digits alone
    // would give "st" and "nd".
    if (lastTwo >= 10 && lastTwo <= 19)
        return "th";

    switch (lastTwo % 10)
    {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

int ScaleType::getStepNumber (const juce::String& formulaItem)
{
    // Only the last character is read, which drops the accidental. An item not ending in a digit
    // gives 0.
    return formulaItem.getLastCharacters (1).getIntValue();
}

juce::String ScaleType::getParentScaleName() const
{
    return withCapitalInitial (parentScaleName);
}

bool ScaleType::isMinor() const
{
    // The first match decides, so "b3" followed by "3" is minor. A formula without a third is not.
    for (const auto& item : formula)
        if (item.containsChar ('3'))
            return item == "b3";

    return false;
}
} // namespace Tonvia::MusicTheory
