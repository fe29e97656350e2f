#pragma once

#include <any>

namespace Tonvia::Sequencer::Transforms
{
/** 1 for a stored bool that is true, 0 for false and for a value of any other type or none. */
float boolDataToFloat (const std::any& value);

/** A stored bool, true unless the value equals 0 (NaN counts as true). */
std::any floatToBoolData (float value);
} // namespace Tonvia::Sequencer::Transforms
