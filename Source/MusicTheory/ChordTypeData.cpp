/*
 * Loads the chord types from JSON and answers lookups by name, by interval key and by the start of
 * a typed chord name. Loading fills the type list and the name and id maps. Every matching
 * interval list of every type is then written as a text key into a dictionary whose values are
 * type ids, so recognising a chord is one key search followed by an id lookup. The static helpers
 * convert between formula items, semitones and keys, and ChordType uses them while it is being
 * constructed.
 */
#include "MusicTheory/ChordTypeData.h"

#include "MusicTheory/EmbeddedCatalogues.h"
#include "MusicTheory/NotesData.h"
#include "Utilities/SafeGetFromMap.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>

#include <algorithm>
#include <type_traits>

namespace Tonvia::MusicTheory
{
namespace
{
    // A value that is not an array gives an empty list, so an entry may leave out "optional".
    template <typename Element>
    std::vector<Element> arrayOf (const juce::var& value)
    {
        std::vector<Element> result;

        if (const auto* array = value.getArray())
        {
            for (const auto& element : *array)
            {
                if constexpr (std::is_same_v<Element, juce::String>)
                    result.push_back (element.toString());
                else
                    result.push_back (static_cast<Element> (element));
            }
        }

        return result;
    }

    // Works in both directions, so an unfinished "ma" finds "maj" and a longer "maj7" still finds
    // "maj". Empty text is a prefix of everything, so callers must rule it out first.
    bool startsWithEitherIgnoringCase (const juce::String& first, const juce::String& second)
    {
        return first.startsWithIgnoreCase (second) || second.startsWithIgnoreCase (first);
    }
} // namespace

// Enharmonic items share a value ("#4" and "b5" are both 6), so this table cannot simply be
// inverted; intervalToFormula picks one spelling for each value.
const std::map<juce::String, int> ChordTypeData::formulaToInterval {
    { "1", 0 },   { "b2", 1 },   { "2", 2 },   { "#2", 3 },  { "bb3", 2 }, { "b3", 3 },  { "3", 4 },   { "#3", 5 },
    { "b4", 4 },  { "4", 5 },    { "#4", 6 },  { "b5", 6 },  { "5", 7 },   { "#5", 8 },  { "bb6", 7 }, { "b6", 8 },
    { "6", 9 },   { "#6", 10 },  { "bb7", 9 }, { "b7", 10 }, { "7", 11 },  { "b9", 13 }, { "9", 14 },  { "#9", 15 },
    { "b11", 16 }, { "11", 17 }, { "#11", 18 }, { "b13", 20 }, { "13", 21 }, { "#13", 22 }
};

// Semitone 1 has no entry, and ChordType::createFormula relies on that: it retries such a note an
// octave higher, where 13 gives "b9".
const std::map<int, juce::String> ChordTypeData::intervalToFormula {
    { 0, "1" },  { 2, "2" },  { 3, "b3" },  { 4, "3" },   { 5, "4" },   { 6, "b5" },  { 7, "5" },   { 8, "#5" },  { 9, "6" },
    { 10, "b7" }, { 11, "7" }, { 13, "b9" }, { 14, "9" }, { 15, "#9" }, { 17, "11" }, { 18, "#11" }, { 20, "b13" }, { 21, "13" }
};

const std::vector<juce::String> ChordTypeData::intervalNames { "Unison",    "Min Second", "Maj Second", "Min Third", "Maj Third",
                                                               "Fourth",    "Tritone",    "Fifth",      "Min Sixth", "Maj Sixth",
                                                               "Min Seventh", "Maj Seventh", "Octave" };

// The dictionary is built from the loaded types, so loading comes first. The rest type stays out
// of the list and maps, so neither the interval lookup nor the typed-name search can return it.
ChordTypeData::ChordTypeData (const juce::String& chordsJson)
{
    initChordTypesFromJSON (chordsJson);
    initMatchingDictionary();
    restChordType = std::make_shared<ChordType> (restChordTypeName, std::vector<int>(), 0);
}

const ChordTypeData& ChordTypeData::get()
{
    // Initialisation of a function-local static is thread-safe, so simultaneous first calls still
    // build a single catalogue.
    static const ChordTypeData instance (EmbeddedCatalogues::getChordsJson());
    return instance;
}

void ChordTypeData::initChordTypesFromJSON (const juce::String& chordsJson)
{
    chordTypes.clear();
    const auto parsed = juce::JSON::parse (chordsJson);
    auto* catalogue = parsed.getDynamicObject();

    // Text that does not parse to an object leaves the catalogue empty rather than failing.
    if (catalogue == nullptr)
        return;

    const auto& properties = catalogue->getProperties();
    chordTypes.reserve (static_cast<size_t> (properties.size()));

    // Ids are file positions, so a skipped entry still takes its number.
    for (int id = 0; id < properties.size(); ++id)
        if (const auto& entry = properties.getValueAt (id); entry.isObject())
            addChordType (id, entry);
}

// Requires a uuid string, a non-empty name and a formula array; the remaining properties fall back
// to defaults.
void ChordTypeData::addChordType (int id, const juce::var& entry)
{
    const auto uuidProperty = entry["uuid"];

    if (! uuidProperty.isString() || entry["name"].toString().isEmpty() || ! entry["formula"].isArray())
        return;

    const juce::Uuid uuid (uuidProperty.toString().removeCharacters ("-"));

    // The null uuid is what ad-hoc types carry, so a catalogue type must not have it.
    if (uuid.isNull())
        return;

    const auto notation = entry["notation"];
    auto type = std::make_shared<ChordType> (id, uuid, entry["name"].toString(),
                                             arrayOf<juce::String> (entry["formula"]),
                                             arrayOf<int> (entry["optional"]),
                                             static_cast<bool> (notation.getProperty ("isMinor", false)),
                                             notation.getProperty ("superscript", {}).toString());

    // emplace keeps the first type of a repeated name; a later one is still in the list and the id
    // map.
    chordTypesByName.emplace (type->name, type);
    chordTypesById.emplace (id, type);
    chordTypes.push_back (std::move (type));
}

// The dawg builder needs its keys in ascending order, hence collecting and sorting them all before
// the first insert. When two types share a key, the one earlier in the file is found.
void ChordTypeData::initMatchingDictionary()
{
    std::vector<std::pair<int, juce::String>> keys;

    for (const auto& type : chordTypes)
        for (const auto& intervals : type->matchingIntervals)
            keys.emplace_back (type->id, getIntervalsString (intervals));

    // The builder lets the last of equal keys win; a stable sort and skipping repeats keeps the
    // first type in catalogue order instead.
    std::stable_sort (keys.begin(), keys.end(), sortIntervalsString);

    dawgdic::DawgBuilder builder;
    // Points into keys, which must therefore not change during the loop. It moves on only after an
    // insert, so a whole run of equal keys is compared with the one that went in.
    const juce::String* previousKey = nullptr;

    for (const auto& [id, key] : keys)
    {
        if (key.isEmpty() || id < 0 || (previousKey != nullptr && *previousKey == key))
            continue;

        builder.Insert (key.toRawUTF8(), id);
        previousKey = &key;
    }

    dawgdic::Dawg dawg;
    builder.Finish (&dawg);
    dawgdic::DictionaryBuilder::Build (dawg, &intervalDictionary);
}

std::shared_ptr<ChordType> ChordTypeData::getChordTypeFromName (const juce::String& name) const
{
    return Utilities::safeGetFromMapPtr (chordTypesByName, name, true);
}

std::shared_ptr<ChordType> ChordTypeData::getChordTypeFromId (int id) const
{
    return Utilities::safeGetFromMapPtr (chordTypesById, id, true);
}

// Only a complete key matches: "0-4" is not found merely because "0-4-7" is stored. An empty list
// or an unknown key gives nullptr.
std::shared_ptr<ChordType> ChordTypeData::lookupChordTypeByInterval (const std::vector<int>& intervals) const
{
    const auto key = toIntervalKey (intervals);
    dawgdic::ValueType id = -1;

    if (key.empty() || ! intervalDictionary.Find (key.c_str(), key.size(), &id))
        return nullptr;

    return getChordTypeFromId (id);
}

std::shared_ptr<ChordType> ChordTypeData::lookupChordTypeByInterval (const juce::String& intervalKey) const
{
    dawgdic::ValueType id = -1;

    if (intervalKey.isEmpty() || ! intervalDictionary.Find (intervalKey.toRawUTF8(), &id))
        return nullptr;

    return getChordTypeFromId (id);
}

// The separator keeps keys unambiguous: without it {0, 11} and {0, 1, 1} would both read "011".
std::string ChordTypeData::toIntervalKey (const std::vector<int>& intervals)
{
    std::string key;

    for (const auto interval : intervals)
    {
        if (! key.empty())
            key += '-';

        key += std::to_string (interval);
    }

    return key;
}

juce::String ChordTypeData::getIntervalsString (const std::vector<int>& intervals)
{
    return juce::String (toIntervalKey (intervals));
}

int ChordTypeData::getIntervalValueFromFormulaItem (const juce::String& item)
{
    return Utilities::safeGetFromMap (formulaToInterval, item, true);
}

// Gives exactly one value per item, unknown items included, so positions in the result match
// positions in the formula. The optional positions of a chord type depend on this.
std::vector<int> ChordTypeData::getIntervalsFromFormula (const std::vector<juce::String>& formula)
{
    std::vector<int> intervals;
    intervals.reserve (formula.size());

    for (const auto& item : formula)
        intervals.push_back (getIntervalValueFromFormulaItem (item));

    return intervals;
}

juce::String ChordTypeData::getFormulaFromInterval (int semitones)
{
    return Utilities::safeGetFromMap (intervalToFormula, semitones, true);
}

juce::String ChordTypeData::getIntervalChordTypeName (int semitones)
{
    // Shifting by one before the remainder keeps whole octaves at 12 instead of 0: 24 gives 23 %
    // 12 + 1 = 12, "octave", and 19 gives 7, "fifth". Negative distances are clamped to "unison".
    const auto index = semitones <= 12 ? semitones : (semitones - 1) % 12 + 1;
    return intervalNames[static_cast<size_t> (std::clamp (index, 0, 12))].toLowerCase();
}

// Looks at the key alone, so pairs with equal keys count as equivalent and the stable sort leaves
// them in catalogue order.
bool ChordTypeData::sortIntervalsString (const std::pair<int, juce::String>& first, const std::pair<int, juce::String>& second)
{
    return first.second.compare (second.second) < 0;
}

std::vector<int> ChordTypeData::getIntervalsFromXML (const juce::XmlElement* element)
{
    std::vector<int> intervals;

    if (element == nullptr || ! element->hasTagName ("INTERVALS"))
        return intervals;

    // The attribute count only sets how many names are tried; values are read by name, so the
    // order of attributes does not matter and a missing number reads as 0.
    for (int i = 0; i < element->getNumAttributes(); ++i)
        intervals.push_back (element->getIntAttribute ("note" + juce::String (i), 0));

    return intervals;
}

juce::String ChordTypeData::getStartingTonicName (const juce::String& chordName) const
{
    // Accidentals are tried before the bare letter, otherwise "Db" would stop at "D". The
    // candidate is returned, not the typed text, so "db" also gives "Db".
    for (const auto& letter : NotesData::get().naturalNoteNames)
        for (const auto& candidate : { letter + "b", letter + "#", letter })
            if (chordName.startsWithIgnoreCase (candidate))
                return candidate;

    return {};
}

// Compares what follows the tonic with each type name, or the whole text when there is no tonic.
// "C maj7" gives "C" and the names that "maj7" begins or that begin it.
std::pair<juce::String, std::vector<juce::String>> ChordTypeData::getStartingTonicAndPossiblesTypeNames (const juce::String& chordName) const
{
    auto tonic = getStartingTonicName (chordName);
    std::vector<juce::String> typeNames;

    // Empty text would otherwise count as a prefix of every type name.
    if (chordName.isEmpty())
        return { tonic, typeNames };

    for (const auto& type : chordTypes)
    {
        auto matches = false;

        if (tonic.isNotEmpty())
        {
            const auto rest = chordName.substring (tonic.length()).trimCharactersAtStart (" ");

            // A tonic on its own adds no type names, which searchChords takes as a request for
            // every chord on that root.
            if (rest.isNotEmpty())
            {
                matches = startsWithEitherIgnoringCase (rest, type->name);

                // The leading letter was part of a type name ("dim7"), not a tonic.
                if (! matches && startsWithEitherIgnoringCase (chordName, type->name))
                {
                    matches = true;
                    // Clearing the tonic affects the rest of the loop: the types that follow are
                    // compared with the whole text.
                    tonic = {};
                }
            }
        }
        else
        {
            matches = startsWithEitherIgnoringCase (chordName, type->name);
        }

        if (matches)
            typeNames.push_back (type->name);
    }

    return { tonic, typeNames };
}
} // namespace Tonvia::MusicTheory
