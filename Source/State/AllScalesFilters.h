#pragma once

#include "Plugin/ParameterManager.h"

namespace Tonvia::State
{
/** The filters of the all-scales table, each a hidden parameter so that the state keeps them. */
class AllScalesFilters
{
public:
    /** The kinds of filter; each has one entry per key, parent scale or style. */
    enum ParameterType
    {
        IsKeySelected = 0,
        RootKey = 1,
        IsParentScaleSelected = 2,
        IsScaleStyleSelected = 3
    };

    /** Appends the descriptions of every entry, types in order, indices ascending. */
    static void addParameters (juce::Array<ParameterManager::ParamData>& descriptions);

    /** The identifier of one entry: the key filters always carry their index, the root key never,
        parent and style filters only when the catalogue has more than one of them. Empty for an
        unknown type. */
    static juce::String getParameterId (ParameterType type, int index);

private:
    static ParameterManager::ParamData createParamData (ParameterType type, int index);
};
} // namespace Tonvia::State
