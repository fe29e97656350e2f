/*
 * Holds the chord sets an instance can show: a shared, read-only catalogue and the sets read from
 * the user's XML files. Loading installs the catalogue first, because user ids are numbered after
 * its factory sets; it then scans the folder, repairs or converts files where needed, and indexes
 * the resulting sets by UUID, by folder and in one flat list. Lookups and category queries read
 * the catalogue and these indexes and answer an unknown key with an empty result. The remaining
 * functions check, copy and write chord-set elements, or turn a set into chords, if wanted moved
 * from one scale into another.
 */
#include "Data/ChordSets.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"
#include "Utilities/Constants.h"

#include <algorithm>
#include <regex>

namespace Tonvia::Data
{
namespace
{
namespace Constants = Tonvia::Plugin::Constants;

const juce::String userText { "User" };

// The order must match Constants::CATEGORY_NAMES, because getSubMenuForCategory and
// getEntriesForCategory compare these values with an index into that array. A name that is not in
// it gives -1, which equals no enumerator and so reaches the default case.
enum CategoryPosition
{
    allScales,
    commonProgressions,
    uncommonProgressions,
    genres,
    artists,
    moods,
    user,
    favourites
};

juce::String newDashedUuid()
{
    return juce::Uuid().toDashedString();
}

bool isCurrentVersion (const juce::String& version)
{
    // Both versions go through the same reading code; elements built in this file are written as
    // version "2".
    return version == "2" || version == "3";
}

// Exactly one of the decimal numbers 0 to 127: no sign, no leading zero.
bool isMidiNoteText (const juce::String& text)
{
    // Three digits at most keep the number small before it is converted. "0" passes as a single
    // digit and "007" fails on its leading zero, while "128" gets past this test and is refused by
    // the range check below.
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789") || (text.length() > 1 && text[0] == '0'))
        return false;

    return text.getIntValue() <= 127;
}

// The chords of a current-layout element: each CHORD's notes from MIDI 12 up, a CHORD without
// such a note left out.
ChordSet::Voicings readVoicings (const juce::XmlElement& element)
{
    ChordSet::Voicings voicings;

    for (const auto* chord : element.getChildWithTagNameIterator ("CHORD"))
    {
        std::vector<int> intervals;

        // Intervals are stored relative to MIDI 60, so 64 becomes 4 and the accepted range 12 to
        // 127 becomes -48 to 67, the same range createXMLFromChordSet writes. A NOTE without a
        // MIDI attribute reads as 0 and is dropped.
        for (const auto* note : chord->getChildWithTagNameIterator ("NOTE"))
            if (const auto midi = note->getIntAttribute ("MIDI"); midi >= 12 && midi <= 127)
                intervals.push_back (midi - 60);

        if (! intervals.empty())
            voicings.push_back (std::make_shared<MusicTheory::Voicing> (std::move (intervals), "user", 0, 0));
    }

    return voicings;
}

template <typename Map, typename Key>
typename Map::mapped_type findOrEmpty (const Map& map, const Key& key)
{
    // A miss gives a value-initialised result: an empty list for the list maps, a null pointer for
    // the id maps. The hit is returned by value, so what the caller holds does not depend on the
    // map staying unchanged.
    const auto found = map.find (key);
    return found != map.end() ? found->second : typename Map::mapped_type {};
}
} // namespace

//==============================================================================
void ChordSets::initChordSets (const juce::File& folder)
{
    // Must run before the user files are read: it empties the user part, and the first user id is
    // the number of factory sets in the catalogue it installs.
    initChordSetsFromJSON();
    initUserChordSetsFromXML (folder);
    ChordSetCatalogue::sortIgnoringCase (userFolderNames);
}

void ChordSets::initChordSetsFromJSON()
{
    clearChordSets();
    catalogue = ChordSetCatalogue::getEmbedded();
}

void ChordSets::initChordSetsFromJSON (std::string_view chordSetsJson, std::string_view exploreChordsJson, std::string_view taggingJson)
{
    clearChordSets();
    // The new catalogue replaces the pointer and not the object behind it, so anyone still holding
    // the former one through getSharedCatalogue keeps it intact.
    catalogue = std::make_shared<const ChordSetCatalogue> (chordSetsJson, exploreChordsJson, taggingJson);
}

void ChordSets::clearChordSets()
{
    // The lookups dereference the catalogue pointer without testing it, so it is swapped for the
    // empty catalogue and not reset to null.
    catalogue = ChordSetCatalogue::getEmpty();
    clearUserChordSets();
}

void ChordSets::clearUserChordSets()
{
    // The four containers describe the same sets and have to be emptied together. A UUID left
    // behind here would make the next load take the file's own UUID for a repeat and replace it
    // with a new one.
    userChordSetsByUuid.clear();
    userChordSets.clear();
    userChordSetsByFolder.clear();
    userFolderNames.clear();
}

//==============================================================================
void ChordSets::initUserChordSetsFromXML (const juce::File& folder)
{
    // No list at all, when the folder cannot be made, leaves the present user sets in place; an
    // empty list goes on and clears them.
    if (auto list = getUserChordSetsXML (folder))
        initUserChordSetsFromXML (folder, *list);
}

std::optional<std::vector<ChordSetXml>> ChordSets::getUserChordSetsXML (const juce::File& folder)
{
    // Creation is tried only when the folder is not there yet. A folder without matching files is
    // no failure and gives an empty list.
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return std::nullopt;

    std::vector<ChordSetXml> list;
    int scanned = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.xml", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        // Files that are skipped further down count as well, so the limit bounds the number of
        // files read, not the number of sets. The first files are those the directory iterator
        // delivers first, as sorting happens after the scan.
        if (++scanned > maxUserFiles)
        {
            juce::Logger::writeToLog ("Chord sets: only the first " + juce::String (maxUserFiles) + " files below "
                                      + folder.getFullPathName() + " are read");
            break;
        }

        const auto file = entry.getFile();
        std::unique_ptr<juce::XmlElement> root;

        // An unreadable file is logged and passed over, so it does not end the scan. Files with
        // the root "Tonvia" enter the list too, although initUserChordSetsFromXML makes sets from
        // "CHORDSET" roots only.
        if (const auto result = ChordSetXml::read (file, root); result.failed())
            ChordSetXml::logSkipped (file, result.getErrorMessage());
        else if (root->hasTagName ("CHORDSET") || root->hasTagName ("Tonvia"))
            list.push_back ({ file, std::move (root) });
        else
            ChordSetXml::logSkipped (file, "its root is " + root->getTagName());
    }

    // The load order decides the ids and which of two files with the same UUID keeps it, so it
    // must not depend on the order the file system reports. Natural comparison puts "Set 2" before
    // "Set 10".
    std::sort (list.begin(), list.end(), [] (const ChordSetXml& first, const ChordSetXml& second)
               { return first.file.getFullPathName().compareNatural (second.file.getFullPathName(), false) < 0; });
    return list;
}

void ChordSets::initUserChordSetsFromXML (const juce::File& folder, std::vector<ChordSetXml>& list)
{
    clearUserChordSets();
    // User ids continue after the factory sets: with 500 of those, the first user set gets 500.
    auto nextId = static_cast<int> (catalogue->factoryChordSets.size());

    for (auto& entry : list)
    {
        // Entries passed over here use up no id, unlike the empty or refused sets further down.
        if (entry.xml == nullptr || ! entry.xml->hasTagName ("CHORDSET"))
            continue;

        auto& root = *entry.xml;
        // The parent's path relative to the user folder becomes the set's folder name: a file in
        // the sub-folder "Jazz" is filed under "Jazz".
        const auto folderText = entry.file.getParentDirectory().getRelativePathFrom (folder);

        if (isCurrentVersion (root.getStringAttribute ("version")))
        {
            // A set that is not kept keeps its file as it was, and still takes its id.
            if (readVoicings (root).empty())
            {
                ChordSetXml::logSkipped (entry.file, "holds no chord");
                ++nextId;
                continue;
            }

            const auto uuidText = root.getStringAttribute ("uuid");

            // The form is tested first, so that only well-formed text is turned into a juce::Uuid.
            // A missing attribute reads as empty text and fails that test. Repeats are looked up
            // among the sets added so far, hence the first file in path order keeps a shared UUID
            // and later ones are changed.
            if (! validateUuid (uuidText) || userChordSetsByUuid.count (juce::Uuid (uuidText)) != 0)
            {
                // The element in memory is changed before any write is tried, so the set is added
                // under its new UUID even if the file is left alone. In that case the file still
                // has the old text, and the next load repairs it again with another UUID.
                root.setAttribute ("uuid", newDashedUuid());

                if (! ChordSetXml::isInside (entry.file, folder))
                    ChordSetXml::logSkipped (entry.file, "lies outside the chord-set folder; its new UUID is not written");
                else if (! ChordSetXml::write (root, entry.file))
                    ChordSetXml::logSkipped (entry.file, "its new UUID could not be written");
            }

            addUserChordSetFromXMLV2 (&root, folderText, entry.file.getFileNameWithoutExtension(), nextId++);
        }
        else if (root.getStringAttribute ("name").isNotEmpty())
        {
            // Reached without a current version but with a name attribute, which marks the older
            // layout. The id is spent even if the set is then refused; a file without a name is
            // ignored and spends none.
            addOlderLayoutSet (entry, folder, folderText, nextId++);
        }
    }
}

// Converts in memory, chooses a target file, writes it, and removes the source only after the
// write succeeded. The set is added from the converted element and not from disk, so a failed
// write costs the new file but not the set.
void ChordSets::addOlderLayoutSet (ChordSetXml& entry, const juce::File& folder, const juce::String& folderText, int id)
{
    const auto converted = convertUserSetToV2 (*entry.xml);
    auto name = entry.file.getFileNameWithoutExtension();

    // Tested before anything is written, so a file that yields no chord stays as it was.
    if (converted->getChildByName ("CHORD") == nullptr)
    {
        ChordSetXml::logSkipped (entry.file, "older layout without chords; not converted");
        return;
    }

    if (! ChordSetXml::isInside (entry.file, folder))
    {
        // The conversion makes a new UUID on each call, so a set converted only in memory has a
        // different UUID after each reload.
        ChordSetXml::logSkipped (entry.file, "lies outside the chord-set folder; converted in memory only");
        addUserChordSetFromXMLV2 (converted.get(), folderText, name, id);
        return;
    }

    // The stored name is only a display name: anything that would leave the file's folder converts in place.
    const auto legalName = juce::File::createLegalFileName (entry.xml->getStringAttribute ("name"));
    const auto directory = entry.file.getParentDirectory();
    auto target = entry.file;

    // A file "a.xml" whose stored name is "Blues" moves to "Blues.xml" in the same directory, or
    // to a free variant of that name if it is taken, so no existing file is overwritten. With an
    // empty or identical name the target stays the source file itself.
    if (legalName.isNotEmpty() && legalName != name && directory.getChildFile (legalName + ".xml").isAChildOf (folder))
    {
        target = directory.getChildFile (legalName + ".xml");

        if (target.exists())
            target = directory.getNonexistentChildFile (legalName, ".xml", false);
    }

    if (! ChordSetXml::write (*converted, target))
        ChordSetXml::logSkipped (entry.file, "its converted form could not be written");
    else if (target != entry.file)
    {
        // The set takes the new name only once the new file exists; after a failed write it keeps
        // the name of the file still on disk.
        name = target.getFileNameWithoutExtension();

        if (! entry.file.deleteFile())
            ChordSetXml::logSkipped (entry.file, "could not be removed after its conversion to " + target.getFileName());
    }

    addUserChordSetFromXMLV2 (converted.get(), folderText, name, id);
}

void ChordSets::addUserChordSetFromXMLV2 (const juce::XmlElement* element, const juce::String& folder, const juce::String& name, int id)
{
    // Tests that a uuid is present but neither its form nor its uniqueness. Callers settle that
    // first: emplace below ignores a second set with the same UUID, while the flat list and the
    // folder lists would still take it.
    if (element == nullptr || ! element->hasTagName ("CHORDSET") || ! element->hasAttribute ("version")
        || ! element->hasAttribute ("uuid") || ! isCurrentVersion (element->getStringAttribute ("version")) || name.isEmpty())
        return;

    auto voicings = readVoicings (*element);

    // An element with CHORD children can still end up here empty: an older interval of 70 is
    // converted to MIDI 130, which readVoicings drops.
    if (voicings.empty())
        return;

    const auto set = std::make_shared<const ChordSet> (name, std::move (voicings), userText, folder,
                                                       juce::Uuid (element->getStringAttribute ("uuid")), id, userText,
                                                       userText, userText, name + ".xml");
    userChordSetsByUuid.emplace (set->uuid, set);
    userChordSets.push_back (set);
    ChordSetCatalogue::fileUnder (folder, set, userFolderNames, userChordSetsByFolder);
}

std::unique_ptr<juce::XmlElement> ChordSets::convertUserSetToV2 (const juce::XmlElement& element)
{
    auto converted = std::make_unique<juce::XmlElement> ("CHORDSET");
    converted->setAttribute ("version", "2");
    converted->setAttribute ("uuid", newDashedUuid());

    for (const auto* voicings : element.getChildWithTagNameIterator ("VOICINGS"))
    {
        for (const auto* intervals : voicings->getChildWithTagNameIterator ("INTERVALS"))
        {
            auto* chord = converted->createNewChildElement ("CHORD");

            // The inverse of readVoicings: interval 4 is written as MIDI 64 and read back as 4.
            // Values are not range-checked here but when the element is read.
            for (const auto interval : MusicTheory::ChordTypeData::getIntervalsFromXML (intervals))
                chord->createNewChildElement ("NOTE")->setAttribute ("MIDI", interval + 60);
        }
    }

    return converted;
}

bool ChordSets::validateUuid (const juce::String& text)
{
    // Compiled on the first call and then reused, as building a regex costs far more than matching
    // a short text. regex_match requires the whole text to fit, so extra characters around a UUID
    // make it fail.
    static const std::regex pattern (Constants::uuidV4Regex.toStdString());
    return std::regex_match (text.toUpperCase().toStdString(), pattern);
}

bool ChordSets::validateChordSetXMLV2 (const juce::File& file)
{
    return checkChordSetXMLV2 (file).wasOk();
}

bool ChordSets::validateChordSetXMLV2 (const juce::XmlElement* element)
{
    return checkChordSetXMLV2 (element).wasOk();
}

juce::Result ChordSets::checkChordSetXMLV2 (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;

    if (const auto result = ChordSetXml::read (file, root); result.failed())
        return result;

    return checkChordSetXMLV2 (root.get());
}

// Reports the first problem it meets. It is stricter than loading, where a bad note is merely left
// out, but it accepts notes from 0 although readVoicings keeps them from 12. The uuid needs only
// to be non-empty here, because copyChordSetFile replaces one that is malformed or taken.
juce::Result ChordSets::checkChordSetXMLV2 (const juce::XmlElement* element)
{
    if (element == nullptr || ! element->hasTagName ("CHORDSET"))
        return juce::Result::fail ("the root is not CHORDSET");

    if (! element->hasAttribute ("version") || ! element->hasAttribute ("uuid"))
        return juce::Result::fail ("version or uuid missing");

    if (! isCurrentVersion (element->getStringAttribute ("version")))
        return juce::Result::fail ("version " + element->getStringAttribute ("version") + " is not read");

    if (element->getStringAttribute ("uuid").isEmpty())
        return juce::Result::fail ("empty uuid");

    if (element->getChildByName ("CHORD") == nullptr)
        return juce::Result::fail ("no CHORD");

    for (const auto* chord : element->getChildWithTagNameIterator ("CHORD"))
    {
        if (chord->getChildByName ("NOTE") == nullptr)
            return juce::Result::fail ("a CHORD without NOTE");

        // Surrounding spaces are tolerated, so " 60 " passes while "060", "+60" and "60.0" do not.
        for (const auto* note : chord->getChildWithTagNameIterator ("NOTE"))
            if (! note->hasAttribute ("MIDI") || ! isMidiNoteText (note->getStringAttribute ("MIDI").trim()))
                return juce::Result::fail ("MIDI \"" + note->getStringAttribute ("MIDI") + "\" is not a note from 0 to 127");
    }

    return juce::Result::ok();
}

std::shared_ptr<ChordSet> ChordSets::createUserChordSetFromChords (const juce::File& file,
                                                                   const std::vector<std::shared_ptr<MusicTheory::Chord>>& chords) const
{
    ChordSet::Voicings voicings;

    for (const auto& chord : chords)
    {
        std::vector<int> intervals;

        // A null chord becomes an empty voicing, so the voicings keep the positions of the chords
        // passed in; createXMLFromChordSet leaves such a voicing out.
        if (chord != nullptr)
            for (const auto midi : chord->getMidiNotes())
                intervals.push_back (midi - 60);

        voicings.push_back (std::make_shared<MusicTheory::Voicing> (std::move (intervals), "userChordSet", 0, 0));
    }

    return std::make_shared<ChordSet> (file.getFileName(), std::move (voicings), juce::String(), juce::String(), createUnusedUuid(),
                                       static_cast<int> (userChordSets.size()), juce::String(), juce::String(), juce::String(),
                                       file.getFileName());
}

juce::Uuid ChordSets::createUnusedUuid() const
{
    juce::Uuid uuid;

    // A default-constructed juce::Uuid is random, so another round is needed only after a
    // collision.
    while (getChordSet (uuid) != nullptr)
        uuid = juce::Uuid();

    return uuid;
}

juce::Result ChordSets::copyChordSetFile (const juce::File& file, const juce::File& target) const
{
    std::unique_ptr<juce::XmlElement> root;

    if (const auto result = ChordSetXml::read (file, root); result.failed())
        return result;

    // Both checks come before the target is touched, so a refused source leaves an existing target
    // as it is.
    if (const auto check = checkChordSetXMLV2 (root.get()); check.failed())
        return check;

    const auto uuidText = root->getStringAttribute ("uuid");
    auto copied = false;

    // With a usable UUID the file is copied byte for byte, keeping its formatting and any content
    // this code does not read. Otherwise the parsed element is written out with its new UUID, and
    // the source file keeps its old one.
    if (validateUuid (uuidText) && getChordSet (juce::Uuid (uuidText)) == nullptr)
    {
        copied = file.copyFileTo (target);
    }
    else
    {
        root->setAttribute ("uuid", createUnusedUuid().toDashedString());
        copied = ChordSetXml::write (*root, target);
    }

    return copied ? juce::Result::ok() : juce::Result::fail ("The chord set could not be copied to \"" + target.getFullPathName() + "\".");
}

std::unique_ptr<juce::XmlElement> ChordSets::createXMLFromChordSet (const std::shared_ptr<const ChordSet>& set)
{
    if (set == nullptr)
        return nullptr;

    auto root = std::make_unique<juce::XmlElement> ("CHORDSET");
    root->setAttribute ("version", "2");
    // The element carries the set's own UUID, so a file written from it identifies the same set.
    root->setAttribute ("uuid", set->uuid.toDashedString());

    for (const auto& voicing : set->voicings)
    {
        std::unique_ptr<juce::XmlElement> chord;

        for (const auto interval : voicing->intervals)
        {
            // -48 and 67 correspond to MIDI 12 and 127, exactly the notes readVoicings accepts, so
            // what is written here is read back without loss.
            if (interval < -48 || interval > 67)
                continue;

            // Created with the first note that can be written. A voicing without one thus produces
            // no CHORD, where an empty CHORD would make checkChordSetXMLV2 refuse the whole
            // element.
            if (chord == nullptr)
                chord = std::make_unique<juce::XmlElement> ("CHORD");

            chord->createNewChildElement ("NOTE")->setAttribute ("MIDI", interval + 60);
        }

        // The parent element takes ownership of the child, hence the release.
        if (chord != nullptr)
            root->addChildElement (chord.release());
    }

    return root;
}

//==============================================================================
juce::String ChordSets::getCategoryFromChordSet (const SetPtr& set)
{
    if (set == nullptr)
        return {};

    // Maps stored category names to the ones shown; a category without an entry is shown under its
    // stored name.
    static const std::map<juce::String, juce::String> displayCategories {
        { "Song Sets", "Genres" }, { "Uncommon", "Uncommon Progressions" }, { "Artist Sets", "Artists" }, { "Community", "Community Artists" }
    };

    const auto found = displayCategories.find (set->category);
    return found != displayCategories.end() ? found->second : set->category;
}

juce::String ChordSets::getShortNameFromChordSet (const SetPtr& set)
{
    return set != nullptr ? set->name : juce::String();
}

juce::String ChordSets::getNameFromChordSet (const SetPtr& set, const juce::String& separator)
{
    if (set == nullptr)
        return {};

    // With the separator " / ", a set "Ballad" of category "Song Sets" and sub-folder "Jazz"
    // becomes "Genres / Jazz / Ballad"; without a sub-folder it is "Genres / Ballad".
    auto name = getCategoryFromChordSet (set) + separator;

    if (set->subfolder.isNotEmpty())
        name << set->subfolder << separator;

    return name + set->name;
}

ChordSets::Names ChordSets::getSubMenuForCategory (const juce::Identifier& category) const
{
    // The lists are returned as copies, so a menu made from them is not disturbed by a reload of
    // the user files.
    switch (Constants::CATEGORY_NAMES.indexOf (category.toString()))
    {
        case commonProgressions: return catalogue->commonProgressionNames;
        case uncommonProgressions: return catalogue->uncommonProgressionNames;
        case genres: return catalogue->genreNames;
        case artists: return catalogue->artistNames;
        case moods: return catalogue->moodNames;
        case user: return userFolderNames;
        default: return {};
    }
}

ChordSets::SetList ChordSets::getEntriesForCategory (const juce::Identifier& category, const juce::Identifier& subMenu) const
{
    const auto position = Constants::CATEGORY_NAMES.indexOf (category.toString());
    auto keyText = subMenu.isNull() ? juce::String() : subMenu.toString();

    // Cuts a suffix in brackets off the sub-menu text, since the map key lacks it: "Name (x)" is
    // looked up as "Name". Text without " (" passes unchanged.
    if (position == commonProgressions)
        keyText = keyText.upToFirstOccurrenceOf (" (", false, false);

    const auto key = ChordSetCatalogue::toIdentifier (keyText);
    // Without a sub-menu, each category handled below returns all its sets instead of one list.
    const auto hasKey = ! key.isNull();

    switch (position)
    {
        case commonProgressions:
            return hasKey ? getCommonProgressionChordSets (key) : getAllChordSetsFromMap (catalogue->commonProgressionChordSets);
        case uncommonProgressions:
            return hasKey ? getUncommonProgressionChordSets (key) : getAllChordSetsFromMap (catalogue->uncommonProgressionChordSets);
        case genres:
            return hasKey ? getGenreChordSets (key) : getAllChordSetsFromMap (catalogue->genreChordSets);
        case artists:
            if (! hasKey)
                return getAllChordSetsFromMap (catalogue->artistChordSets);

            // An artist list takes precedence; the community sets are consulted only if it is
            // empty. Asking for artists without a sub-menu does not include the community sets.
            if (auto sets = getArtistChordSets (key); ! sets.empty())
                return sets;

            return findOrEmpty (catalogue->communityChordSets, key);
        case moods:
            return hasKey ? getChordSetsByMood (key) : getAllChordSetsFromMap (catalogue->moodChordSets);
        case user:
            // The full user list is in load order, whereas the other full lists are joined map by
            // map in key order.
            return hasKey ? getUserChordSets (key) : userChordSets;
        default:
            return {};
    }
}

ChordSets::SetList ChordSets::getCommonProgressionChordSets (const juce::Identifier& name) const
{
    // This lookup and the five after it return a copy of one list and give an empty one for an
    // unknown name, without adding an entry to the map.
    return findOrEmpty (catalogue->commonProgressionChordSets, name);
}

ChordSets::SetList ChordSets::getUncommonProgressionChordSets (const juce::Identifier& name) const
{
    return findOrEmpty (catalogue->uncommonProgressionChordSets, name);
}

ChordSets::SetList ChordSets::getGenreChordSets (const juce::Identifier& name) const
{
    return findOrEmpty (catalogue->genreChordSets, name);
}

ChordSets::SetList ChordSets::getArtistChordSets (const juce::Identifier& name) const
{
    return findOrEmpty (catalogue->artistChordSets, name);
}

ChordSets::SetList ChordSets::getChordSetsByMood (const juce::Identifier& name) const
{
    return findOrEmpty (catalogue->moodChordSets, name);
}

ChordSets::SetList ChordSets::getUserChordSets (const juce::Identifier& name) const
{
    return findOrEmpty (userChordSetsByFolder, name);
}

ChordSets::SetList ChordSets::getAllChordSetsFromMap (const SetsByName& map)
{
    SetList all;

    // Nothing is de-duplicated: a set filed under two names appears twice in the result.
    for (const auto& [name, sets] : map)
        all.insert (all.end(), sets.begin(), sets.end());

    return all;
}

ChordSets::SetPtr ChordSets::getChordSet (const juce::Uuid& uuid) const
{
    // The factory sets are asked first, so a factory set wins over a user set with the same UUID.
    if (auto set = findOrEmpty (catalogue->factoryChordSetsByUuid, uuid))
        return set;

    return findOrEmpty (userChordSetsByUuid, uuid);
}

ChordSets::SetPtr ChordSets::getExploreChordSet (const juce::Uuid& uuid) const
{
    return findOrEmpty (catalogue->exploreChordSetsByUuid, uuid);
}

ChordSets::SetPtr ChordSets::getVoicingSetsById (int id) const
{
    return findOrEmpty (catalogue->voicingSetsById, id);
}

MusicTheory::ScaleId ChordSets::getVoicingSetsScaleIdById (int id) const
{
    return findOrEmpty (catalogue->voicingSetScaleIdsById, id);
}

ChordSets::Chords ChordSets::getChordsFromChordSet (const SetPtr& set, int octave)
{
    return set != nullptr ? set->getChords (octave) : Chords();
}

ChordSets::Chords ChordSets::getChordsFromChordSetInScale (const SetPtr& set, const std::shared_ptr<MusicTheory::Scale>& fromScale,
                                                           const std::shared_ptr<MusicTheory::Scale>& toScale, int octave,
                                                           bool shiftNearest)
{
    // A null set also leaves here and gives an empty list; a missing scale gives the set's chords
    // unmoved.
    if (set == nullptr || fromScale == nullptr || toScale == nullptr)
        return getChordsFromChordSet (set, octave);

    Chords chords;

    for (const auto& voicing : set->voicings)
    {
        const MusicTheory::Chord inScale (toScale, voicing, octave, 0);
        // Each voicing is first made into a chord at the wanted octave to get real MIDI notes;
        // these are moved and then recognised anew. Where recognition finds nothing the chord is
        // left out, so the result can be shorter than the set's voicings and positions need not
        // correspond.
        const auto moved = MusicTheory::ScalesData::get().transposeMidiNotes (inScale.getMidiNotes(), fromScale, toScale, shiftNearest);

        // A full copy, MIDI notes included: the recogniser hands out read-only chords, the caller may re-voice these.
        if (auto chord = MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (moved))
            chords.push_back (std::make_shared<MusicTheory::Chord> (chord));
    }

    return chords;
}
} // namespace Tonvia::Data
