#pragma once

#include "Data/ChordSetCatalogue.h"
#include "Data/ChordSetXml.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Tonvia::MusicTheory
{
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Data
{
/** The chord-set store of one plug-in instance: the shipped catalogue (shared, read-only) and the
    user's own sets read from the chord-set files below the user folder.

    Only the user part changes, when the user files are reloaded; sets handed out stay valid after it.
    Message thread only, except that the shared catalogue itself may be read anywhere.
*/
class ChordSets
{
public:
    using SetPtr = ChordSetCatalogue::SetPtr;
    using SetList = ChordSetCatalogue::SetList;
    using Names = ChordSetCatalogue::Names;
    using SetsByName = ChordSetCatalogue::SetsByName;
    using Chords = ChordSet::Chords;

    /** An empty store. */
    ChordSets() = default;

    //==============================================================================
    /** Takes the shipped catalogue, then loads the user's sets from the folder (created when missing). */
    void initChordSets (const juce::File& folder);

    /** Takes the catalogue of the embedded files, built once per process; the user sets are emptied. */
    void initChordSetsFromJSON();

    /** Builds a catalogue of this store's own from catalogue texts; the user sets are emptied. */
    void initChordSetsFromJSON (std::string_view chordSetsJson, std::string_view exploreChordsJson, std::string_view taggingJson);

    /** Empties every list and map, the user part included. */
    void clearChordSets();

    /** The factory, Explore and voicing sets with their category lists and id maps. */
    const ChordSetCatalogue& getCatalogue() const noexcept { return *catalogue; }

    /** The same catalogue, for holders that must tell catalogues apart over time. */
    std::shared_ptr<const ChordSetCatalogue> getSharedCatalogue() const noexcept { return catalogue; }

    //==============================================================================
    /** Reloads every user set from the folder. */
    void initUserChordSetsFromXML (const juce::File& folder);

    /** Every "*.xml" file below the folder (links followed without cycles, at most maxUserFiles) whose root
        is "CHORDSET" or "Tonvia", in natural path order ignoring case; nothing when the folder cannot be made.
    */
    static std::optional<std::vector<ChordSetXml>> getUserChordSetsXML (const juce::File& folder);

    /** Rebuilds the user part from parsed files: repairs missing or repeated UUIDs and converts files of
        the older layout in place, never writing a file whose real path lies outside the folder.
    */
    void initUserChordSetsFromXML (const juce::File& folder, std::vector<ChordSetXml>& list);

    /** Adds the set of a current-layout element unless it yields no chord. */
    void addUserChordSetFromXMLV2 (const juce::XmlElement* element, const juce::String& folder, const juce::String& name, int id);

    /** A current-layout element with a new UUID, made from an element of the older layout. */
    static std::unique_ptr<juce::XmlElement> convertUserSetToV2 (const juce::XmlElement& element);

    /** True for a version-4 UUID in dashed form, either letter case. */
    static bool validateUuid (const juce::String& text);

    /** True when the file or element is a well-formed current-layout chord set. */
    static bool validateChordSetXMLV2 (const juce::File& file);
    static bool validateChordSetXMLV2 (const juce::XmlElement* element);

    /** As validateChordSetXMLV2, giving the reason of a refusal. */
    static juce::Result checkChordSetXMLV2 (const juce::File& file);
    static juce::Result checkChordSetXMLV2 (const juce::XmlElement* element);

    /** Copies a well-formed current-layout chord-set file to a target. The copy keeps the file's
        UUID unless that is no valid UUID or already names a factory or user set; then the copy
        gets a new one, so that no set already there changes. */
    juce::Result copyChordSetFile (const juce::File& file, const juce::File& target) const;

    /** A new set holding the chords, for export to the file; the store is not changed. */
    std::shared_ptr<ChordSet> createUserChordSetFromChords (const juce::File& file,
                                                            const std::vector<std::shared_ptr<MusicTheory::Chord>>& chords) const;

    /** The current-layout element of a set, or nothing for a null set. */
    static std::unique_ptr<juce::XmlElement> createXMLFromChordSet (const std::shared_ptr<const ChordSet>& set);

    /** Scanning stops after this many files. */
    static constexpr int maxUserFiles = 10000;

    //==============================================================================
    /** The Browse category a set is shown under ("Genres" for "Song Sets", ...). */
    static juce::String getCategoryFromChordSet (const SetPtr& set);
    static juce::String getShortNameFromChordSet (const SetPtr& set);

    /** Category, separator, sub-folder and separator when there is one, then the name. */
    static juce::String getNameFromChordSet (const SetPtr& set, const juce::String& separator);

    /** The sub-menus of a Browse category; empty for "All Scales", "Favourites" and unknown ones. */
    Names getSubMenuForCategory (const juce::Identifier& category) const;

    /** The sets of a Browse category, of one sub-menu when it is given. A community sub-folder chosen
        under "Artists" lists its community sets.
    */
    SetList getEntriesForCategory (const juce::Identifier& category, const juce::Identifier& subMenu) const;

    SetList getCommonProgressionChordSets (const juce::Identifier& name) const;
    SetList getUncommonProgressionChordSets (const juce::Identifier& name) const;
    SetList getGenreChordSets (const juce::Identifier& name) const;
    SetList getArtistChordSets (const juce::Identifier& name) const;
    SetList getChordSetsByMood (const juce::Identifier& name) const;
    SetList getUserChordSets (const juce::Identifier& name) const;

    /** All lists of the map joined in key order. */
    static SetList getAllChordSetsFromMap (const SetsByName& map);

    /** A factory or user set; Explore and voicing sets are not found here. */
    SetPtr getChordSet (const juce::Uuid& uuid) const;
    SetPtr getExploreChordSet (const juce::Uuid& uuid) const;
    SetPtr getVoicingSetsById (int id) const;

    /** The scale found for a voicing set; two null UUIDs for any other id. */
    MusicTheory::ScaleId getVoicingSetsScaleIdById (int id) const;

    /** The set's chords at the octave. */
    static Chords getChordsFromChordSet (const SetPtr& set, int octave);

    /** The set's chords moved from one scale into another by degree; without both scales, its chords. */
    static Chords getChordsFromChordSetInScale (const SetPtr& set, const std::shared_ptr<MusicTheory::Scale>& fromScale,
                                                const std::shared_ptr<MusicTheory::Scale>& toScale, int octave, bool shiftNearest);

private:
    /** A random UUID that names no factory or user set. */
    juce::Uuid createUnusedUuid() const;

    void clearUserChordSets();
    void addOlderLayoutSet (ChordSetXml& entry, const juce::File& folder, const juce::String& folderText, int id);

    std::shared_ptr<const ChordSetCatalogue> catalogue { ChordSetCatalogue::getEmpty() };

    Names userFolderNames;
    SetList userChordSets;
    SetsByName userChordSetsByFolder;
    std::map<juce::Uuid, SetPtr> userChordSetsByUuid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSets)
};
} // namespace Tonvia::Data
