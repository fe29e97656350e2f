/*
 * Handles a colour choice made of a category and a subcategory held in a variant: its name, its
 * neighbours in a stepping order, and its storage in a value tree. The variant's alternative index
 * links the type names, the name lists and makeSubcategory, so these must keep the same order. The
 * category order and its subcategory lists drive the stepping, and the lists also decide what is
 * valid. Storing writes the type name and the enumerator's number, from which loading builds the
 * variant again.
 */
#include "State/ColourSettings.h"

#include "Utilities/Constants.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace Tonvia::State
{
namespace
{
    using Subcategory = ColourSettings::Subcategory;

    // Leaves out std::monostate, the last alternative, so an index below this number means that a
    // subcategory is held.
    constexpr auto numSubcategoryTypes = std::variant_size_v<Subcategory> - 1;

    // In the order of the variant's alternatives.
    const std::array<const char*, numSubcategoryTypes> subcategoryTypeNames { "Extension", "Inversion", "Variation", "Substitution",
                                                                              "Voicing" };

    // The outer position is the variant's alternative and the inner one the enumerator's value. A
    // new enumerator needs its name at the matching position here and a higher count in
    // subcategoryOrders.
    const std::array<juce::StringArray, numSubcategoryTypes> subcategoryNames {
        juce::StringArray { "EXT: Triads", "EXT: 7ths", "EXT: 9ths", "EXT: 11ths", "EXT: 13ths", "EXT: Suspended", "EXT: 6ths & 7ths",
                            "EXT: Minor 7ths & 9ths", "EXT: Suspended 4ths, 7ths & 9ths" },
        juce::StringArray { "INV: 1st Inversion", "INV: 2nd Inversion", "INV: Drop 2", "INV: Drop 2 & 3", "INV: 7ths Inverted",
                            "INV: Octaves & Inverted 3rds", "INV: Triads Inverted" },
        juce::StringArray { "VAR: Tonic", "VAR: SuperTonic", "VAR: Mediant", "VAR: Subdominant", "VAR: Dominant", "VAR: Submediant",
                            "VAR: Leading Tone" },
        juce::StringArray { "SUB: Parallel", "SUB: Negative Harmony", "SUB: Dominant", "SUB: Subdominant", "SUB: Dorian", "SUB: Phrygian",
                            "SUB: Lydian", "SUB: Mixolydian", "SUB: Locrian" },
        juce::StringArray { "VOI: Voicing 1", "VOI: Voicing 2", "VOI: Voicing 3", "VOI: Voicing 4", "VOI: Voicing 5", "VOI: Voicing 6",
                            "VOI: Voicing 7", "VOI: Octaves & 3rds" }
    };

    const juce::String noColourName { "Colour" };

    // The enumerator value held, -1 for no subcategory.
    int valueOf (const Subcategory& subcategory)
    {
        return std::visit (
            [] (auto value)
            {
                // Must be decided at compile time, because std::monostate cannot be cast to int
                // and the other branch would not compile for it.
                if constexpr (std::is_same_v<decltype (value), std::monostate>)
                    return -1;
                else
                    return static_cast<int> (value);
            },
            subcategory);
    }

    // Turns a run-time index into the compile-time one the variant needs, by trying the
    // alternatives from 0 upwards. A wanted index of 2 with value 4 gives the VariationSubcategory
    // of value 4; an index past the last type gives std::monostate. The value is not checked here,
    // so isValid has to catch one that is out of range.
    template <size_t alternative = 0>
    Subcategory makeSubcategory (size_t wanted, int value)
    {
        if constexpr (alternative == numSubcategoryTypes)
            return std::monostate {};
        else if (wanted == alternative)
            return Subcategory { std::in_place_index<alternative>, static_cast<std::variant_alternative_t<alternative, Subcategory>> (value) };
        else
            return makeSubcategory<alternative + 1> (wanted, value);
    }

    // Lists the values 0 to count - 1, which requires enumerators numbered from 0 without gaps.
    template <typename Enum>
    std::vector<Subcategory> ascending (int count)
    {
        std::vector<Subcategory> result;

        for (int value = 0; value < count; ++value)
            result.emplace_back (static_cast<Enum> (value));

        return result;
    }

    juce::Identifier indexed (const juce::Identifier& prefix, int index)
    {
        // The index becomes part of the property name, so several settings can sit side by side in
        // one tree.
        return prefix.toString() + juce::String (index);
    }

    // One step along the order, forwards or backwards, with the fallbacks both directions share.
    ColourSettings stepped (const ColourSettings& settings, bool forwards)
    {
        const auto& categories = ColourSettings::categoryOrder;
        const auto category = std::find (categories.begin(), categories.end(), settings.category);

        // A category outside the order, such as None, steps to the first subcategory of Extension
        // in both directions.
        if (category == categories.end())
            return { categories.front(), ColourSettings::subcategoryOrders.at (categories.front()).front() };

        const auto& list = ColourSettings::subcategoryOrders.at (*category);
        const auto position = std::find (list.begin(), list.end(), settings.subcategory);

        // A subcategory that does not belong to the category restarts at the front of that
        // category's list, also when stepping back.
        if (position == list.end())
            return { *category, list.front() };

        if (forwards && std::next (position) != list.end())
            return { *category, *std::next (position) };

        if (! forwards && position != list.begin())
            return { *category, *std::prev (position) };

        const auto count = static_cast<std::ptrdiff_t> (categories.size());
        // Backwards adds count - 1 instead of subtracting 1, so the remainder is never negative.
        // With 5 categories, going back from 0 gives 4, and going forwards from 4 gives 5, then 0.
        const auto offset = std::distance (categories.begin(), category) + (forwards ? 1 : count - 1);
        const auto neighbour = categories[static_cast<size_t> (offset % count)];
        const auto& neighbourList = ColourSettings::subcategoryOrders.at (neighbour);
        // Entering a category backwards lands on its last subcategory, so prev undoes next across
        // the boundary.
        return { neighbour, forwards ? neighbourList.front() : neighbourList.back() };
    }
} // namespace

// This is the stepping order and differs from the order of the variant's alternatives, so the two
// kinds of index must not be mixed.
const std::vector<ColourCategory> ColourSettings::categoryOrder { ColourCategory::Extension, ColourCategory::Voicing, ColourCategory::Variation,
                                                                  ColourCategory::Substitution, ColourCategory::Inversion };

// Each count equals the length of the matching list in subcategoryNames. isValid accepts only
// pairs found here, and stepped looks up every category of categoryOrder with at(), which throws
// if one is absent.
const std::map<ColourCategory, std::vector<ColourSettings::Subcategory>> ColourSettings::subcategoryOrders {
    { ColourCategory::Extension, ascending<ExtensionSubcategory> (9) },
    { ColourCategory::Voicing, ascending<VoicingSubcategory> (8) },
    { ColourCategory::Variation, ascending<VariationSubcategory> (7) },
    { ColourCategory::Substitution, ascending<SubstitutionSubcategory> (9) },
    { ColourCategory::Inversion, ascending<InversionSubcategory> (7) },
};

// Gives the subcategories tied to a voicing distinct indexes from 0 to 13, including some from
// Extension and Inversion. The key is the whole variant, so enumerators of different types with
// the same number stay apart.
const std::unordered_map<ColourSettings::Subcategory, int> ColourSettings::voicingIndexMap {
    { VoicingSubcategory::Voicing1, 0 },
    { VoicingSubcategory::Voicing2, 1 },
    { VoicingSubcategory::Voicing3, 2 },
    { VoicingSubcategory::Voicing4, 3 },
    { VoicingSubcategory::Voicing5, 4 },
    { VoicingSubcategory::Voicing6, 5 },
    { VoicingSubcategory::Voicing7, 6 },
    { ExtensionSubcategory::SixthsAndSevenths, 7 },
    { InversionSubcategory::SeventhsInverted, 8 },
    { ExtensionSubcategory::MinorSeventhsAndNinths, 9 },
    { VoicingSubcategory::OctavesAndThirds, 10 },
    { InversionSubcategory::OctavesAndInvertedThirds, 11 },
    { ExtensionSubcategory::SuspendedFourthsSeventhsAndNinths, 12 },
    { InversionSubcategory::TriadsInverted, 13 },
};

juce::String ColourSettings::getSubcategoryName (const Subcategory& subcategory)
{
    if (subcategory.index() >= numSubcategoryTypes)
        return noColourName;

    const auto& names = subcategoryNames[subcategory.index()];
    const auto value = valueOf (subcategory);
    // A number without a name, which a loaded tree can contain, falls back to the general name
    // instead of reading past the list.
    return juce::isPositiveAndBelow (value, names.size()) ? names[value] : noColourName;
}

bool ColourSettings::isValid() const
{
    const auto list = subcategoryOrders.find (category);
    // Variants are equal only if the type matches too, so an inversion stored under Extension is
    // invalid even when its number is in range.
    return list != subcategoryOrders.end() && std::find (list->second.begin(), list->second.end(), subcategory) != list->second.end();
}

juce::String ColourSettings::getName() const
{
    return isValid() ? getSubcategoryName (subcategory) : noColourName;
}

ColourSettings ColourSettings::next() const
{
    return stepped (*this, true);
}

ColourSettings ColourSettings::prev() const
{
    return stepped (*this, false);
}

juce::ValueTree ColourSettings::serialize (juce::ValueTree tree, int index) const
{
    tree.setProperty (indexed (ColourSettingsColourCategoryIdentifier, index), static_cast<int> (category), nullptr);

    // With no subcategory held, neither property is written, and deserialize takes their absence
    // as none.
    if (subcategory.index() < numSubcategoryTypes)
    {
        // The type is stored by name and the value by number, so renaming a type or renumbering an
        // enum changes what stored trees mean.
        tree.setProperty (indexed (ColourSettingsSubcategoryTypeIdentifier, index), subcategoryTypeNames[subcategory.index()], nullptr);
        tree.setProperty (indexed (ColourSettingsSubcategoryIdentifier, index), valueOf (subcategory), nullptr);
    }

    return tree;
}

void ColourSettings::deserialize (const juce::ValueTree& tree, int index)
{
    const auto categoryName = indexed (ColourSettingsColourCategoryIdentifier, index);
    // A missing property reads as None. An unknown number is kept as it is and is caught later by
    // isValid and stepped.
    category = tree.hasProperty (categoryName) ? static_cast<ColourCategory> (static_cast<int> (tree[categoryName])) : ColourCategory::None;

    const auto typeName = indexed (ColourSettingsSubcategoryTypeIdentifier, index);
    const auto valueName = indexed (ColourSettingsSubcategoryIdentifier, index);
    // Reset before the early return, so a subcategory held earlier does not survive loading a tree
    // without one.
    subcategory = std::monostate {};

    if (! tree.hasProperty (typeName) || ! tree.hasProperty (valueName))
        return;

    const auto typeText = tree[typeName].toString();
    // An unknown type name leaves the iterator at the end, a distance of 5, which makeSubcategory
    // turns into no subcategory.
    const auto type = std::find (subcategoryTypeNames.begin(), subcategoryTypeNames.end(), typeText);
    subcategory = makeSubcategory (static_cast<size_t> (std::distance (subcategoryTypeNames.begin(), type)), static_cast<int> (tree[valueName]));
}
} // namespace Tonvia::State
