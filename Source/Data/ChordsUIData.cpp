#include "Data/ChordsUIData.h"

namespace Tonvia::Data
{
ChordsUIData::ChordsUIData() = default;
} // namespace Tonvia::Data
