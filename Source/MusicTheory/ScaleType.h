#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Tonvia::MusicTheory
{
// One mode definition of the scale catalogue; immutable and shared.
class ScaleType
{
public:
    ScaleType (int id, juce::String name, std::vector<juce::String> formula, int priority,
               std::vector<juce::String> altNames, juce::StringArray styles, int degree,
               juce::String parentScaleName, juce::String modDisplayName, juce::Uuid uuid);

    static juce::String ordinal_suffix (int number);

    // The step number of a formula item: its last digit ("b3" is 3, "#4" is 4).
    static int getStepNumber (const juce::String& formulaItem);

    const std::vector<juce::String>& getDegrees() const noexcept { return degrees; }

    // The family name with its first character upper-cased ("Harmonic major").
    juce::String getParentScaleName() const;

    // Minor when the first formula item holding a "3" is "b3".
    bool isMinor() const;

    const int id;
    const juce::String name;
    const std::vector<juce::String> formula;
    const int priority;
    const std::vector<int> intervals;
    const std::vector<juce::String> altNames;
    const juce::StringArray styles;
    const int degree;
    const juce::String parentScaleName;
    const juce::String modDisplayName;
    const juce::Uuid uuid;
    const juce::String modeLabel;

private:
    const std::vector<juce::String> degrees;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType)
};
} // namespace Tonvia::MusicTheory
