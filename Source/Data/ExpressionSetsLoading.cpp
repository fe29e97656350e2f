// Building the expression library: base scales, relative-minor links, the archive loader and the cache.

#include "Data/CacheManager.h"
#include "Data/EmbeddedContent.h"
#include "Data/ExpressionSets.h"
#include "Utilities/JsonReading.h"

#include "Analysis/Analyse.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <algorithm>
#include <unordered_map>

namespace Tonvia::Data
{
namespace Json = Utilities::Json;

namespace
{
// Index of the list that replaceBaseScaleForMelody rewrites; it must stay equal to the number
// getExpressionTypeOfFolder gives for those sets, because fileSet chooses the list by that number.
constexpr int melodyType = 4;
// Both the number of results getBaseScale looks through and its "not found" rank: found ranks run
// from 0 to 10, so 11 loses to them in std::min.
constexpr int analysedRanks = 11;
// One constant for the writer and the readers of the mark: applyNameRules appends it, the archive
// loader sorts sets by it, and linkMinorRelativeSets pairs names with it.
const juce::String minorMark { "_minor" };

// A name the scale table does not know gives a default ScaleId, which readPhrase takes to mean
// that there is no base scale.
MusicTheory::ScaleId scaleIdOfName (const juce::String& name)
{
    const auto scale = MusicTheory::ScalesData::get().getScaleFromName (name);
    return scale != nullptr ? scale->getScaleId() : MusicTheory::ScaleId {};
}

// The key is "folder/name". An empty optional means the table has no such entry, so callers can
// fall back with value_or; an entry whose scale name is unknown still returns a value, the default
// id.
std::optional<MusicTheory::ScaleId> fixedScaleFor (const juce::String& key)
{
    const auto found = ExpressionSets::fixedScaleMapping.find (key);

    if (found == ExpressionSets::fixedScaleMapping.end())
        return std::nullopt;

    return scaleIdOfName (found->second);
}

// Callers first check that the name ends with the text; without a match the index would be -1 and
// the result empty. Trimming removes the space left before the suffix, so "Riff C Major" cut at "C
// Major" gives "Riff".
juce::String cutAtLast (const juce::String& name, const juce::String& text)
{
    return name.substring (0, name.lastIndexOfIgnoreCase (text)).trimEnd();
}

// The display name of a phrase; a name ending in "C Major" or "C Minor" also fixes its key.
// A minor variant gets "_minor" once, whichever rule marks it.
juce::String applyNameRules (const juce::String& written, std::optional<MusicTheory::ScaleId>& fixedScale)
{
    auto name = written.replaceCharacter ('-', ' ').trimEnd();

    // The full key names are tested before the bare suffixes below. Otherwise "Riff C Major" would
    // lose only "Major", leaving "Riff C" with no key fixed.
    if (name.endsWithIgnoreCase ("C Major"))
    {
        name = cutAtLast (name, "C Major");
        fixedScale = ExpressionSets::getCMajor();
    }
    else if (name.endsWithIgnoreCase ("C Minor"))
    {
        name = cutAtLast (name, "C Minor") + minorMark;
        fixedScale = ExpressionSets::getCMinor();
    }

    // A bare major suffix is dropped without fixing a key, so the base scale of "Happy Maj", shown
    // as "Happy", is still worked out from its notes.
    for (const auto* suffix : { "major", "maj", "_major" })
        if (name.endsWithIgnoreCase (suffix))
            name = cutAtLast (name, suffix);

    for (const auto* suffix : { "min", "Minor" })
    {
        // The mark itself ends in "minor", so a second pass must not see it: "Riff Min" becomes
        // "Riff_minor" on the first pass, and without this break the second would make it
        // "Riff__minor".
        if (name.endsWith (minorMark))
            break;
        if (name.endsWithIgnoreCase (suffix))
            name = cutAtLast (name, suffix) + minorMark;
    }

    return name;
}

// Gives an extra tree level, the first word of the name, to "Common" subfolders of the listed
// folders: "Dark 3" yields "Dark". A name without a space is returned whole, and other sets get an
// empty text.
juce::String optionalFolderOf (const juce::String& name, const juce::String& folder, const juce::String& subfolder)
{
    static const juce::StringArray foldersWithOptionalLevel { "Phrases", "Performances", "Bass" };

    if (! subfolder.startsWith ("Common") || ! foldersWithOptionalLevel.contains (folder))
        return {};

    return name.upToFirstOccurrenceOf (" ", false, false);
}

juce::StringArray splitTags (juce::String text, bool isMood)
{
    juce::StringArray tags;
    text = text.trimCharactersAtStart (" ");

    // Each pass uses up the text through one comma, or empties it when no comma is left, so the
    // loop ends.
    while (text.isNotEmpty())
    {
        const auto tag = text.upToFirstOccurrenceOf (",", false, false).trimCharactersAtStart (" ,").trimCharactersAtEnd (" ,");

        // Pieces under three characters are dropped: "Happy, Up, Dark" gives "Happy" and "Dark".
        if (tag.length() >= 3)
            tags.add (tag);

        // The two kinds treat an empty piece between commas differently, as the shipped table expects.
        if (isMood)
            text = text.trimCharactersAtStart (" ,");

        // With "Happy,,Dark", the genre form trims the second comma after this cut and yields both
        // tags. The mood form trims it before the cut on the next pass, finds no comma left and
        // ends with "Happy" alone.
        text = text.contains (",") ? text.fromFirstOccurrenceOf (",", false, false) : juce::String {};

        if (! isMood)
            text = text.trimCharactersAtStart (" ,");
    }

    return tags;
}

/** The tagging rows of phrases, indexed by lower-case name so each set looks at its few rows only. */
class TagTable
{
public:
    // Text that does not parse, or is not an array, leaves the table empty; find then returns two
    // empty texts and phrases load without tags.
    explicit TagTable (std::string_view json)
    {
        rapidjson::Document document;

        if (! Json::parse (document, json) || ! document.IsArray())
            return;

        for (const auto& row : document.GetArray())
        {
            if (! row.IsObject())
                continue;

            // Taken before the push, so it is the position of the new row. Positions stay valid
            // while the vector grows, where pointers to rows would not.
            const auto index = static_cast<int> (rows.size());
            rows.push_back ({ Json::getText (row, "Type"), Json::getText (row, "Feel/Mood"), Json::getText (row, "Genre") });
            byName[Json::getText (row, "Name").toLowerCase()].push_back (index);
        }
    }

    /** Mood and genre of the first matching row that gives either. */
    std::pair<juce::String, juce::String> find (const juce::String& name, const juce::String& folder) const
    {
        std::vector<int> candidates;

        // Three spellings are tried: "Bass Funk 3" is also looked up as "funk 3", and "Groove 6/8"
        // as "groove 6/8 phrase". When a replacement changes nothing, the same rows are entered
        // again, which cannot alter the first match.
        for (const auto& key : { name, name.replace ("Bass ", ""), name.replace ("6/8", "6/8 Phrase") })
            if (const auto found = byName.find (key.toLowerCase()); found != byName.end())
                candidates.insert (candidates.end(), found->second.begin(), found->second.end());

        // Restores table order across the spellings: if the full name found row 40 and a variant
        // row 12, row 12 is tried first.
        std::sort (candidates.begin(), candidates.end());
        // The type column may hold the singular, so "Phrases" also matches "Phrase".
        const auto singular = folder.upToLastOccurrenceOf ("s", false, false);

        for (auto index : candidates)
        {
            const auto& row = rows[static_cast<size_t> (index)];

            // A row with neither mood nor genre is passed over, so a later row of the same name
            // can still supply them.
            if ((row.type.equalsIgnoreCase (folder) || row.type.equalsIgnoreCase (singular))
                && (row.mood.isNotEmpty() || row.genre.isNotEmpty()))
                return { row.mood, row.genre };
        }

        return {};
    }

private:
    struct Row
    {
        juce::String type, mood, genre;
    };

    // Kept in table order, which find relies on to let the earliest row win.
    std::vector<Row> rows;
    // Keys are lower case, so lookups must lower their text too; rows sharing a name collect under
    // one key.
    std::unordered_map<juce::String, std::vector<int>> byName;
};

std::optional<ExpressionsData> readExpressionsData (const rapidjson::Value& object)
{
    // The two parts are read by position, not by key: the first member is the header and the
    // second the event array, so their order in the JSON matters.
    if (! object.IsObject() || object.MemberCount() < 2)
        return std::nullopt;

    const auto& meta = object.MemberBegin()->value;
    const auto& events = (object.MemberBegin() + 1)->value;
    const auto notes = meta.IsObject() ? Json::getIntArray (meta, "allNotesNumber") : std::nullopt;

    // Notes are also absent when the header is not an object, so this one test ensures that the
    // reads from meta below work on an object.
    if (! notes || ! events.IsArray())
        return std::nullopt;

    ExpressionsData data;
    data.metaData.ticksPerBeat = Json::getInt (meta, "ticksPerBeat");
    data.metaData.allNotesNumber = *notes;
    data.metaData.lastPosition = Json::getInt (meta, "lastPosition");

    // Without a signature object, the 4/4 default of MetaData stands.
    if (const auto* signature = Json::getObject (meta, "timeSignature"))
        data.metaData.timeSignature = { Json::getInt (*signature, "numerator"), Json::getInt (*signature, "denominator") };

    data.events.reserve (events.Size());

    for (const auto& element : events.GetArray())
    {
        // One malformed event rejects the whole phrase instead of leaving a gap in it.
        if (! element.IsObject())
            return std::nullopt;

        // Values are matched to the event's fields by position, so this order must follow
        // ExpressionEvent.
        data.events.push_back ({ Json::getInt (element, "noteId"), Json::getInt (element, "noteIndex"),
                                 Json::getInt (element, "noteNumber"), Json::getInt (element, "velocity"),
                                 Json::getInt (element, "position"), Json::getInt (element, "position_offset"),
                                 Json::getInt (element, "duration"), Json::getInt (element, "duration_offset") });
    }

    return data;
}

// Turns one JSON document into a set, or null when its data or names cannot be used. The set's
// position in the library is assigned later, by fileSet or by the passage loop.
std::shared_ptr<ExpressionSet> readPhrase (const rapidjson::Value& object, const TagTable& tags)
{
    const auto* dataObject = Json::getObject (object, "expressionsData");
    auto data = dataObject != nullptr ? readExpressionsData (*dataObject) : std::nullopt;

    if (! data)
        return nullptr;

    const auto written = Json::getText (object, "name");
    const auto folder = Json::getText (object, "folder");
    const auto subfolder = Json::getText (object, "subfolder");
    std::optional<MusicTheory::ScaleId> fixedScale;
    const auto name = applyNameRules (written, fixedScale);

    // Tree levels are named after these; an empty one cannot name a node.
    if (name.isEmpty() || folder.isEmpty() || (subfolder.isEmpty() && folder != "Passages"))
        return nullptr;

    auto baseScale = fixedScale.value_or (MusicTheory::ScaleId {});

    // A key stated in the name wins outright; only without one are the notes analysed and the
    // fixed table consulted.
    if (! fixedScale)
    {
        // This already looks up the display name in the fixed table. When analysis finds nothing
        // it returns the default id, and the lookup by written name below is then skipped as well.
        baseScale = ExpressionSets::getBaseScale (*data, folder, subfolder, name);

        // Names with a hyphenated numeral lose their hyphens, so their fixed keys are only reached by the written name.
        if (baseScale != MusicTheory::ScaleId {})
            baseScale = fixedScaleFor (folder + "/" + written).value_or (baseScale);
    }

    const auto [mood, genre] = tags.find (name, folder);
    // The phrase data is moved into the set here, so nothing after this may use it; the base scale
    // had to be worked out before.
    return std::make_shared<ExpressionSet> (Json::getUuid (object, "uuid"), name, folder, subfolder,
                                            optionalFolderOf (name, folder, subfolder), mood, genre,
                                            std::move (*data), Json::getInt (object, "octaveDiff"), baseScale);
}

// An entry that cannot be opened gives an empty string. The string is built with an explicit
// length, so a zero byte in the content does not cut it short.
std::string readEntry (juce::ZipFile& zip, int index)
{
    std::unique_ptr<juce::InputStream> stream { zip.createStreamForEntry (index) };

    if (stream == nullptr)
        return {};

    juce::MemoryOutputStream out;
    out.writeFromInputStream (*stream, -1);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}
} // namespace

//==============================================================================
const std::map<juce::String, juce::String> ExpressionSets::fixedScaleMapping = []
{
    // The map stores scale names, not ids; fixedScaleFor resolves them at lookup, so building this
    // static map does not touch ScalesData.
    std::map<juce::String, juce::String> mapping;
    // Prefix and item are joined as they stand, so the space ending each prefix is part of the
    // key: "Bass/Funk " and "13" make "Bass/Funk 13".
    const auto add = [&mapping] (const juce::String& scale, const juce::String& prefix, std::initializer_list<const char*> items)
    {
        for (const auto* item : items)
            mapping[prefix + item] = scale;
    };

    const juce::String major { "C Major scale" }, minor { "C Minor scale" };
    add (major, "Bass/EDM Bass ", { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" });
    add (major, "Bass/Funk ", { "13", "14", "15" });
    add (major, "Bass/Jazz ", { "1", "2", "3", "4", "5", "6", "8", "9", "10" });
    add (major, "Bass/Melodic Bass ", { "5", "7" });
    add (major, "Bass/Pop ", { "1" });
    add (major, "Bass/Synthwave ", { "1", "2", "3", "8", "10", "12" });
    add (major, "Bass/Trance ", { "12", "14", "15" });
    add (major, "Bass/Urban ", { "3", "12" });
    add (major, "Melody/Riff ", { "O" });
    add (major, "Phrases/Avant Garde ", { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" });
    // These keys keep their hyphens although applyNameRules turns hyphens into spaces; readPhrase
    // reaches them through the written name.
    add (major, "Phrases/Progression ", { "8 (I-V-vi-IV)", "10 (vi-IV-I-V)", "11 (I-vi-IV-V)", "12 (I-V-vi-IV)",
                                           "13 (vi-IV-I-V)", "14 (vi-IV-I-V)", "15 (I-V-vi-IV)", "17 (I-vi-ii-V)",
                                           "18 (I-IV-ii-V)", "19 (vi-V-IV-V)", "20 (vi-IV-I-V)" });
    add (minor, "Phrases/Progression ", { "16 (i-V-i-iv)" });
    add (minor, "Bass/Funk ", { "7", "9", "12" });
    add (minor, "Bass/House ", { "5", "6", "9", "10", "13" });
    add (minor, "Bass/Jazz ", { "7" });
    add (minor, "Bass/Pop ", { "3", "5", "6", "8", "10", "11" });
    add (minor, "Bass/Rock ", { "4", "6", "8" });
    add (minor, "Bass/Synthwave ", { "4", "5", "6", "7", "9", "11", "13", "14", "15", "16" });
    add (minor, "Bass/Trance ", { "4", "5", "6", "7", "9", "11", "13", "16" });
    add (minor, "Bass/Urban ", { "2", "6" });
    add (minor, "Melody/Riff ", { "A", "F", "I", "M" });
    add ("A Minor scale", "Phrases/Chordal ", { "6", "9" });
    return mapping;
}();

MusicTheory::ScaleId ExpressionSets::getCMajor()
{
    return scaleIdOfName ("C Major scale");
}

MusicTheory::ScaleId ExpressionSets::getCMinor()
{
    return scaleIdOfName ("C Minor scale");
}

MusicTheory::ScaleId ExpressionSets::getAMinor()
{
    return scaleIdOfName ("A Minor scale");
}

MusicTheory::ScaleId ExpressionSets::getBaseScale (const ExpressionsData& data, const juce::String& folder,
                                                   const juce::String&, const juce::String& name)
{
    const auto& notesData = MusicTheory::NotesData::get();
    std::vector<std::shared_ptr<MusicTheory::Note>> notes;

    // Reduces MIDI notes to pitch classes 0 to 11: 61 gives 1. The second modulo handles negative
    // numbers, as -1 % 12 is -1 in C++ and must become 11.
    for (auto number : data.metaData.allNotesNumber)
        notes.push_back (notesData.getNoteFromPitch (((number % 12) + 12) % 12));

    MusicTheory::Analyse analyse;
    analyse.clear();
    analyse.setNotes (notes);
    analyse.quickRun();
    const auto results = analyse.getResults();

    // Returning here comes before the fixed table is consulted, so a phrase without analysis
    // results gets no scale even if it is listed there.
    if (results == nullptr || results->empty())
        return {};

    const auto rankOf = [&results] (int root, const juce::String& typeName)
    {
        // Capped by the result count, so a short list is not read past its end.
        const auto ranks = std::min<int> (analysedRanks, static_cast<int> (results->size()));

        for (int rank = 0; rank < ranks; ++rank)
        {
            const auto& scale = (*results)[static_cast<size_t> (rank)].getScale();
            if (scale->getNote()->getPitch() == root && scale->getType()->name == typeName)
                return rank;
        }

        return analysedRanks;
    };

    // C major (root 0) and A minor (root 9) share the same notes, so the better ranked of the two
    // is taken: ranks 3 and 1 give 1. If neither is among the first 11, both are 11 and the top
    // result is used.
    const auto chosen = std::min (rankOf (0, "Major scale"), rankOf (9, "Minor scale"));
    const auto analysed = (*results)[static_cast<size_t> (chosen == analysedRanks ? 0 : chosen)].getScale()->getScaleId();
    // A fixed entry for the display name overrides whatever the analysis chose.
    return fixedScaleFor (folder + "/" + name).value_or (analysed);
}

// The library's sets are changed here only while it is being built, before any is handed out.
void ExpressionSets::linkMinorRelativeSets (const std::vector<std::shared_ptr<ExpressionSet>>& minorSets)
{
    // These groups get a set scale whatever readPhrase found, even a key stated in the name.
    for (const auto& minor : minorSets)
    {
        if (minor->folder == "Phrases" && minor->subfolder == "Avant Garde")
            minor->baseScale = getAMinor();
        else if (minor->folder == "Bass"
                 && (minor->subfolder == "Melodic Bass" || minor->subfolder == "Sidechain Bass" || minor->subfolder == "Triplet Bass"))
            minor->baseScale = getCMinor();
    }

    // Pairs "Riff A" with "Riff A_minor" in the same folder and subfolder. If several minors
    // match, the last one stays linked; a minor without a partner stays unlinked.
    for (const auto& minor : minorSets)
        for (const auto& regular : expressionSets)
            if (regular->folder == minor->folder && regular->subfolder == minor->subfolder && regular->name + minorMark == minor->name)
                std::const_pointer_cast<ExpressionSet> (regular)->relativeMinorSet = minor;
}

void ExpressionSets::replaceBaseScaleForMelody()
{
    // Within a subfolder, the set named like the subfolder sets the key for the others: in "Riff
    // A", the set "Riff A" passes its base scale to "Riff A 2". Without such a set, they keep
    // their own.
    const auto& melody = expressionSetsByType[melodyType];

    for (const auto& set : melody)
    {
        if (set->subfolder == set->name)
            continue;

        const auto named = std::find_if (melody.begin(), melody.end(), [&set] (const SetPtr& other)
                                         { return other->name == other->subfolder && other->subfolder == set->subfolder; });

        if (named != melody.end())
            std::const_pointer_cast<ExpressionSet> (set)->baseScale = (*named)->baseScale;
    }
}

//==============================================================================
void ExpressionSets::fileSet (const std::shared_ptr<ExpressionSet>& set)
{
    // A folder without a type number leaves the set out of the lists, the index and the trees.
    const auto type = getExpressionTypeOfFolder (set->folder);

    if (type < 0)
        return;

    auto& ofType = expressionSetsByType[type];
    // Both positions are read before the pushes below, so they equal the places the set is about
    // to take.
    set->index = static_cast<int> (expressionSets.size());
    set->indexInType = static_cast<int> (ofType.size());
    expressionSetIndex[set->uuid] = set->index;
    expressionSets.push_back (set);
    ofType.push_back (set);
    addExpressionSetToValueTree (mainTree, *set);

    // A set appears once in the main tree and under each of its tags in the other two; a set
    // without tags is in the main tree only.
    for (auto [tree, text, isMood] : { std::tuple { &moodTree, set->mood, true }, std::tuple { &genreTree, set->genre, false } })
    {
        for (const auto& tag : splitTags (text, isMood))
        {
            auto node = tree->getOrCreateChildWithName (tag, nullptr);
            addExpressionSetToValueTree (node, *set);
        }
    }
}

void ExpressionSets::initExpressionsSetsFromJSON()
{
    const auto zip = EmbeddedContent::getExpressionsZip();
    initExpressionsSetsFromJSON (zip.data(), zip.size(), EmbeddedContent::getTaggingJson());
}

void ExpressionSets::initExpressionsSetsFromJSON (const void* zipData, size_t zipSize, std::string_view taggingJson)
{
    // Only an invalid tree triggers clearing. Calling this on a filled library would append the
    // sets again, so callers clear first.
    if (! mainTree.isValid())
        clearExpressionsSets();

    const TagTable tags { taggingJson };
    // The memory stream does not copy the bytes, so zipData must stay valid until this function
    // ends; the ZipFile owns and deletes the stream.
    juce::ZipFile zip { new juce::MemoryInputStream (zipData, zipSize, false), true };
    std::vector<std::shared_ptr<ExpressionSet>> passages, minors;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // Other files, unreadable documents and unusable phrases are skipped one by one, so a bad
        // entry does not stop the load.
        if (! zip.getEntry (i)->filename.endsWith (".json"))
            continue;

        rapidjson::Document document;

        if (! Json::parse (document, readEntry (zip, i)) || ! document.IsObject())
            continue;

        const auto set = readPhrase (document, tags);

        if (set == nullptr)
            continue;

        // Passages are tested first, so one with a minor mark is still a passage. Minor variants
        // are not filed in the lists or trees; they are held back for linking to their regular
        // sets.
        if (set->folder == "Passages")
            passages.push_back (set);
        else if (set->name.contains (minorMark))
            minors.push_back (set);
        else
            fileSet (set);
    }

    // A stable sort keeps archive order between passages whose names compare equal.
    std::stable_sort (passages.begin(), passages.end(), [] (const auto& a, const auto& b) { return nameComp (a->name, b->name); });

    for (size_t i = 0; i < passages.size(); ++i)
    {
        // Passages are numbered from 0 in their own list, so an index alone does not tell which
        // list it belongs to; hence the separate UUID map.
        passages[i]->index = passages[i]->indexInType = static_cast<int> (i);
        passageSetIndex[passages[i]->uuid] = static_cast<int> (i);
        passageSets.push_back (passages[i]);
    }

    // Linking and the melody pass search the filed sets, so both must wait until the archive loop
    // has ended.
    linkMinorRelativeSets (minors);
    replaceBaseScaleForMelody();
    sortMainTree (mainTree);
    sortMoodOrGenreTree (moodTree);
    sortMoodOrGenreTree (genreTree);
    listWalkedSets();
}

//==============================================================================
void ExpressionSets::saveCache (CacheManager& cacheManager) const
{
    auto writer = cacheManager.startWrite();

    // Without a stream nothing is written, and the library in memory is unaffected.
    if (writer.getStream() == nullptr)
        return;

    CacheManager::serializeHeader (writer);

    // The order of header, three trees, regular sets and passages is the file format; readCache
    // must read them in the same order.
    for (const auto* tree : { &mainTree, &moodTree, &genreTree })
        CacheManager::serializeValueTree (writer, *tree);

    CacheManager::serializeExpressionSets (writer, expressionSets);
    CacheManager::serializeExpressionSets (writer, passageSets);
}

bool ExpressionSets::readCache (CacheManager& cacheManager)
{
    auto reader = cacheManager.startRead();
    clearExpressionsSets();
    CacheManager::deserializeHeader (reader);
    mainTree = CacheManager::deserializeValueTree (reader);
    moodTree = CacheManager::deserializeValueTree (reader);
    genreTree = CacheManager::deserializeValueTree (reader);
    expressionSets = CacheManager::deserializeExpressionSets (reader);
    passageSets = CacheManager::deserializeExpressionSets (reader);

    // Trees of another kind, or indexes that point outside the lists, are damage like a short read.
    reader.ok = reader.ok && mainTree.hasType ("MainTree") && moodTree.hasType ("MoodTree") && genreTree.hasType ("GenreTree");

    const auto indexes = [&reader] (const SetList& list, std::map<juce::Uuid, int>& index)
    {
        for (const auto& set : list)
        {
            // The flag only ever goes from true to false, so one bad index condemns the whole
            // cache even if later ones are in range.
            reader.ok = reader.ok && set->index >= 0 && set->index < static_cast<int> (list.size());
            index[set->uuid] = set->index;
        }
    };

    indexes (expressionSets, expressionSetIndex);
    indexes (passageSets, passageSetIndex);

    // The lists by type are not stored in the cache; they are refilled from the folder names in
    // list order, as fileSet did.
    for (const auto& set : expressionSets)
    {
        const auto type = getExpressionTypeOfFolder (set->folder);
        reader.ok = reader.ok && type >= 0;
        expressionSetsByType[type].push_back (set);
    }

    // A damaged cache leaves a cleared library, not a partly filled one, so loadCache can rebuild
    // from there.
    if (reader.ok)
        listWalkedSets();
    else
        clearExpressionsSets();

    return reader.ok;
}

void ExpressionSets::loadCache (CacheManager& cacheManager)
{
    if (readCache (cacheManager))
        return;

    // Unreadable: rebuilt from the embedded content and written again.
    cacheManager.clearCache();
    clearExpressionsSets();
    initExpressionsSetsFromJSON();
    saveCache (cacheManager);
}

void ExpressionSets::initExpressionsSets (CacheManager& cacheManager)
{
    clearExpressionsSets();

    if (cacheManager.needsRebuild())
    {
        initExpressionsSetsFromJSON();
        saveCache (cacheManager);
    }
    else
    {
        loadCache (cacheManager);
    }
}

void ExpressionSets::initExpressionsSets()
{
    // Built once per process: every plug-in instance shares the sets and tree nodes.
    static const ExpressionSets shared = []
    {
        // C++ runs this initialiser once and makes other threads wait for it. The assignment below
        // copies the containers, but their pointers and ValueTree handles still refer to the same
        // objects.
        ExpressionSets library;
        CacheManager cacheManager;
        library.initExpressionsSets (cacheManager);
        return library;
    }();

    *this = shared;
}
} // namespace Tonvia::Data
