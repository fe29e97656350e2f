#pragma once

namespace Tonvia::Data
{
/** The guitar chord charts. Holds none yet: the chart catalogue is not shipped. */
class ChordsUIData
{
public:
    ChordsUIData();
};
} // namespace Tonvia::Data
