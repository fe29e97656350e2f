#include "State/AllScalesFilters.h"

#include "MusicTheory/ScalesData.h"

namespace Tonvia::State
{
namespace
{
struct FilterKind
{
    const char* baseIdentifier;
    const char* name;
};

constexpr FilterKind filterKinds[] { { "is_key_selected", "Key Selected" },
                                     { "root_key", "Root key" },
                                     { "is_parent_scale_selected", "Parent Scale Selected" },
                                     { "is_scale_style_selected", "Scale Style Selected" } };

constexpr int numKeys = 12;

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
} // namespace

juce::String AllScalesFilters::getParameterId (ParameterType type, int index)
{
    if (type < IsKeySelected || type > IsScaleStyleSelected)
        return {};

    const juce::String base (filterKinds[type].baseIdentifier);
    const auto numbered = type == IsKeySelected || (type != RootKey && getNumEntries (type) > 1);
    return numbered ? base + juce::String (index) : base;
}

ParameterManager::ParamData AllScalesFilters::createParamData (ParameterType type, int index)
{
    ParameterManager::ParamData description;
    description.paramID = getParameterId (type, index);
    description.name = juce::String (filterKinds[type].name) + juce::String (index);
    description.isHostParameter = false;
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

void AllScalesFilters::addParameters (juce::Array<ParameterManager::ParamData>& descriptions)
{
    for (const auto type : { IsKeySelected, RootKey, IsParentScaleSelected, IsScaleStyleSelected })
        for (auto index = 0; index < getNumEntries (type); ++index)
            descriptions.add (createParamData (type, index));
}
} // namespace Tonvia::State
