/*
 * Turns three JSON texts into the lookup tables of the built-in chord sets, all inside one
 * constructor. The tagging table is indexed first, because a factory set is given its moods as
 * soon as it is registered. Registration may swap a set for a renamed copy, then files it by
 * category, or has its chords analysed for a scale if it is a voicing set. Explore sets take a
 * shorter path into their own list and map. The genre and artist names are sorted last, when the
 * sets have been filed.
 */
#include "Data/ChordSetCatalogue.h"

#include "Analysis/Analyse.h"
#include "Data/EmbeddedContent.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"
#include "Utilities/JsonReading.h"

#include <algorithm>
#include <unordered_map>

namespace Tonvia::Data
{
namespace Json = Utilities::Json;

namespace
{
const juce::String voicingsGroup { "Voicings" };
const juce::String uncommonGroup { "Uncommon" };
const juce::String commonProgressionsFolder { "Common Progressions" };

// Voicings of a "voicings" array: lists of fewer than two intervals are dropped, and so is anything
// that is not an array of objects holding lists of integers.
ChordSet::Voicings extractVoicings (const rapidjson::Value* array, const juce::String& type)
{
    ChordSet::Voicings voicings;

    if (array == nullptr)
        return voicings;

    for (const auto& element : array->GetArray())
    {
        if (! element.IsObject())
            continue;

        auto intervals = Json::getIntArray (element, "intervals");

        if (intervals.has_value() && intervals->size() >= 2)
            voicings.push_back (std::make_shared<MusicTheory::Voicing> (std::move (*intervals), type, 0, 0));
    }

    return voicings;
}

bool parseObject (rapidjson::Document& document, std::string_view text)
{
    // Valid JSON may also be an array or a bare value, and the callers go straight on to
    // GetObject(), which needs an object.
    return Json::parse (document, text) && document.IsObject();
}
} // namespace

// The tagging rows indexed by lower-cased name, each name's rows in table order, so that a set's
// moods are found without walking the whole table.
struct ChordSetCatalogue::Loader
{
    struct TagRow
    {
        juce::String type;
        juce::String moods;
    };

    explicit Loader (std::string_view taggingJson)
    {
        rapidjson::Document table;

        // A bad table leaves the index empty: the sets still load, but none gets a mood.
        if (! Json::parse (table, taggingJson) || ! table.IsArray())
            return;

        for (const auto& row : table.GetArray())
            if (row.IsObject())
                rowsByName[Json::getText (row, "Name").toLowerCase()].push_back (
                    { Json::getText (row, "Type"), Json::getText (row, "Feel/Mood") });
    }

    // Lets a row name the group in the singular: the text is cut at its last lower-case s, so
    // "Song Sets" also accepts "Song Set". "Community" has no s and is compared whole.
    static bool typeMatches (const juce::String& rowType, const juce::String& group)
    {
        const auto lastS = group.lastIndexOfChar ('s');
        return rowType.equalsIgnoreCase (group) || rowType.equalsIgnoreCase (lastS < 0 ? group : group.substring (0, lastS));
    }

    // The mood words of a "Feel/Mood" text: comma-separated, blanks trimmed, words under 3 characters ignored.
    // An empty item also swallows the word after it, as the table's readers always have.
    static juce::StringArray splitMoods (const juce::String& text)
    {
        juce::StringArray moods;
        auto rest = text.trimStart();

        // With "Dark,, Sad, Warm" the first pass takes Dark and leaves ", Sad, Warm". The second
        // finds an empty word, strips the leading comma and cuts past the next one, so Sad is
        // lost; the third takes Warm. Without a comma the remainder becomes empty, which ends the
        // loop.
        while (rest.isNotEmpty())
        {
            const auto word = rest.upToFirstOccurrenceOf (",", false, false).trimCharactersAtStart (", ").trimCharactersAtEnd (", ");
            rest = rest.trimCharactersAtStart (", ").fromFirstOccurrenceOf (",", false, false);

            if (word.length() >= 3)
                moods.add (word);
        }

        return moods;
    }

    std::vector<juce::String> moodsOf (const juce::String& name, const juce::String& group) const
    {
        std::vector<juce::String> moods;
        const auto rows = rowsByName.find (name.toLowerCase());

        if (rows == rowsByName.end())
            return moods;

        for (const auto& row : rows->second)
            if (typeMatches (row.type, group))
                for (const auto& mood : splitMoods (row.moods))
                    moods.push_back (mood);

        return moods;
    }

    std::unordered_map<juce::String, std::vector<TagRow>> rowsByName;
};

ChordSetCatalogue::ChordSetCatalogue (std::string_view chordSetsJson, std::string_view exploreChordsJson, std::string_view taggingJson)
{
    const Loader tagging (taggingJson);
    rapidjson::Document catalogue;

    if (parseObject (catalogue, chordSetsJson))
    {
        // Voicing sets and other sets count separately, so both can hold an id 0. Song, artist and
        // the remaining sets share setCounter, so the ids in songSetsById can have gaps. Skipped
        // entries use up no number.
        int voicingCounter = 0;
        int setCounter = 0;

        for (const auto& group : catalogue.GetObject())
        {
            if (! group.value.IsArray())
                continue;

            const auto groupName = juce::String::fromUTF8 (group.name.GetString(), static_cast<int> (group.name.GetStringLength()));
            const auto isVoicingGroup = groupName == voicingsGroup;

            for (const auto& entry : group.value.GetArray())
            {
                if (! entry.IsObject())
                    continue;

                const auto type = Json::getText (entry, "type");
                const auto entryName = Json::getText (entry, "name");
                auto voicings = extractVoicings (Json::getArray (entry, "voicings"), type);

                if (voicings.empty())
                    continue;

                // Drops the first word: "A Dark Turn" becomes "Dark Turn", and a name without a
                // space becomes empty.
                const auto name = groupName == uncommonGroup ? entryName.fromFirstOccurrenceOf (" ", false, false) : entryName;
                auto& counter = isVoicingGroup ? voicingCounter : setCounter;
                auto set = std::make_shared<const ChordSet> (name, std::move (voicings), groupName, Json::getText (entry, "subfolder"),
                                                             Json::getUuid (entry, "uuid"), counter++, type,
                                                             Json::getText (entry, "category"), Json::getText (entry, "source"), juce::String());
                // The returned pointer may be a renamed copy; filing that one under the moods
                // keeps the mood and category tables pointing at the same object.
                const auto registered = addFactoryChordSetToDatabase (std::move (set));

                // The lookup uses the name and group as they were before registration, so a
                // progression is matched with its bracketed part still in the name.
                for (const auto& mood : tagging.moodsOf (name, groupName))
                    addMood (mood, registered);
            }
        }
    }

    rapidjson::Document explore;

    if (parseObject (explore, exploreChordsJson))
    {
        // Explore ids form a third series from 0; a set is found through the UUID map, as no table
        // here is keyed by these ids.
        int exploreCounter = 0;

        for (const auto& group : explore.GetObject())
        {
            if (! group.value.IsArray())
                continue;

            const auto groupName = juce::String::fromUTF8 (group.name.GetString(), static_cast<int> (group.name.GetStringLength()));

            for (const auto& entry : group.value.GetArray())
            {
                if (! entry.IsObject())
                    continue;

                const auto type = Json::getText (entry, "type");
                auto voicings = extractVoicings (Json::getArray (entry, "voicings"), type);

                if (voicings.empty())
                    continue;

                auto set = std::make_shared<const ChordSet> (Json::getText (entry, "name"), std::move (voicings), groupName,
                                                             Json::getText (entry, "subfolder"), Json::getUuid (entry, "uuid"),
                                                             exploreCounter++, type, Json::getText (entry, "category"),
                                                             Json::getText (entry, "source"), juce::String());
                exploreChordSets.push_back (set);
                // emplace keeps the first set of a repeated UUID, while the list above holds both.
                exploreChordSetsByUuid.emplace (set->uuid, set);
            }
        }
    }

    sortIgnoringCase (genreNames);
    // From here artistNames also holds community names, whose sets remain in communityChordSets,
    // so a name missing from artistChordSets has to be looked up there.
    artistNames.insert (artistNames.end(), communityNames.begin(), communityNames.end());
    sortIgnoringCase (artistNames);
}

std::shared_ptr<const ChordSetCatalogue> ChordSetCatalogue::getEmbedded()
{
    // A function-local static is initialised once even if several threads arrive together; the
    // others wait for the finished catalogue.
    static const auto embedded = std::make_shared<const ChordSetCatalogue> (EmbeddedContent::getChordSetsJson(),
                                                                            EmbeddedContent::getExploreChordsJson(),
                                                                            EmbeddedContent::getTaggingJson());
    return embedded;
}

std::shared_ptr<const ChordSetCatalogue> ChordSetCatalogue::getEmpty()
{
    static const auto empty = std::make_shared<const ChordSetCatalogue>();
    return empty;
}

juce::Identifier ChordSetCatalogue::toIdentifier (const juce::String& text)
{
    // JUCE asserts when an Identifier is built from empty text, so the null one stands in.
    return text.isEmpty() ? juce::Identifier() : juce::Identifier (text);
}

void ChordSetCatalogue::sortIgnoringCase (Names& names)
{
    std::stable_sort (names.begin(), names.end(), [] (const juce::Identifier& first, const juce::Identifier& second)
                      { return first.toString().toLowerCase() < second.toString().toLowerCase(); });
}

void ChordSetCatalogue::fileUnder (const juce::String& subfolder, const SetPtr& set, Names& names, SetsByName& sets)
{
    const auto key = toIdentifier (subfolder);

    // The map sorts by text, so this list is what preserves first-seen order.
    if (std::find (names.begin(), names.end(), key) == names.end())
        names.push_back (key);

    sets[key].push_back (set);
}

ChordSetCatalogue::SetPtr ChordSetCatalogue::addFactoryChordSetToDatabase (SetPtr set)
{
    if (set->subfolder == commonProgressionsFolder)
    {
        // oldName refers into the current set and must not be used once set is reassigned below.
        // Example: "Sunset (I V)" yields the name "Sunset" and the sub-folder "I V"; without a
        // bracket the progression is empty and files under the null identifier.
        const auto& oldName = set->name;
        const auto progression = oldName.containsChar ('(')
                                   ? oldName.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false)
                                   : juce::String();
        // The members are const, so a changed name, category and sub-folder need a new set; UUID,
        // id and voicings carry over. The new category steers the tests below.
        set = std::make_shared<const ChordSet> (oldName.upToFirstOccurrenceOf (" (", false, false), set->voicings,
                                                commonProgressionsFolder, progression, set->uuid, set->id, set->type,
                                                set->entryCategory, set->source, set->fileName);
    }

    if (set->category == voicingsGroup)
    {
        addVoicingChordSet (set);
        return set;
    }

    factoryChordSets.push_back (set);
    factoryChordSetsByUuid.emplace (set->uuid, set);

    if (set->category == "Song Sets")
    {
        fileUnder (set->subfolder, set, genreNames, genreChordSets);
        songSetsById.emplace (set->id, set);
        songSetIdsByUuid.emplace (set->uuid, set->id);
    }
    else if (set->category == commonProgressionsFolder)
    {
        fileUnder (set->subfolder, set, commonProgressionNames, commonProgressionChordSets);
    }
    else if (set->category == uncommonGroup)
    {
        fileUnder (set->subfolder, set, uncommonProgressionNames, uncommonProgressionChordSets);
    }
    else if (set->category == "Artist Sets" || set->category == "Community")
    {
        if (set->category == "Artist Sets")
            fileUnder (set->subfolder, set, artistNames, artistChordSets);
        else
            fileUnder (set->subfolder, set, communityNames, communityChordSets);

        // Artist and community sets can share these maps because their ids come from one counter.
        artistSetsById.emplace (set->id, set);
        artistSetIdsByUuid.emplace (set->uuid, set->id);
    }

    return set;
}

void ChordSetCatalogue::addVoicingChordSet (const SetPtr& set)
{
    // This fallback stays when the analysis gives no results; otherwise the first result's scale
    // replaces it, even if that is null, and a null scale is stored as a default ScaleId. The
    // chords must be set before the run, and the results are read after it.
    auto scale = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale");
    MusicTheory::Analyse analyse;
    analyse.setChords (set->getChords (3));
    analyse.quickRunSingleResult();

    if (const auto results = analyse.getResults(); results != nullptr && ! results->empty())
        scale = results->front().getScale();

    voicingSetsById.emplace (set->id, set);
    voicingSetScaleIdsById.emplace (set->id, scale != nullptr ? scale->getScaleId() : MusicTheory::ScaleId());
    voicingSetIdsByUuid.emplace (set->uuid, set->id);
}

void ChordSetCatalogue::addMood (const juce::String& mood, const SetPtr& set)
{
    const juce::Identifier key (mood);
    moodChordSets[key].push_back (set);

    // Sorting at each new name keeps the list in the same order as the keys of moodChordSets.
    if (std::find (moodNames.begin(), moodNames.end(), key) == moodNames.end())
    {
        moodNames.push_back (key);
        std::stable_sort (moodNames.begin(), moodNames.end(), IdentifierOrder());
    }
}
} // namespace Tonvia::Data
