#pragma once

namespace Tonvia::Data
{
/** The guitar tunings of the fretboard. Holds none yet: the tuning catalogue is not shipped. */
class FretboardTunings
{
public:
    FretboardTunings() = default;

    /** Reads the class-wide tuning catalogue; nothing to read yet. */
    static void initFretboardTuningsFromJSON();
};
} // namespace Tonvia::Data
