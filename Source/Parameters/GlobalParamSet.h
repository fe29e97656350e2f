#pragma once

#include "Parameters/ParamSet.h"

namespace Tonvia::Parameters
{
/** The 11 host-visible parameters of the project's global motion, humanize, keys-lock and
    voice-grouping transforms; only the motion power is automatable. */
class GlobalParamSet : public ParamSet
{
public:
    /** Indices of the set, shared with the processor's reactions and the panels. */
    enum Index
    {
        MotionPower = 0,
        MotionArpTiming,
        MotionExpressionTiming,
        HumanizePower,
        HumanizeType,
        HumanizeTiming,
        HumanizeAmount,
        KeysLockPower,
        KeysLockTypeIndex,
        VoiceGroupingPower,
        VoiceGroupingType,
        NumParameters
    };

    GlobalParamSet();
};
} // namespace Tonvia::Parameters
