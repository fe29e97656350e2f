#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::MusicTheory
{
/** One mode definition of the scale catalogue: a formula with its names, family and degree.

    Immutable after construction and shared by every scale built on it.
*/
class ScaleType
{
public:
    /** Stores the fields and derives the intervals, the degrees and the mode label from them. */
    ScaleType (int id, juce::String name, std::vector<juce::String> formula, int priority,
               std::vector<juce::String> altNames, juce::StringArray styles, int degree,
               juce::String parentScaleName, juce::String modDisplayName, juce::Uuid uuid);

    /** The English ordinal suffix of a number: "st", "nd", "rd" or "th" (11 to 13 take "th"). */
    static juce::String ordinal_suffix (int number);

    /** The step number of a formula item: its last digit ("b3" is 3, "#4" is 4). */
    static int getStepNumber (const juce::String& formulaItem);

    /** The roman numeral of each formula item, in formula order. */
    const std::vector<juce::String>& getDegrees() const noexcept { return degrees; }

    /** The family name with its first character upper-cased ("Harmonic major"). */
    juce::String getParentScaleName() const;

    /** Minor when the first formula item holding a "3" is "b3". */
    bool isMinor() const;

    /** The position of the type in the catalogue. */
    const int id;
    /** The display name, unique in the catalogue ("Dorian"). */
    const juce::String name;
    /** The steps from the root, such as "1", "b3", "#4". */
    const std::vector<juce::String> formula;
    /** A ranking weight: searches starting with "b" list higher priorities first. */
    const int priority;
    /** The formula as semitones above the root. */
    const std::vector<int> intervals;
    /** Other names of the type. */
    const std::vector<juce::String> altNames;
    /** The style words the type belongs to, for filtering. */
    const juce::StringArray styles;
    /** The type's mode number within its family, from 1. */
    const int degree;
    /** The lower-case family name ("melodic minor"). */
    const juce::String parentScaleName;
    /** The lower-case mode name shown with the family. */
    const juce::String modDisplayName;
    /** The stable identity of the type, stored in documents. */
    const juce::Uuid uuid;
    /** The family and the mode's ordinal for display ("Melodic minor  2nd"). */
    const juce::String modeLabel;

private:
    const std::vector<juce::String> degrees;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType)
};
} // namespace Tonvia::MusicTheory
