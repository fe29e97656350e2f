/*
 * Stores each table filter as a parameter and derives the list of matching scales from them. A
 * parameter change only raises a flag; the timer lowers it, rebuilds the list from the current
 * values and hands it to the listeners. A user's change goes through setParameter, which also
 * keeps the root key in line with the selected keys, while clearing writes the values directly.
 * Listening and the timer both have to be started after construction.
 */
#include "State/AllScalesFilters.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <algorithm>

namespace Tonvia::State
{
namespace
{
struct FilterKind
{
    const char* baseIdentifier;
    const char* name;
};

// The rows are indexed by ParameterType, so their order must match the enum's values.
constexpr FilterKind filterKinds[] { { "is_key_selected", "Key Selected" },
                                     { "root_key", "Root key" },
                                     { "is_parent_scale_selected", "Parent Scale Selected" },
                                     { "is_scale_style_selected", "Scale Style Selected" } };

constexpr int numKeys = 12;

// Parent and style counts come from the catalogue, and registering, attaching and detaching all
// loop over them, so the catalogue must stay the same between those calls.
int getNumEntries (AllScalesFilters::ParameterType type)
{
    const auto& scales = MusicTheory::ScalesData::get();

    switch (type)
    {
        case AllScalesFilters::IsKeySelected: return numKeys;
        case AllScalesFilters::RootKey: return 1;
        case AllScalesFilters::IsParentScaleSelected: return static_cast<int> (scales.parentScaleNames.size());
        case AllScalesFilters::IsScaleStyleSelected: return static_cast<int> (scales.styleWords.size());
    }

    return 0;
}

constexpr int noRoot = -1;

// The names of the selected entries of a catalogue set (parent names or styles), in set order.
std::vector<juce::String> selectedNames (const AllScalesFilters& filters, AllScalesFilters::ParameterType type, const std::set<juce::String>& names)
{
    std::vector<juce::String> selected;
    auto index = 0;

    // The index advances for unselected names too, because a filter's index is its name's position
    // in the sorted set.
    for (const auto& name : names)
        if (filters.getParameterValue (type, index++) > 0.5f)
            selected.push_back (name);

    return selected;
}

bool containsIgnoringCase (const std::vector<juce::String>& names, const juce::String& name)
{
    return std::any_of (names.begin(), names.end(), [&name] (const juce::String& entry) { return entry.equalsIgnoreCase (name); });
}
} // namespace

AllScalesFilters::AllScalesFilters (ParameterManager& manager) : parameters (manager) {}

AllScalesFilters::~AllScalesFilters()
{
    stopTimer();
    detachListeners();
}

int AllScalesFilters::getParameterType (const juce::String& identifier)
{
    // No base identifier is a prefix of another, so the order of the tests does not matter;
    // "is_key_selected7" gives IsKeySelected.
    for (const auto type : { IsKeySelected, RootKey, IsParentScaleSelected, IsScaleStyleSelected })
        if (identifier.startsWith (filterKinds[type].baseIdentifier))
            return type;

    return -1;
}

void AllScalesFilters::attachListeners()
{
    for (const auto type : { IsKeySelected, RootKey, IsParentScaleSelected, IsScaleStyleSelected })
        for (auto index = 0; index < getNumEntries (type); ++index)
            parameters.addParameterListener (getParameterId (type, index), this);
}

void AllScalesFilters::detachListeners()
{
    for (const auto type : { IsKeySelected, RootKey, IsParentScaleSelected, IsScaleStyleSelected })
        for (auto index = 0; index < getNumEntries (type); ++index)
            parameters.removeParameterListener (getParameterId (type, index), this);
}

void AllScalesFilters::setValue (const juce::String& identifier, float value)
{
    parameters.setValueFloat (identifier, value, true);
}

void AllScalesFilters::setParameter (ParameterType type, int index, float value)
{
    setValue (getParameterId (type, index), value);

    // Only a user's click keeps the root in step: a restore sets the keys one by one, and the upkeep
    // between them would bring back a root key the saved state has off.
    if (type == IsKeySelected)
        setRootKeyIfNecessary (index, value);
}

float AllScalesFilters::getParameterValue (ParameterType type, int index) const
{
    return parameters.getValue (getParameterId (type, index));
}

float AllScalesFilters::getParameterValue (ParameterType type) const
{
    // The range check also protects the table lookup; a type outside the enum reads as 0.
    return type >= IsKeySelected && type <= IsScaleStyleSelected ? parameters.getValue (filterKinds[type].baseIdentifier) : 0.0f;
}

bool AllScalesFilters::hasAtLeastOneFilterSelected (ParameterType type) const
{
    for (auto index = 0; index < getNumEntries (type); ++index)
        if (getParameterValue (type, index) > 0.5f)
            return true;

    return false;
}

// The set is ordered, so its first element is the lowest selected pitch class, which the root
// upkeep uses as its fallback.
std::set<int> AllScalesFilters::getSelectedKeys() const
{
    std::set<int> keys;

    for (auto key = 0; key < numKeys; ++key)
        if (getParameterValue (IsKeySelected, key) > 0.5f)
            keys.insert (key);

    return keys;
}

// Runs after the key's new value is stored, so the keys read here already include the change.
void AllScalesFilters::setRootKeyIfNecessary (int key, float value)
{
    const auto keys = getSelectedKeys();
    const auto root = juce::roundToInt (getParameterValue (RootKey));
    const auto rootIdentifier = getParameterId (RootKey, 0);

    // Turning off the only key ends here: the key stays off and the root goes with it.
    if (keys.empty())
    {
        setValue (rootIdentifier, noRoot);
        return;
    }

    // With keys 0, 4 and 7 and root 0, turning 0 off selects it again and sets the root to -1.
    // Turning 0 off once more then really removes it, since it is no longer the root, and 4 and 7
    // stay without a root.
    if (value < 0.5f && key == root)
    {
        setValue (getParameterId (IsKeySelected, key), 1.0f);
        setValue (rootIdentifier, noRoot);
        return;
    }

    auto newRoot = root;

    // A lone key 7 becomes the root. Adding 4 keeps root 7, as it is still selected. A root
    // outside the selected keys, such as 2 with keys 4 and 7, is replaced by the lowest, 4. With
    // several keys and no root, none is chosen.
    if (keys.size() == 1)
        newRoot = *keys.begin();
    else if (root != noRoot && keys.count (root) == 0)
        newRoot = *keys.begin();

    if (newRoot != root)
        setValue (rootIdentifier, static_cast<float> (newRoot));
}

// Writes through setValue and not setParameter, so no root is picked from the keys still on while
// the others are being cleared.
void AllScalesFilters::clear()
{
    setValue (getParameterId (RootKey, 0), noRoot);

    for (const auto type : { IsKeySelected, IsParentScaleSelected, IsScaleStyleSelected })
        for (auto index = 0; index < getNumEntries (type); ++index)
            setValue (getParameterId (type, index), 0.0f);
}

void AllScalesFilters::parameterChanged (const juce::String&, float)
{
    dirty.store (true);
}

void AllScalesFilters::timerCallback()
{
    // The flag is lowered before the rebuild, so a change that arrives during it raises the flag
    // again and is picked up by the next tick. It starts raised, so the first tick publishes a
    // list without any change.
    if (dirty.exchange (false))
        updateAndCallListeners();
}

void AllScalesFilters::updateAndCallListeners()
{
    // A copy of the stored list, so a listener that triggers another rebuild does not alter the
    // list being announced.
    const auto scales = createNewFilteredScales();
    listeners.call ([&scales] (Listener& listener) { listener.filteredScalesChanged (scales); });
}

// A scale must pass every active filter. No root, no keys, no parents or no styles each means that
// filter lets everything through, while several selected parents are alternatives.
AllScalesFilters::ScaleList AllScalesFilters::createNewFilteredScales()
{
    const auto& catalogue = MusicTheory::ScalesData::get();
    const auto& notes = MusicTheory::NotesData::get();
    const auto keys = getSelectedKeys();
    std::vector<std::shared_ptr<MusicTheory::Note>> keyNotes;

    for (const auto key : keys)
        if (const auto note = notes.getNoteFromPitch (key))
            keyNotes.push_back (note);

    const auto root = juce::roundToInt (getParameterValue (RootKey));
    const auto parents = selectedNames (*this, IsParentScaleSelected, catalogue.parentScaleNames);
    const auto allStyles = selectedNames (*this, IsScaleStyleSelected, catalogue.styleWords);
    // Only the first selected style filters.
    const auto styles = allStyles.empty() ? allStyles : std::vector<juce::String> { allStyles.front() };

    filteredScales.clear();

    for (const auto& scale : catalogue.getScales())
    {
        const auto& type = *scale->getType();

        // Compares pitch classes, so a scale on pitch 62 matches root 2.
        if (root != noRoot && scale->getNote()->getPitch() % 12 != root)
            continue;

        if (! keyNotes.empty() && ! scale->containsNotes (keyNotes))
            continue;

        if (! parents.empty() && ! containsIgnoringCase (parents, type.getParentScaleName()))
            continue;

        if (! styles.empty() && ! std::any_of (type.styles.begin(), type.styles.end(), [&styles] (const juce::String& style) { return containsIgnoringCase (styles, style); }))
            continue;

        filteredScales.push_back (scale);
    }

    // The unfiltered list shows the minor scale second, beside its relative major.
    if (keys.size() <= 1 && styles.empty() && parents.empty() && filteredScales.size() >= 8)
    {
        // Copies the shared pointer before erase destroys its slot.
        const auto moved = filteredScales[5];
        filteredScales.erase (filteredScales.begin() + 5);
        filteredScales.insert (filteredScales.begin() + 1, moved);
    }

    return filteredScales;
}

juce::String AllScalesFilters::getParameterId (ParameterType type, int index)
{
    if (type < IsKeySelected || type > IsScaleStyleSelected)
        return {};

    const juce::String base (filterKinds[type].baseIdentifier);
    // Attaching, detaching, registering and the indexed reads and writes all build their
    // identifiers here, so the numbering rule has to stay in this one place.
    const auto numbered = type == IsKeySelected || (type != RootKey && getNumEntries (type) > 1);
    return numbered ? base + juce::String (index) : base;
}

ParameterManager::ParamData AllScalesFilters::createParamData (ParameterType type, int index)
{
    ParameterManager::ParamData description;
    description.paramID = getParameterId (type, index);
    description.name = juce::String (filterKinds[type].name) + juce::String (index);
    description.isHostParameter = false;
    // Does nothing, since changes are heard through the parameter listener.
    description.parameterCallback = [] (float) {};

    if (type == RootKey)
    {
        // A pitch class, or -1 for none.
        description.type = ParameterManager::ParamData::Int;
        description.range = { -1.0f, 11.0f, 1.0f, 1.0f };
        description.defaultValue = -1.0f;
    }
    else
    {
        description.type = ParameterManager::ParamData::Bool;
    }

    return description;
}

// Static, so the parameters can be described before an instance, which needs the manager, exists.
void AllScalesFilters::addParameters (juce::Array<ParameterManager::ParamData>& descriptions)
{
    for (const auto type : { IsKeySelected, RootKey, IsParentScaleSelected, IsScaleStyleSelected })
        for (auto index = 0; index < getNumEntries (type); ++index)
            descriptions.add (createParamData (type, index));
}
} // namespace Tonvia::State
