/*
 * Looks up, files, walks and sorts the sets of the library. The lists own the sets, the maps turn
 * a UUID into a list position, and the trees hold just names as node types with a UUID on each
 * leaf, so walks and tree queries resolve every leaf through the map. Trees must therefore be read
 * together with the lists they were filled from. The sorting functions reorder the tree nodes in
 * place, and listWalkedSets records the walk order of that moment, so it belongs after filing and
 * sorting.
 */
#include "Data/ExpressionSets.h"

#include "Utilities/Constants.h"

namespace Tonvia::Data
{
namespace
{
// The UUID property decides, not the lack of children, so an empty folder still counts as a
// folder.
bool isLeaf (const juce::ValueTree& node)
{
    return node.hasProperty (ExpressionSets::m_UuidIdentifier);
}

int folderGroup (const juce::String& name)
{
    // The length test keeps "Common A" itself, with 8 characters, in the text-ordered group 1,
    // while a longer name such as "Common AB" goes to group 0.
    if (name.startsWith ("Common") && name.length() > ExpressionSets::melodyName.length())
        return 0;
    if (name.startsWith ("Triplet"))
        return 2;
    if (name.startsWith ("Other Time"))
        return 3;
    return 1;
}

int sign (int value)
{
    return (value > 0) - (value < 0);
}

// JUCE's ValueTree::sort takes an object with compareElements; with retainOrder it is a stable sort.
template <typename Compare>
struct TypeComparator
{
    Compare compare;

    int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const
    {
        return compare (a.getType().toString(), b.getType().toString());
    }
};

template <typename Compare>
void sortChildren (juce::ValueTree& node, Compare compare)
{
    TypeComparator<Compare> comparator { compare };
    // The last argument keeps equal children in their existing order, which compareFolders relies
    // on: it returns 0 for any two names within the same special group.
    node.sort (comparator, nullptr, true);
}

int compareFolders (const juce::String& a, const juce::String& b)
{
    const auto groupA = folderGroup (a), groupB = folderGroup (b);

    if (groupA != groupB)
        return groupA < groupB ? -1 : 1;

    // Within the "Common", "Triplet" and "Other Time" groups names count as equal.
    return groupA == 1 ? sign (a.compare (b)) : 0;
}

// Numbers are compared by value, so "Riff 2" comes before "Riff 10", which text order would
// reverse. "Riff" alone follows both. Text after the number is ignored when prefix and number
// match, so such leaves keep their existing order.
int compareLeaves (const juce::String& a, const juce::String& b)
{
    const auto [prefixA, numberA] = ExpressionSets::extractInteger (a);
    const auto [prefixB, numberB] = ExpressionSets::extractInteger (b);

    if ((! numberA && ! numberB) || prefixA != prefixB)
        return sign (a.compare (b));
    if (! numberA || ! numberB)
        return numberA ? -1 : 1;
    return *numberA == *numberB ? 0 : (*numberA < *numberB ? -1 : 1);
}

// Known folders follow their position in expressionFolderNames, so "Performances" (0) precedes
// "Bass" (3). Unknown ones come after them in text order.
int compareMainFolders (const juce::String& a, const juce::String& b)
{
    const auto& names = ExpressionSets::expressionFolderNames;
    const auto positionA = names.indexOf (a), positionB = names.indexOf (b);

    if (positionA < 0 && positionB < 0)
        return sign (a.compare (b));
    if (positionA < 0 || positionB < 0)
        return positionA < 0 ? 1 : -1;
    return sign (positionA - positionB);
}

// Also true for a node without children and for an invalid node, so hasSubFolder is false for
// both.
bool hasOnlyLeaves (const juce::ValueTree& node)
{
    for (const auto& child : node)
        if (! isLeaf (child))
            return false;
    return true;
}
} // namespace

const juce::StringArray ExpressionSets::expressionFolderNames { "Performances", "Phrases", "Rhythms", "Bass",
                                                                "Melody", "Sequences", "StrummedSequences" };

int ExpressionSets::getExpressionTypeOfFolder (const juce::String& folder)
{
    return expressionFolderNames.indexOf (folder, true);
}

void ExpressionSets::clearExpressionsSets()
{
    expressionSetIndex.clear();
    expressionSets.clear();
    expressionSetsByType.clear();
    // New trees are assigned rather than the old ones emptied, because ValueTree copies share
    // their nodes and emptying would also clear the trees of other library instances.
    mainTree = juce::ValueTree { "MainTree" };
    moodTree = juce::ValueTree { "MoodTree" };
    genreTree = juce::ValueTree { "GenreTree" };
    passageSetIndex.clear();
    passageSets.clear();
    walkedSets.clear();
}

ExpressionSets::SetPtr ExpressionSets::findIn (const std::map<juce::Uuid, int>& index, const SetList& list,
                                               const juce::Uuid& uuid) const
{
    const auto found = index.find (uuid);
    const auto position = found != index.end() ? found->second : 0;
    // A missing UUID has become position 0, so callers cannot tell a miss from a hit on the first
    // set. The range check turns that 0 into null when the list is empty.
    return position >= 0 && position < static_cast<int> (list.size()) ? list[static_cast<size_t> (position)] : nullptr;
}

ExpressionSets::SetPtr ExpressionSets::getExpressionSetFromUUID (const juce::Uuid& uuid) const
{
    return findIn (expressionSetIndex, expressionSets, uuid);
}

ExpressionSets::SetPtr ExpressionSets::getPassageSetFromUUID (const juce::Uuid& uuid) const
{
    return findIn (passageSetIndex, passageSets, uuid);
}

const ExpressionSets::SetList& ExpressionSets::getExpressionSetsOfType (int type) const
{
    // Gives the returned reference something that outlives the call when no set has this type.
    static const SetList none;
    const auto found = expressionSetsByType.find (type);
    return found != expressionSetsByType.end() ? found->second : none;
}

void ExpressionSets::listWalkedSets()
{
    // Sets are not made unique: one filed in all three trees is listed at least three times.
    walkedSets.clear();
    const auto append = [this] (const ExpressionWalkPath&, const juce::String&, const SetPtr& set) { walkedSets.push_back (set); };

    for (const auto* tree : { &mainTree, &moodTree, &genreTree })
        walkExpressionsTree (*tree, append);
}

void ExpressionSets::walkExpressionsTree (const juce::ValueTree& tree, const WalkCallback& callback) const
{
    walk (tree, 1, {}, {}, callback);
}

void ExpressionSets::walk (const juce::ValueTree& node, int depth, const juce::String& prefix, ExpressionWalkPath path,
                           const WalkCallback& callback) const
{
    for (int position = 0; position < node.getNumChildren(); ++position)
    {
        const auto child = node.getChild (position);

        // The path is passed by value, so positions set in a deeper branch do not leak into its
        // siblings. A leaf at depth 3 fills both levelThree and leafIndex: leaf 5 in sub-folder 2
        // of folder 1 gives 1, 2, 5, 5. Inside optional folder 0 it gives 1, 2, 0, 5.
        if (depth == 1)
            path.levelOne = position;
        else if (depth == 2)
            path.levelTwo = position;
        else if (depth == 3)
            path.levelThree = position;

        if (isLeaf (child))
        {
            if (callback)
            {
                auto leafPath = path;
                leafPath.leafIndex = position;
                callback (leafPath, prefix, getExpressionSetFromUUID (getUuidOfLeaf (child)));
            }
            continue;
        }

        const auto type = child.getType().toString();
        // The prefix joins the folder names on the way down; the root's type and the leaf's own
        // name are not part of it.
        const auto childPrefix = prefix.isEmpty() ? type : prefix + Plugin::Constants::MOTIONS_STRING_SEPARATOR + type;
        walk (child, depth + 1, childPrefix, path, callback);
    }
}

ExpressionSets::SetList ExpressionSets::getExpressionSets (const juce::ValueTree& tree, int i, int j, int k) const
{
    // An index out of range yields an invalid node, which has no children, so the result is simply
    // empty.
    auto node = tree.getChild (i).getChild (j);

    if (k >= 0)
        node = node.getChild (k);

    SetList result;
    const auto add = [this, &result] (const juce::ValueTree& leaf)
    {
        if (auto set = getExpressionSetFromUUID (getUuidOfLeaf (leaf)))
            result.push_back (std::move (set));
    };

    // Gathers leaves directly below the node and one level further down, so a negative k covers a
    // sub-folder together with its optional folders.
    for (const auto& child : node)
    {
        if (isLeaf (child))
            add (child);
        else
            for (const auto& grandChild : child)
                add (grandChild);
    }

    return result;
}

void ExpressionSets::addExpressionSetToValueTree (juce::ValueTree& tree, const ExpressionSet& set) const
{
    // Existing nodes are reused, so sets with the same folder names share one branch.
    auto node = tree.getOrCreateChildWithName (set.folder, nullptr).getOrCreateChildWithName (set.subfolder, nullptr);
    const auto type = tree.getType();

    if (set.optionalFolder.isNotEmpty() && type != m_moodIdentifier && type != m_genreIdentifier)
        node = node.getOrCreateChildWithName (set.optionalFolder, nullptr);

    // Names must be unique within a node: a second set of the same name finds the same leaf and
    // replaces its UUID.
    node.getOrCreateChildWithName (set.name, nullptr).setProperty (m_UuidIdentifier, set.uuid.toString(), nullptr);
}

juce::StringArray ExpressionSets::getChildTypes (const juce::ValueTree& node)
{
    juce::StringArray types;

    for (const auto& child : node)
        types.add (child.getType().toString());

    return types;
}

juce::StringArray ExpressionSets::getFolderNames (const juce::ValueTree& tree)
{
    return getChildTypes (tree);
}

juce::StringArray ExpressionSets::getSubFoldersNames (const juce::ValueTree& tree, int i)
{
    return getChildTypes (tree.getChild (i));
}

bool ExpressionSets::hasSubFolder (const juce::ValueTree& node)
{
    return ! hasOnlyLeaves (node);
}

bool ExpressionSets::hasSubFolder (const juce::ValueTree& tree, int i, int j)
{
    return hasSubFolder (tree.getChild (i).getChild (j));
}

// Lists whatever the children are, so a sub-folder without optional folders gives its leaf names
// here, whereas the overload taking identifiers gives an empty list.
juce::StringArray ExpressionSets::getOptionalFolderNames (const juce::ValueTree& tree, int i, int j)
{
    return getChildTypes (tree.getChild (i).getChild (j));
}

juce::StringArray ExpressionSets::getOptionalFolderNames (const juce::ValueTree& tree, const juce::Identifier& a,
                                                          const juce::Identifier& b)
{
    const auto node = tree.getChildWithName (a).getChildWithName (b);
    return hasSubFolder (node) ? getChildTypes (node) : juce::StringArray {};
}

juce::Uuid ExpressionSets::getUuidOfLeaf (const juce::ValueTree& leaf)
{
    return leaf.hasProperty (m_UuidIdentifier) ? juce::Uuid { leaf[m_UuidIdentifier].toString() } : juce::Uuid::null();
}

void ExpressionSets::sortFolderValueTree (juce::ValueTree& node)
{
    sortChildren (node, compareFolders);
}

void ExpressionSets::sortLeavesValueTree (juce::ValueTree& node)
{
    sortChildren (node, compareLeaves);
}

void ExpressionSets::sortTree (juce::ValueTree& tree)
{
    // The loop variables are handles to shared nodes, so sorting them changes the tree itself. The
    // order of the top level is left to the callers.
    for (auto levelOne : tree)
    {
        sortFolderValueTree (levelOne);

        for (auto levelTwo : levelOne)
        {
            if (hasOnlyLeaves (levelTwo))
            {
                sortLeavesValueTree (levelTwo);
                continue;
            }

            // Leaves lying beside optional folders are ordered by the folder rule too; number
            // order applies inside each optional folder.
            sortFolderValueTree (levelTwo);

            for (auto levelThree : levelTwo)
                sortLeavesValueTree (levelThree);
        }
    }
}

void ExpressionSets::sortMainTree (juce::ValueTree& tree)
{
    sortChildren (tree, compareMainFolders);
    sortTree (tree);
}

// The tags and the folders below each tag both use the folder order, not the fixed order of
// expressionFolderNames that sortMainTree applies.
void ExpressionSets::sortMoodOrGenreTree (juce::ValueTree& tree)
{
    sortFolderValueTree (tree);

    for (auto tag : tree)
        sortFolderValueTree (tag);

    sortTree (tree);
}

// Later digits are ignored: "Riff 12 b 3" gives "Riff" and 12, and a name starting with a digit
// gives an empty prefix.
std::pair<juce::String, std::optional<int>> ExpressionSets::extractInteger (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto start = trimmed.indexOfAnyOf ("0123456789");

    if (start < 0)
        return { trimmed, std::nullopt };

    auto end = start;
    while (end < trimmed.length() && juce::CharacterFunctions::isDigit (trimmed[end]))
        ++end;

    return { trimmed.substring (0, start).trim(), trimmed.substring (start, end).getIntValue() };
}

// Unlike compareLeaves, this puts "Riff" before "Riff 2". Equal prefixes and numbers return false
// in both directions, so a sort treats such names as equivalent.
bool ExpressionSets::nameComp (const juce::String& a, const juce::String& b)
{
    const auto [prefixA, numberA] = extractInteger (a);
    const auto [prefixB, numberB] = extractInteger (b);

    if ((! numberA && ! numberB) || prefixA != prefixB)
        return a.compare (b) < 0;
    if (! numberA || ! numberB)
        return ! numberA;
    return *numberA < *numberB;
}
} // namespace Tonvia::Data
