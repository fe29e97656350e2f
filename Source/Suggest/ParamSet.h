#pragma once

#include "Parameters/ParamSet.h"

namespace Tonvia::Suggest
{
/** The four hidden suggestion settings, "suggest" followed by their key. */
class ParamSet : public Tonvia::Parameters::ParamSet
{
public:
    /** Indices of the set, shared with the processor's reactions. */
    enum Index
    {
        Mode = 0,
        AutoDetect,
        Live,
        MinimizeMovement,
        NumParameters
    };

    ParamSet();
};
} // namespace Tonvia::Suggest
