/*
 * Turns a JSON list of chord shapes, each written in one key, into a lookup from key note and
 * chord type to playable shapes. Loading parses the list, reads each shape once, then shifts a
 * copy to each of the twelve pitch classes, dropping copies that cannot move or fit. The finished
 * map is held through a pointer to const, so instances can share the embedded charts while one of
 * them swaps in its own. Lookups only read that map.
 */
#include "Data/ChordsUIData.h"

#include "Data/EmbeddedContent.h"
#include "MusicTheory/NotesData.h"
#include "Utilities/JsonReading.h"

#include <algorithm>

namespace Tonvia::Data
{
namespace Json = Utilities::Json;

namespace
{
constexpr int notesPerOctave = 12;
constexpr int highestChartFret = 11;

// Returns -1 for an unknown key, which moveToKey turns into a null position.
int pitchClassOfKey (const juce::Uuid& keyNoteUuid)
{
    const auto note = MusicTheory::NotesData::get().getNoteFromUuid (keyNoteUuid);
    return note != nullptr ? note->getPitch() : -1;
}

// The root the written shape sounds: the open tonic string's note raised by its fret, or -1 when
// the tonic string is not one of the instrument's or is muted.
int writtenRoot (const ChordPositionData& shape, const InstrumentData& instrument)
{
    // The tonic string counts from 1, so this range check must come before the two subtractions
    // that index frets and tuning.
    if (shape.tonicString < 1 || shape.tonicString > instrument.strings || shape.tonicString > static_cast<int> (shape.frets.size()))
        return -1;

    const auto fret = shape.frets[static_cast<size_t> (shape.tonicString - 1)];
    // Octave digits are stripped because only the pitch class matters: an open pitch of 9 fretted
    // at 3 gives 12 % 12 = 0.
    const auto open = MusicTheory::NotesData::get().getNoteFromName (instrument.tuning[shape.tonicString - 1].removeCharacters ("0123456789"));

    if (fret < 0 || open == nullptr)
        return -1;

    return (open->getPitch() + fret) % notesPerOctave;
}
} // namespace

ChordsUIData::ChordsUIData() : instrument (std::make_shared<const InstrumentData>())
{
    loadChordPositionsJson();
}

void ChordsUIData::loadChordPositionsJson()
{
    // The static is initialised once, even with concurrent first calls. It uses a default
    // InstrumentData, as the constructor does, so the shared result does not depend on which
    // instance asks first.
    static const auto shared = std::make_shared<const PositionMap> (load (EmbeddedContent::getChordChartsJson(), InstrumentData {}));
    positions = shared;
}

void ChordsUIData::loadChordPositionsJson (std::string_view json)
{
    // Only this instance's pointer changes; others keep the embedded map.
    positions = std::make_shared<const PositionMap> (load (json, *instrument));
}

ChordsUIData::PositionMap ChordsUIData::load (std::string_view json, const InstrumentData& instrumentToUse)
{
    PositionMap map;
    rapidjson::Document document;

    // Unparsable text or a root that is not an array gives an empty map, so later lookups find
    // nothing.
    if (! Json::parse (document, json) || ! document.IsArray())
        return map;

    for (const auto& entry : document.GetArray())
        if (entry.IsObject())
            loadChord (map, entry, instrumentToUse);

    return map;
}

void ChordsUIData::loadChord (PositionMap& map, const rapidjson::Value& entry, const InstrumentData& instrumentToUse)
{
    const auto chordType = Json::getUuid (entry, "suffix_uuid");

    if (chordType.isNull())
        return;

    const auto* array = Json::getArray (entry, "positions");
    std::vector<ChordPositionData> shapes;

    // Each shape is read once and then moved to every key.
    if (array != nullptr)
        for (const auto& object : array->GetArray())
            if (object.IsObject())
                if (auto shape = readShape (object))
                    shapes.push_back (std::move (*shape));

    for (int pitch = 0; pitch < notesPerOctave; ++pitch)
    {
        auto& ofKey = map[MusicTheory::NotesData::get().getNoteFromPitch (pitch)->getUuid()];

        // The first entry for a chord type wins: it creates a list under every key, even an empty
        // one, so a repeat already stops at pitch 0. An entry without a positions array creates no
        // list and leaves the type open to a later entry.
        if (ofKey.count (chordType) != 0 || array == nullptr)
            return;

        auto& list = ofKey[chordType];

        for (const auto& shape : shapes)
            if (auto position = moveToKey (shape, pitch, instrumentToUse))
                list.push_back (std::move (position));

        sortChords (list);
    }
}

std::optional<ChordPositionData> ChordsUIData::readShape (const rapidjson::Value& object)
{
    ChordPositionData shape;
    auto frets = Json::getIntArray (object, "frets");
    auto fingers = Json::getIntArray (object, "fingers");
    auto openFingers = Json::getIntArray (object, "openFingers");
    auto barres = Json::getIntArray (object, "barres");
    const auto tonic = object.FindMember ("tonicString");
    const auto transposable = object.FindMember ("transposable");

    // A shape is taken whole or not at all; the MemberEnd tests must precede reading the values.
    if (! frets || ! fingers || ! openFingers || ! barres || tonic == object.MemberEnd() || ! tonic->value.IsInt()
        || transposable == object.MemberEnd() || ! transposable->value.IsBool())
        return std::nullopt;

    shape.frets = std::move (*frets);
    shape.fingers = std::move (*fingers);
    shape.openFingers = std::move (*openFingers);
    shape.barres = std::move (*barres);
    shape.tonicString = tonic->value.GetInt();
    shape.transposable = transposable->value.GetBool();
    shape.uuid = Json::getUuid (object, "position_uuid");

    if (shape.uuid.isNull())
        return std::nullopt;

    return shape;
}

ChordsUIData::PositionPtr ChordsUIData::moveToKey (ChordPositionData shape, int keyPitchClass, const InstrumentData& instrumentToUse)
{
    const auto root = writtenRoot (shape, instrumentToUse);

    if (root < 0 || keyPitchClass < 0)
        return nullptr;

    if (root != keyPitchClass)
    {
        if (! shape.transposable)
            return nullptr;

        // The shift is always upward, from 1 to 11 frets: root 9 to key 2 gives (2 - 9 + 12) % 12
        // = 5.
        shape.offsetFrets ((keyPitchClass - root + notesPerOctave) % notesPerOctave);
    }

    const auto highest = shape.frets.empty() ? 0 : *std::max_element (shape.frets.begin(), shape.frets.end());

    // Checked after the shift, so a shape may be kept in one key and dropped in another.
    if (highest > highestChartFret)
        return nullptr;

    // Slides the chart window so that its last row is the highest fret: with 4 frets shown and a
    // highest of 7, it starts at 4 and covers 4 to 7.
    if (highest > instrumentToUse.fretsOnChord)
        shape.baseFret = highest - instrumentToUse.fretsOnChord + 1;

    // Validation comes last so that it judges the shifted frets together with the new base fret.
    return shape.validate (instrumentToUse) ? std::make_shared<const ChordPositionData> (std::move (shape)) : nullptr;
}

ChordsUIData::PositionPtr ChordsUIData::loadChordPosition (const rapidjson::Value& object, const juce::Uuid& keyNoteUuid,
                                                           const InstrumentData& instrumentToUse)
{
    auto shape = readShape (object);
    return shape ? moveToKey (std::move (*shape), pitchClassOfKey (keyNoteUuid), instrumentToUse) : nullptr;
}

ChordsUIData::Positions ChordsUIData::getPositions (const juce::Uuid& keyNoteUuid, const juce::Uuid& chordTypeUuid) const
{
    // Uses find rather than operator[], which would insert into the map and cannot compile on a
    // const one.
    const auto ofKey = positions->find (keyNoteUuid);

    if (ofKey == positions->end())
        return {};

    const auto list = ofKey->second.find (chordTypeUuid);
    return list != ofKey->second.end() ? list->second : Positions {};
}

void ChordsUIData::sortChords (Positions& list)
{
    // Stable, so shapes equal in both fields keep their chart order. The comparison dereferences
    // every pointer, so the list must hold no nulls.
    std::stable_sort (list.begin(), list.end(), [] (const PositionPtr& a, const PositionPtr& b)
                      { return a->baseFret != b->baseFret ? a->baseFret < b->baseFret : a->tonicString < b->tonicString; });
}
} // namespace Tonvia::Data
