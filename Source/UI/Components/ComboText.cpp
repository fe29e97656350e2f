/*
 * Turns parameter choices into what a combo needs: a display name, and a translation between a
 * table's values and its positions.
 */
#include "UI/Components/ComboText.h"

#include "MusicTheory/KeyConstants.h"

namespace Tonvia::UI::Components::ComboText
{
juce::String shownName (const juce::String& name)
{
    const auto& separator = Plugin::Constants::subMenuSeparator;
    // A name is cut just when it starts with the separator: "/Folder/Item" becomes "Item", while
    // "A/B" stays whole.
    return name.startsWith (separator) ? name.fromLastOccurrenceOf (separator, false, false) : name;
}

int bigValueIndex (const ParameterManager::ParamData& description)
{
    const auto found = description.bigChoices.find (description.bigValue);
    return found == description.bigChoices.end() ? -1 : static_cast<int> (found - description.bigChoices.begin());
}

std::optional<juce::String> bigValueName (const ParameterManager::ParamData& description)
{
    const auto found = description.bigChoices.find (description.bigValue);

    if (found == description.bigChoices.end())
        return std::nullopt;

    return found->second;
}

ParameterManager::BigValue bigValueAt (const ParameterManager::ParamData& description, int index)
{
    // The index must lie within the table. The -1 that bigValueIndex returns for a missing value
    // must be filtered out first, since the cast would turn it into a huge position.
    return description.bigChoices.nth (static_cast<std::size_t> (index))->first;
}
} // namespace Tonvia::UI::Components::ComboText
