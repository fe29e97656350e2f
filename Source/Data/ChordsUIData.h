#pragma once

#include "Data/ChordPositionData.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Tonvia::Data
{
/** The guitar chord charts: for a key note and a chord type, the shapes that play it.

    The embedded list holds each shape once, in one key; loading moves it to all twelve keys and
    keeps what fits and validates. The embedded charts are loaded once per process and shared by
    every instance.
*/
class ChordsUIData
{
public:
    using PositionPtr = std::shared_ptr<const ChordPositionData>;
    using Positions = std::vector<PositionPtr>;
    using PositionMap = std::map<juce::Uuid, std::map<juce::Uuid, Positions>>;

    /** The instrument and the shared embedded charts. */
    ChordsUIData();

    /** Takes the embedded charts (loaded the first time they are asked for). */
    void loadChordPositionsJson();

    /** Replaces the charts with those of a chart list's JSON text (for tests). */
    void loadChordPositionsJson (std::string_view json);

    /** The shapes for a key note and chord type, by base fret then tonic string; empty when none. */
    Positions getPositions (const juce::Uuid& keyNoteUuid, const juce::Uuid& chordTypeUuid) const;

    /** The instrument the charts are drawn for. */
    std::shared_ptr<const InstrumentData> getInstrument() const { return instrument; }

    /** Orders one list: ascending base fret, then ascending tonic string. */
    static void sortChords (Positions& positions);

    /** Adds one chart entry's shapes for all twelve keys, unless its chord type has lists already. */
    static void loadChord (PositionMap& map, const rapidjson::Value& entry, const InstrumentData& instrument);

    /** One shape moved to a key; null when it is malformed, cannot move there or does not fit. */
    static PositionPtr loadChordPosition (const rapidjson::Value& object, const juce::Uuid& keyNoteUuid,
                                          const InstrumentData& instrument);

private:
    static PositionMap load (std::string_view json, const InstrumentData& instrument);
    static std::optional<ChordPositionData> readShape (const rapidjson::Value& object);
    static PositionPtr moveToKey (ChordPositionData shape, int keyPitchClass, const InstrumentData& instrument);

    std::shared_ptr<const InstrumentData> instrument;
    std::shared_ptr<const PositionMap> positions;
};
} // namespace Tonvia::Data
