/*
 * Builds the catalogue of scales and answers lookups, searches and note mappings from it. The
 * constructor first turns the JSON into scale types and then pairs each root note with each type,
 * so the types must be complete before the scales are made. Each pairing goes into the id and name
 * maps and into two parallel vectors, scales and searchKeys, whose shared index the filter relies
 * on. The voicing and transposition functions work on pitch classes, using the note catalogue or a
 * scale's degrees.
 */
#include "MusicTheory/ScalesData.h"

#include "MusicTheory/ChordsData.h"
#include "MusicTheory/EmbeddedCatalogues.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/Voicing.h"
#include "Utilities/SafeGetFromMap.h"

#include <algorithm>

namespace Tonvia::MusicTheory
{
namespace
{
std::vector<juce::String> textsOf (const juce::var& array)
{
    std::vector<juce::String> result;

    // A value that is not an array gives an empty list, which lets the caller treat a missing
    // formula like an empty one.
    if (const auto* elements = array.getArray())
        for (const auto& element : *elements)
            result.push_back (element.toString());

    return result;
}

juce::StringArray styleWordsOf (const juce::String& style)
{
    juce::StringArray words;

    // "Jazz, Blues" yields "Jazz" and "Blues": the blank after the comma is trimmed, and a token
    // of blanks alone is dropped.
    for (const auto& word : juce::StringArray::fromTokens (style, ",", ""))
        if (const auto trimmed = word.trimStart(); trimmed.isNotEmpty())
            words.add (trimmed);

    return words;
}

// Appends a note unless it is null or already present. Duplicates are recognised by pointer, so
// this relies on equal notes being the same shared object.
void addUnique (std::vector<std::shared_ptr<Note>>& notes, std::shared_ptr<Note> note, bool keepDuplicates)
{
    if (note == nullptr)
        return;

    if (keepDuplicates || std::find (notes.begin(), notes.end(), note) == notes.end())
        notes.push_back (std::move (note));
}

juce::StringArray lowerCased (juce::StringArray texts)
{
    for (auto& text : texts)
        text = text.toLowerCase();

    return texts;
}
} // namespace

// What the free-text search of one scale compares with, lower-cased once when the catalogue is built.
struct ScalesData::SearchKeys
{
    explicit SearchKeys (const Scale& scale)
        : name (scale.getName()), onB (scale.getNote()->getName().startsWithIgnoreCase ("B")), priority (scale.getType()->priority)
    {
        const auto& root = *scale.getNote();
        const auto& typeName = scale.getType()->name;

        // A note-name search looks at the root's spellings only; any other text also at the full names and at the
        // spellings directly followed by the type name ("CMajor scale").
        if (root.isAccidental())
        {
            rootSpellings = lowerCased ({ root.getSharpName(), root.getFlatName() });
            names = lowerCased ({ scale.getSharpName(), scale.getFlatName(), root.getSharpName() + typeName, root.getFlatName() + typeName });
        }
        else
        {
            rootSpellings = lowerCased ({ root.getName() });
            names = lowerCased ({ scale.getName(), root.getName() + typeName });
        }

        for (const auto& style : scale.getType()->styles)
            styles.add (style.trimStart().toLowerCase());
    }

    // The search text must already be lower case, because the comparison is case-sensitive and the
    // keys were lower-cased. Names match anywhere in the text but styles only from their start, so
    // "ja" finds "jazz" and "azz" does not. Styles are tried for note-name searches too.
    bool matches (const juce::String& lowerCaseSearch, bool searchIsNoteName) const
    {
        const auto contains = [&lowerCaseSearch] (const juce::String& text) { return text.contains (lowerCaseSearch); };
        const auto& candidates = searchIsNoteName ? rootSpellings : names;

        return std::any_of (candidates.begin(), candidates.end(), contains)
               || std::any_of (styles.begin(), styles.end(), [&lowerCaseSearch] (const juce::String& style) { return style.startsWith (lowerCaseSearch); });
    }

    // The order of a search starting with "b": scales on B first, then by priority, then by name descending.
    bool ranksBeforeInBSearch (const SearchKeys& other) const
    {
        // A search for "b" also hits flat spellings such as "eb", so scales on B are put ahead of
        // those.
        if (onB != other.onB)
            return onB;

        if (priority != other.priority)
            return priority > other.priority;

        return name > other.name;
    }

    const juce::String name;
    const bool onB;
    const int priority;
    juce::StringArray rootSpellings, names, styles;
};

ScalesData::ScalesData (const juce::String& scalesJson)
{
    initScaleTypesFromJSON (scalesJson);
    initScales();
}

// Defaulted here, where SearchKeys is a complete type, because destroying the stored keys needs
// its definition.
ScalesData::~ScalesData() = default;

const ScalesData& ScalesData::get()
{
    // The scales' chord caches hold the chord catalogue's chords: building that catalogue first
    // makes it outlive this one at exit.
    ChordsData::get();
    static const ScalesData instance { EmbeddedCatalogues::getScalesJson() };
    return instance;
}

const juce::String& ScalesData::getDegreeName (int stepNumber)
{
    const auto size = static_cast<int> (degrees.size());
    // The second remainder keeps the index in range for steps below 1: step 0 gives the last
    // degree, and a step one past the end wraps to the first.
    return degrees[static_cast<size_t> ((((stepNumber - 1) % size) + size) % size)];
}

void ScalesData::initScaleTypesFromJSON (const juce::String& scalesJson)
{
    scaleTypes.clear();
    const auto parsed = juce::JSON::parse (scalesJson);
    auto* catalogue = parsed.getDynamicObject();

    // Unreadable JSON leaves the type list empty, and initScales then creates no scales.
    if (catalogue == nullptr)
        return;

    for (const auto& property : catalogue->getProperties())
    {
        const auto& entry = property.value;
        const auto formula = textsOf (entry["formula"]);
        // Dashes are removed so that both the dashed and the plain hex form give the same
        // identity.
        const auto uuid = juce::Uuid (entry["uuid"].toString().removeCharacters ("-"));

        // A type without steps or identity cannot form a scale.
        if (! entry.isObject() || formula.empty() || uuid.isNull())
            continue;

        const auto styles = styleWordsOf (entry["style"].toString());

        for (const auto& word : styles)
            styleWords.insert (word);

        // The id is the type's index in scaleTypes, so skipped entries leave no gap. Family and
        // mode names are lower-cased here, and lookups by family must use that form.
        addScaleType (std::make_shared<ScaleType> (static_cast<int> (scaleTypes.size()),
                                                   entry["name"].toString(),
                                                   formula,
                                                   static_cast<int> (entry["priority"]),
                                                   textsOf (entry["alt names"]),
                                                   styles,
                                                   static_cast<int> (entry["degree"]),
                                                   entry["parent scale"].toString().toLowerCase(),
                                                   entry["modDisplayName"].toString().toLowerCase(),
                                                   uuid));
    }
}

void ScalesData::addScaleType (std::shared_ptr<ScaleType> type)
{
    scaleTypesByName.emplace (type->name, type);
    parentScaleNames.insert (type->parentScaleName);
    // A later type with the same family and degree replaces the earlier one here, while
    // scaleFamilyLists keeps both.
    scaleFamilies[type->parentScaleName][type->degree] = type;
    scaleFamilyLists[type->parentScaleName].push_back (type);
    scaleTypesByUuid[type->uuid] = type;
    // The pointer is moved last because the lines above still read through it.
    scaleTypes.push_back (std::move (type));
}

void ScalesData::initScales()
{
    scales.clear();
    scales.reserve (static_cast<size_t> (NotesData::get().getNotesSize()) * scaleTypes.size());
    searchKeys.clear();
    searchKeys.reserve (scales.capacity());

    // Scales are grouped by root, with the types in catalogue order inside each group. The
    // reordering in getFilteredScales builds on this.
    for (const auto& root : NotesData::get().getNotes())
    {
        for (const auto& type : scaleTypes)
        {
            auto scale = std::make_shared<Scale> (root, type);
            scalesById[scale->getScaleId()] = scale;
            scalesByName[scale->getName()] = scale;

            // An accidental root makes one scale reachable under its catalogue name, its flat name
            // and its sharp name.
            if (root->isAccidental())
            {
                scalesByName[scale->getFlatName()] = scale;
                scalesByName[scale->getSharpName()] = scale;
                // This second object has the same id but the other root spelling. It is kept in
                // its own map so that an id lookup still returns the default spelling.
                otherwiseSpelledScales[scale->getScaleId()] = std::make_shared<Scale> (root, type, scale->getRootAlternativeName());
            }

            // The keys are taken before the move below empties the pointer. Both vectors must grow
            // together so that index i means the same scale in each.
            searchKeys.emplace_back (*scale);
            scales.push_back (std::move (scale));
        }
    }
}

std::shared_ptr<Scale> ScalesData::getScaleFromName (const juce::String& name) const
{
    return Utilities::safeGetFromMapPtr (scalesByName, name, true);
}

// Returns the catalogue scale of the same root and type whose root is spelled rootName. A name
// that fits neither spelling returns the scale passed in, so a non-null scale never becomes null
// here.
std::shared_ptr<Scale> ScalesData::getScaleSpelledWithRoot (const std::shared_ptr<Scale>& scale, const juce::String& rootName) const
{
    if (scale == nullptr || rootName == scale->getRootName())
        return scale;

    const auto id = scale->getScaleId();

    for (const auto& candidate : { getScaleFromScaleId (id), Utilities::safeGetFromMapPtr (otherwiseSpelledScales, id, true) })
        if (candidate != nullptr && candidate->getRootName() == rootName)
            return candidate;

    return scale;
}

std::shared_ptr<Scale> ScalesData::getScaleFromScaleId (const ScaleId& id, bool) const
{
    return Utilities::safeGetFromMapPtr (scalesById, id, true);
}

std::map<int, std::shared_ptr<ScaleType>> ScalesData::getScaleFamilyFromScaleParentScaleName (const juce::String& family) const
{
    return Utilities::safeGetFromMap (scaleFamilies, family, true);
}

std::vector<std::shared_ptr<Scale>> ScalesData::getFilteredScales (const juce::String& rootName, const juce::String& typeName,
                                                                   const juce::String& search) const
{
    const auto& notesData = NotesData::get();
    // When the search names a note, only root spellings and styles are compared. Otherwise "a"
    // would match each name containing "Major".
    const auto searchIsNoteName = notesData.getNoteFromName (search) != nullptr;
    const auto lowerCaseSearch = search.toLowerCase();
    const auto filterRoot = notesData.getNoteFromName (rootName);
    std::vector<size_t> found;

    for (size_t i = 0; i < scales.size(); ++i)
    {
        const auto& scale = *scales[i];

        // Roots are compared by pitch, so "D#" and "Eb" select the same scales. A root name that
        // is not recognised excludes every scale.
        if (rootName.isNotEmpty() && (filterRoot == nullptr || scale.getNote()->getPitch() != filterRoot->getPitch()))
            continue;

        if (typeName.isNotEmpty() && typeName != scale.getType()->name)
            continue;

        if (search.isNotEmpty() && ! searchKeys[i].matches (lowerCaseSearch, searchIsNoteName))
            continue;

        found.push_back (i);
    }

    // The sort moves indices, leaving scales and searchKeys aligned. The rotation takes the sixth
    // result to second place and shifts the four between back by one, giving 0, 5, 1, 2, 3, 4. It
    // needs six results and touches no others.
    if (search.startsWithIgnoreCase ("b"))
        std::sort (found.begin(), found.end(), [this] (size_t a, size_t b) { return searchKeys[a].ranksBeforeInBSearch (searchKeys[b]); });
    else if (typeName.isEmpty() && (search.isEmpty() || searchIsNoteName) && found.size() >= 6)
        std::rotate (found.begin() + 1, found.begin() + 5, found.begin() + 6); // the minor scale follows the major

    std::vector<std::shared_ptr<Scale>> result;
    result.reserve (found.size());

    for (const auto i : found)
        result.push_back (scales[i]);

    return result;
}

std::vector<std::shared_ptr<Note>> ScalesData::getNotesFromVoicingIntervals (const std::shared_ptr<Voicing>& voicing, bool keepDuplicates)
{
    std::vector<std::shared_ptr<Note>> result;

    if (voicing == nullptr)
        return result;

    const auto& notesData = NotesData::get();
    // Transposition 14 with root offset 0 gives base 2. Interval 4 then lands on pitch class 6, as
    // does interval 16, whose note is added again only when duplicates are kept.
    const auto base = Midi::getPitchClass (voicing->transposition % 12 + voicing->rootOffset);

    for (const auto interval : voicing->intervals)
        addUnique (result, notesData.getNoteFromPitch (Midi::getPitchClass (interval + base)), keepDuplicates);

    return result;
}

std::pair<int, int> ScalesData::getOctaveDegreePairForVoicingIntervalValue (int value)
{
    // Both forms of a degree share its number, so 3 and 4 semitones are each degree 3, and 6
    // semitones counts as degree 5.
    static constexpr int degreeOfPitchClass[12] { 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7 };
    const auto pitchClass = Midi::getPitchClass (value);
    // Subtracting the pitch class first makes the division exact below zero too: 15 gives octave
    // 1, degree 3, and -1 gives octave -1, degree 7.
    return { (value - pitchClass) / 12, degreeOfPitchClass[pitchClass] };
}

std::vector<std::shared_ptr<Note>> ScalesData::getNotesFromVoicingIntervalsFittedInScale (const std::shared_ptr<Voicing>& voicing,
                                                                                         const std::shared_ptr<Scale>& scale,
                                                                                         bool keepDuplicates)
{
    std::vector<std::shared_ptr<Note>> result;

    if (voicing == nullptr || scale == nullptr)
        return result;

    // Only the degree is used, so the scale decides the exact pitch: interval 4 becomes E flat in
    // C minor. A degree the scale lacks gives an empty pointer, which addUnique drops.
    for (const auto interval : voicing->intervals)
        addUnique (result, scale->getNoteAtDegree (getDegreeName (getOctaveDegreePairForVoicingIntervalValue (interval).second)),
                   keepDuplicates);

    return result;
}

int ScalesData::getWhiteNotePositionInOctave (int note)
{
    // Positions count from 1 for C to 7 for B, with -1 for black keys: note 64 has remainder 4 and
    // position 3.
    static constexpr int positionOfPitchClass[12] { 1, -1, 2, -1, 3, 4, -1, 5, -1, 6, -1, 7 };
    const auto remainder = note % 12;
    return remainder < 0 ? -1 : positionOfPitchClass[remainder];
}

std::vector<int> ScalesData::transposeMidiNotes (const std::vector<int>& midiNotes, const std::shared_ptr<Scale>& from,
                                                 const std::shared_ptr<Scale>& to, bool fold) const
{
    if (from == nullptr || to == nullptr)
        return {};

    // With both types placed on C, pitch 0, a note's distance above its root can be looked up
    // directly as a pitch, and a target note's pitch is again a distance above the root.
    const auto source = getScaleFromName ("C " + from->getType()->name);
    const auto target = getScaleFromName ("C " + to->getType()->name);

    if (source == nullptr || target == nullptr)
        return {};

    const auto fromRoot = from->getNote()->getPitch();
    const auto toRoot = to->getNote()->getPitch();
    std::vector<int> result;

    for (const auto midiNote : midiNotes)
    {
        const auto aboveRoot = midiNote - fromRoot;
        // Floor remainder, so that notes below the source root are mapped like those above it.
        const auto pitchClass = Midi::getPitchClass (aboveRoot);
        const auto sourceDegree = source->getPitchDegree (pitchClass);

        // Notes outside the source scale keep their distance from the root, as do notes whose
        // degree sits at the same distance in both scales.
        if (sourceDegree.isEmpty() || sourceDegree == target->getPitchDegree (pitchClass))
        {
            result.push_back (aboveRoot);
            continue;
        }

        // From major to minor, 64 above root C has pitch class 4, degree III, and becomes 64 - 4 +
        // 3 = 63. A note whose degree the target lacks is left out.
        if (const auto targetNote = target->getNoteAtDegree (sourceDegree))
            result.push_back (aboveRoot - pitchClass + targetNote->getPitch());
    }

    // Different inputs can meet: from C major to minor, 63 is kept and 64 becomes 63. Sorting
    // comes first because unique removes only neighbouring repeats.
    std::sort (result.begin(), result.end());
    result.erase (std::unique (result.begin(), result.end()), result.end());

    const auto shift = toRoot - fromRoot;
    // Folding picks the shorter way between the roots, keeping the move within six semitones: from
    // C to A the shift of 9 becomes -3, and a shift of -7 becomes 5.
    const auto octaveCorrection = ! fold ? 0 : (shift < -6 ? 12 : (shift >= 7 ? -12 : 0));

    // Values are distances above the root until here. The 63 from the example, moved to A with
    // folding, ends as 63 + 9 - 12 = 60, the third of A minor.
    for (auto& value : result)
        value += toRoot + octaveCorrection;

    return result;
}
} // namespace Tonvia::MusicTheory
