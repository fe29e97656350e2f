#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Transforms
{
float boolDataToFloat (const std::any& value)
{
    const auto* flag = std::any_cast<bool> (&value);
    return flag != nullptr && *flag ? 1.0f : 0.0f;
}

std::any floatToBoolData (float value)
{
    return value != 0.0f;
}
} // namespace Tonvia::Sequencer::Transforms
