#include "Data/FretboardTunings.h"

namespace Tonvia::Data
{
void FretboardTunings::initFretboardTuningsFromJSON() {}
} // namespace Tonvia::Data
