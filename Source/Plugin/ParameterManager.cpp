#include "Plugin/ParameterManager.h"

ParameterManager::ParamData::ParamData()
    : dataValueToBig ([] (const std::any&) { return std::array<uint8_t, 16> {}; }),
      bigToDataValue ([] (const std::array<uint8_t, 16>&) { return std::any {}; })
{
}
