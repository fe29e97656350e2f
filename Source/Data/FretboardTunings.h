#pragma once

#include "Data/FretboardTuning.h"

#include <map>
#include <string_view>

namespace Tonvia::Data
{
/** The process-wide catalogue of fretboard tunings, by id and by UUID.

    Filled from the embedded list once per process, however many owners call
    initFretboardTuningsFromJSON, so readers on other instances never see it emptied. Readers use
    the maps directly; find() misses are theirs to handle, and findTuning and findTuningId look
    up without inserting anything.
*/
class FretboardTunings
{
public:
    /** Touches nothing. */
    FretboardTunings() = default;

    /** Fills the catalogue from the embedded list the first time; later calls keep it. */
    static void initFretboardTuningsFromJSON();

    /** Empties the catalogue and fills it from a tuning list's JSON text (for tests). Elements that
        are not objects, or whose pitches are not an array of integers, are skipped.
    */
    static void loadFretboardTunings (std::string_view json);

    /** The tuning of that id, or an empty tuning; inserts nothing. */
    static FretboardTuning findTuning (int id);

    /** The id of that UUID, or 0; inserts nothing. */
    static int findTuningId (const juce::Uuid& uuid);

    /** Tunings by id, ascending. */
    static inline std::map<int, FretboardTuning> fretboardTuningsById;
    /** Tuning ids by UUID. */
    static inline std::map<juce::Uuid, int> fretboardTuningsIdByUuid;
};
} // namespace Tonvia::Data
