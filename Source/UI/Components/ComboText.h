#pragma once

#include "Plugin/ParameterManager.h"

#include <optional>

namespace Tonvia::UI::Components::ComboText
{
/** A choice name as a combo shows it: a menu path ("/Folder/Item") cut to the part after its
    last "/". */
juce::String shownName (const juce::String& name);

/** The name of the description's current 16-byte value in its table; nothing when absent. */
std::optional<juce::String> bigValueName (const ParameterManager::ParamData& description);

/** The index of the description's current 16-byte value in its table, or -1. */
int bigValueIndex (const ParameterManager::ParamData& description);

/** The 16-byte value of the table entry at the index. */
ParameterManager::BigValue bigValueAt (const ParameterManager::ParamData& description, int index);
} // namespace Tonvia::UI::Components::ComboText
