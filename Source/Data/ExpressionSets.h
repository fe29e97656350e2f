#pragma once

#include "Data/ExpressionSet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Tonvia::Data
{
class CacheManager;

/** Four child positions of a walk through a library tree, -1 while not set. */
struct ExpressionWalkPath
{
    int levelOne = -1;
    int levelTwo = -1;
    int levelThree = -1;
    int leafIndex = -1;

    bool operator== (const ExpressionWalkPath&) const = default;
};

/** The expression library: every phrase the motions can play, in two indexed lists (regular and
    passage sets) and three browsing trees (by folder, by mood tag, by genre tag).

    Filled once, on the message thread, from the embedded archive or the content cache; read-only
    afterwards. The plug-in's entry builds the content once per process and every further instance
    takes a copy of that (the sets and the tree nodes are shared, not duplicated).
*/
class ExpressionSets
{
public:
    using SetPtr = std::shared_ptr<const ExpressionSet>;
    using SetList = std::vector<SetPtr>;
    using WalkCallback = std::function<void (const ExpressionWalkPath&, const juce::String&, const SetPtr&)>;

    /** An empty library; its trees are invalid until it is loaded or cleared. */
    ExpressionSets() = default;

    //==============================================================================
    /** The processor's entry: the process-wide library, built or read from the default cache
        file the first time and shared afterwards.
    */
    void initExpressionsSets();

    /** Clears, then rebuilds from the embedded content and writes the cache when the cache needs
        a rebuild, and otherwise reads it.
    */
    void initExpressionsSets (CacheManager& cacheManager);

    /** Builds the library from the embedded archive and tagging table. */
    void initExpressionsSetsFromJSON();

    /** Builds the library from an archive's bytes and a tagging table's JSON text. */
    void initExpressionsSetsFromJSON (const void* zipData, size_t zipSize, std::string_view taggingJson);

    /** Writes the header, the three trees and the two lists to the cache (nothing without a writer). */
    void saveCache (CacheManager& cacheManager) const;

    /** Reads the library from the cache; a cache that cannot be read is deleted and rebuilt. */
    void loadCache (CacheManager& cacheManager);

    /** Empties the lists and maps and replaces the trees with empty ones. */
    void clearExpressionsSets();

    //==============================================================================
    /** The set of that UUID; for an unknown UUID the first set, empty only for an empty list. */
    SetPtr getExpressionSetFromUUID (const juce::Uuid& uuid) const;
    /** The passage set of that UUID, with the same fallback to the first passage set. */
    SetPtr getPassageSetFromUUID (const juce::Uuid& uuid) const;
    /** The passage sets in name order. */
    const SetList& getPassageSets() const noexcept { return passageSets; }
    /** The regular sets in load order. */
    const SetList& getAllExpressionSets() const noexcept { return expressionSets; }
    /** The regular sets of one expression type (an index into expressionFolderNames). */
    const SetList& getExpressionSetsOfType (int type) const;
    /** Every set reported by walks of the main, mood and genre trees, in walk order; listed once
        when the library is complete, as every expression motion reads it. */
    const SetList& getAllExpressions() const noexcept { return walkedSets; }
    /** Depth-first walk in child order, reporting each leaf with its path and folder prefix. */
    void walkExpressionsTree (const juce::ValueTree& tree, const WalkCallback& callback) const;
    /** The sets below child j of child i of the tree (and its child k when k >= 0). */
    SetList getExpressionSets (const juce::ValueTree& tree, int i, int j, int k) const;
    /** Files a set below tree as folder, sub-folder, optional folder and leaf. */
    void addExpressionSetToValueTree (juce::ValueTree& tree, const ExpressionSet& set) const;

    const juce::ValueTree& getMainTree() const noexcept { return mainTree; }
    const juce::ValueTree& getMoodTree() const noexcept { return moodTree; }
    const juce::ValueTree& getGenreTree() const noexcept { return genreTree; }

    //==============================================================================
    /** The child types of a node, in child order; empty for an invalid node. */
    static juce::StringArray getChildTypes (const juce::ValueTree& node);
    static juce::StringArray getFolderNames (const juce::ValueTree& tree);
    static juce::StringArray getSubFoldersNames (const juce::ValueTree& tree, int i);
    /** Whether the node has a child that is not a leaf. */
    static bool hasSubFolder (const juce::ValueTree& node);
    static bool hasSubFolder (const juce::ValueTree& tree, int i, int j);
    static juce::StringArray getOptionalFolderNames (const juce::ValueTree& tree, int i, int j);
    /** The optional folders below folder a, sub-folder b; empty when that node holds only leaves. */
    static juce::StringArray getOptionalFolderNames (const juce::ValueTree& tree, const juce::Identifier& a,
                                                     const juce::Identifier& b);
    /** The UUID of a leaf, null without the property. */
    static juce::Uuid getUuidOfLeaf (const juce::ValueTree& leaf);

    /** Sorts a node's children: "Common..." groups first, then text order, "Triplet...", "Other Time...". */
    static void sortFolderValueTree (juce::ValueTree& node);
    /** Sorts a node's children by name prefix and number, an unnumbered name after numbered ones. */
    static void sortLeavesValueTree (juce::ValueTree& node);
    static void sortMainTree (juce::ValueTree& tree);
    static void sortMoodOrGenreTree (juce::ValueTree& tree);
    static void sortTree (juce::ValueTree& tree);
    /** The trimmed text before the first run of digits, and that run's value. */
    static std::pair<juce::String, std::optional<int>> extractInteger (const juce::String& text);
    /** Name order of the passage list: numbered names by number, an unnumbered name first. */
    static bool nameComp (const juce::String& a, const juce::String& b);

    //==============================================================================
    /** The scales named "C Major scale", "C Minor scale" and "A Minor scale". */
    static MusicTheory::ScaleId getCMajor();
    static MusicTheory::ScaleId getCMinor();
    static MusicTheory::ScaleId getAMinor();
    /** The key of a phrase from its notes, preferring C major or A minor among the top results,
        then replaced by fixedScaleMapping when the folder/name key is there.
    */
    static MusicTheory::ScaleId getBaseScale (const ExpressionsData& data, const juce::String& folder,
                                              const juce::String& subfolder, const juce::String& name);
    /** Gives the minor variants their fixed keys and hangs each on its major twin. */
    void linkMinorRelativeSets (const std::vector<std::shared_ptr<ExpressionSet>>& minorSets);
    /** Gives each melody set the key of the set named like its sub-folder. Like the linking, it
        runs only while the library is built, before any set is handed out.
    */
    void replaceBaseScaleForMelody();

    /** Scale names fixed for phrases, keyed by folder + "/" + name. */
    static const std::map<juce::String, juce::String> fixedScaleMapping;

    /** The seven expression folders; a regular set's position here is its expression type. */
    static const juce::StringArray expressionFolderNames;
    /** The expression type of a folder name (ignoring case), or -1. */
    static int getExpressionTypeOfFolder (const juce::String& folder);

    /** "Common A": folder names beginning with "Common" and longer than this sort first. */
    static inline const juce::String melodyName { "Common A" };
    static inline const juce::Identifier m_UuidIdentifier { "Uuid" };
    static inline const juce::Identifier m_moodIdentifier { "Mood" };
    static inline const juce::Identifier m_genreIdentifier { "Genre" };

private:
    void fileSet (const std::shared_ptr<ExpressionSet>& set);
    void listWalkedSets();
    bool readCache (CacheManager& cacheManager);
    SetPtr findIn (const std::map<juce::Uuid, int>& index, const SetList& list, const juce::Uuid& uuid) const;
    void walk (const juce::ValueTree& node, int depth, const juce::String& prefix, ExpressionWalkPath path,
               const WalkCallback& callback) const;

    std::map<juce::Uuid, int> expressionSetIndex;
    SetList expressionSets;
    std::map<int, SetList> expressionSetsByType;
    juce::ValueTree mainTree;
    juce::ValueTree moodTree;
    juce::ValueTree genreTree;
    std::map<juce::Uuid, int> passageSetIndex;
    SetList passageSets;
    SetList walkedSets;
};
} // namespace Tonvia::Data
