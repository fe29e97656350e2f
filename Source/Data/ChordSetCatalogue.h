#pragma once

#include "Data/ChordSet.h"
#include "MusicTheory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Tonvia::Data
{
/** The chord sets that ship with the plug-in: factory, Explore and voicing sets, filed by category and
    sub-menu, with the moods of the tagging table and the scale found for each voicing set.

    Built once from the three catalogues and never changed afterwards: the embedded one is shared by
    every plug-in instance of the process, so its members may be read from any thread.
*/
class ChordSetCatalogue
{
public:
    using SetPtr = std::shared_ptr<const ChordSet>;
    using SetList = std::vector<SetPtr>;

    /** Orders identifiers by their text, letter case included. */
    struct IdentifierOrder
    {
        bool operator() (const juce::Identifier& first, const juce::Identifier& second) const noexcept
        {
            return first.toString() < second.toString();
        }
    };

    using Names = std::vector<juce::Identifier>;
    using SetsByName = std::map<juce::Identifier, SetList, IdentifierOrder>;

    /** An empty catalogue. */
    ChordSetCatalogue() = default;

    /** Reads the factory and voicing sets, the Explore sets and the tagging table from their JSON texts.
        Text that does not parse, or parses to the wrong kind of value, adds nothing.
    */
    ChordSetCatalogue (std::string_view chordSetsJson, std::string_view exploreChordsJson, std::string_view taggingJson);

    /** The catalogue of the embedded files, built on first use by whichever thread asks first; it lives
        until the process ends.
    */
    static std::shared_ptr<const ChordSetCatalogue> getEmbedded();

    /** The shared empty catalogue. */
    static std::shared_ptr<const ChordSetCatalogue> getEmpty();

    /** "Song Sets" sets (the common progressions aside) by UUID and by id; the suggestions read them. */
    std::map<juce::Uuid, int> songSetIdsByUuid;
    std::map<int, SetPtr> songSetsById;

    /** "Artist Sets" and "Community" sets by UUID and by id. */
    std::map<juce::Uuid, int> artistSetIdsByUuid;
    std::map<int, SetPtr> artistSetsById;

    /** Every factory set except the voicing sets, in registration order. */
    SetList factoryChordSets;
    std::map<juce::Uuid, SetPtr> factoryChordSetsByUuid;

    /** Artist sub-folders, then the community ones (unchecked for repeats), sorted ignoring case;
        the artist sets by sub-folder.
    */
    Names artistNames;
    SetsByName artistChordSets;

    /** Community sub-folders in catalogue order, and their sets. */
    Names communityNames;
    SetsByName communityChordSets;

    /** Song-set genres, sorted ignoring case, and their sets in catalogue order. */
    Names genreNames;
    SetsByName genreChordSets;

    /** Moods of the tagging table in case-sensitive order, and the sets tagged with each. */
    Names moodNames;
    SetsByName moodChordSets;

    /** Progressions in catalogue order, and their sets. */
    Names commonProgressionNames;
    SetsByName commonProgressionChordSets;
    Names uncommonProgressionNames;
    SetsByName uncommonProgressionChordSets;

    /** Explore sets in load order, and by UUID. */
    SetList exploreChordSets;
    std::map<juce::Uuid, SetPtr> exploreChordSetsByUuid;

    /** Voicing sets: the scale their analysis found, the sets by id, and their ids by UUID. */
    std::map<int, MusicTheory::ScaleId> voicingSetScaleIdsById;
    std::map<int, SetPtr> voicingSetsById;
    std::map<juce::Uuid, int> voicingSetIdsByUuid;

    /** The identifier of a sub-menu text; the null identifier for an empty one. */
    static juce::Identifier toIdentifier (const juce::String& text);

    /** Sorts names by their lower-cased text, keeping the order of names that differ only in case. */
    static void sortIgnoringCase (Names& names);

    /** Appends the set to the list filed under the sub-folder, adding the sub-folder's name once. */
    static void fileUnder (const juce::String& subfolder, const SetPtr& set, Names& names, SetsByName& sets);

private:
    struct Loader;

    // Returns the set as filed: a common-progressions set is filed under a copy with its progression split off.
    SetPtr addFactoryChordSetToDatabase (SetPtr set);
    void addVoicingChordSet (const SetPtr& set);
    void addMood (const juce::String& mood, const SetPtr& set);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSetCatalogue)
};
} // namespace Tonvia::Data
