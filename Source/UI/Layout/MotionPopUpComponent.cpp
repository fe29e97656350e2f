/*
 * Lets the user browse motions in menu columns and a preview list, and writes the chosen one into
 * the project as a transform. fullList holds a row for each motion and serves browsing, search,
 * favourites and stepping; the columns narrow selectionPath, from which a filter for the preview
 * list is made. Choosing a motion ends in applySelection, which works on clips, a new track, a
 * track or the global motions, depending on settings. getMenuIndex goes the other way, from an
 * existing transform to the rows that name it. The settings must therefore be filled in before the
 * pop-up is shown.
 */
#include "UI/Layout/MotionPopUpComponent.h"

#include "Data/ExpressionSets.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Project.h"
#include "Sequencer/Track.h"
#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/Melodic.h"
#include "Sequencer/Transforms/Passages.h"
#include "Sequencer/Transforms/Performances.h"
#include "Sequencer/Transforms/Rhythms.h"
#include "Sequencer/Transforms/StrummedSequences.h"
#include "Sequencer/Transforms/Strumming.h"
#include "Sequencer/Transforms/MotionTransform.h"
#include "Sequencer/Transforms/TransformFactory.h"
#include "UI/Components/TransformHighlightCombo.h"
#include "UI/Style/Colours.h"
#include "Utilities/Constants.h"

namespace Tonvia::UI::Layout
{
namespace Colours = Stylesheet::Colours;
using Components::MotionPopUpMenu;
using Components::TextListEntry;

namespace
{
constexpr Sequencer::ActionContext fullAction { true, true, true, true };
constexpr Sequencer::ActionContext plainAction { true, true, true, false };
constexpr Sequencer::ActionContext quietDetach { true, false, true, true };
constexpr int columnWidth = 182;
constexpr int searchDelayMs = 100;
constexpr auto selectionPathKey = "expressionSelectionPath";

const juce::StringArray& strumProfileNames()
{
    // A name's position is stored as the transform's "profile" and cast to ProfileType, so this
    // order must follow that enum.
    static const juce::StringArray names { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" };
    return names;
}

const juce::StringArray& baseMenuNames()
{
    // A row's position is cast to BaseMenu when it is selected, so the order must follow that
    // enum.
    static const juce::StringArray names { "All", "Favourites", "Articulations", "Expressions", "Moods", "Genres" };
    return names;
}

const juce::String& separator()
{
    return Plugin::Constants::MOTIONS_STRING_SEPARATOR;
}

juce::String joinPath (const juce::StringArray& parts)
{
    // Empty parts are dropped together with their separator, so a set that lies in no folder gets
    // its name straight after the prefix.
    juce::String text;
    for (const auto& part : parts)
        if (part.isNotEmpty())
            text += (text.isEmpty() ? juce::String() : separator()) + part;
    return text;
}

// The parts of a full path; a trailing separator leaves no part behind it.
juce::StringArray splitPath (juce::String path)
{
    // With "/" as the separator, "A/B/C" gives three parts and an empty text gives none. Two
    // separators in a row leave an empty part between them, which is why readers of the parts test
    // for emptiness.
    juce::StringArray parts;
    for (auto at = path.indexOf (separator()); at >= 0; at = path.indexOf (separator()))
    {
        parts.add (path.substring (0, at));
        path = path.substring (at + separator().length());
    }
    if (path.isNotEmpty())
        parts.add (path);
    return parts;
}

// A name's row among the names; -1 for an empty name or one not found.
int indexOfName (const juce::StringArray& names, const juce::String& name)
{
    return name.isEmpty() ? -1 : names.indexOf (name);
}

juce::String nameAt (const juce::StringArray& names, int index)
{
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
}

// The motion a target plays: its transform and its kind.
enum class MotionType
{
    arpeggio,
    passages,
    strumming,
    performances,
    strummedSequences,
    rhythms,
    melodic,
    none
};

// Calls fn.template operator()<T>() for the transform type of a kind.
template <typename Fn>
void withTransformType (MotionType type, Fn&& fn)
{
    namespace Seq = Sequencer;
    switch (type)
    {
        case MotionType::arpeggio: fn.template operator()<Seq::Arpeggio::Transform>(); break;
        case MotionType::passages: fn.template operator()<Seq::Passages::Transform>(); break;
        case MotionType::strumming: fn.template operator()<Seq::Strumming::Transform>(); break;
        case MotionType::performances: fn.template operator()<Seq::Expression::Performances::Transform>(); break;
        case MotionType::strummedSequences: fn.template operator()<Seq::Expression::StrummedSequences::Transform>(); break;
        case MotionType::rhythms: fn.template operator()<Seq::Expression::Rhythms::Transform>(); break;
        case MotionType::melodic: fn.template operator()<Seq::Expression::MelodicTransform>(); break;
        // The callback is not run at all for this kind, so whatever the caller wanted it to fill
        // keeps its starting value. applySelection relies on this: its makeFactory stays empty.
        case MotionType::none: break;
    }
}

// The order in which a target's motion is looked for: articulations first.
constexpr std::array<MotionType, 7> motionSearchOrder { MotionType::arpeggio,     MotionType::passages,          MotionType::strumming,
                                                        MotionType::performances, MotionType::strummedSequences, MotionType::rhythms,
                                                        MotionType::melodic };

bool isExpression (MotionType type)
{
    // Expression kinds are those whose library path is stored on the transform. Passages are named
    // by a uuid as well, yet count as an articulation, and none counts as neither.
    return type != MotionType::arpeggio && type != MotionType::passages && type != MotionType::strumming && type != MotionType::none;
}

MotionType expressionMotionType (const Data::ExpressionSets::SetPtr& set)
{
    const auto type = Sequencer::Expression::getExpressionType (set);
    if (type == Sequencer::Performances)
        return MotionType::performances;
    if (type == Sequencer::ExpressionType::Rhythms)
        return MotionType::rhythms;
    if (type == Sequencer::ExpressionType::StrummedSequences)
        return MotionType::strummedSequences;
    // Melodic is the fallback for each set whose type is not one of the three tested above.
    return MotionType::melodic;
}

// What a path (and entry) names: the transform type, its argument and the shown name. `stop`
// ends the action before anything changes.
struct Motion
{
    // The type none without stop is a valid result: the action goes on, but no transform is made.
    MotionType type = MotionType::none;
    int index = 0;
    juce::Uuid uuid = juce::Uuid::null();
    juce::String displayName;
    bool stop = false;
};

// Turns a choice into the transform to make. Articulations are found by position: level one 2 with
// item 3 gives strumming with index 3, shown as "Fast". The library menus ignore the item and go
// by the entry's uuid, so without an entry, or with a uuid the library does not know, the type
// stays none.
Motion resolveMotion (const Data::ExpressionSets& library, const MotionPopUpComponent::SelectionPath& path,
                      const std::optional<MotionPopUpComponent::PreviewEntry>& entry)
{
    Motion motion;

    if (path.baseMenu == MotionPopUpComponent::articulations)
    {
        switch (path.levelOne)
        {
            case 0:
                if (juce::isPositiveAndBelow (path.item, Sequencer::Arpeggio::getPatternToDescription().size()))
                    motion = { MotionType::arpeggio, path.item, {}, Sequencer::Arpeggio::getPatternToDescription()[path.item] };
                break;
            case 1:
            {
                const auto& sets = library.getPassageSets();
                // A passage outside the list ends the action, because its uuid and name can only
                // be read from the set itself.
                if (! juce::isPositiveAndBelow (path.item, static_cast<int> (sets.size())))
                    motion.stop = true;
                else
                    motion = { MotionType::passages, path.item, sets[static_cast<size_t> (path.item)]->uuid, sets[static_cast<size_t> (path.item)]->name };
                break;
            }
            case 2:
                if (juce::isPositiveAndBelow (path.item, strumProfileNames().size()))
                    motion = { MotionType::strumming, path.item, {}, strumProfileNames()[path.item] };
                break;
            // These two kinds have no transform. They matter for a new track, whose name comes
            // from the kind, and kind 4 also makes that track detached.
            case 3:
            case 4: break;
            default: motion.stop = true; break;
        }
        return motion;
    }

    // The range test needs expressions, moods and genres to be neighbours in BaseMenu.
    if (path.baseMenu >= MotionPopUpComponent::expressions && path.baseMenu <= MotionPopUpComponent::genres && entry.has_value())
        if (const auto set = library.getExpressionSetFromUUID (entry->uuid))
            motion = { expressionMotionType (set), 0, set->uuid, set->name };

    return motion;
}

// Sets the argument of an existing motion transform.
void setMotionArgument (Sequencer::Transform& transform, const Motion& motion, const Sequencer::ActionContext& context)
{
    // "pattern" holds a number for an arpeggio but a uuid for passages and expressions, so a
    // reader has to know the transform's type before it asks for the value.
    if (motion.type == MotionType::arpeggio)
        transform.properties.set ("pattern", motion.index, context);
    else if (motion.type == MotionType::strumming)
        transform.properties.set ("profile", motion.index, context);
    else
        transform.properties.set ("pattern", motion.uuid, context);
}

void setSelectionPathProperty (Sequencer::Transform& transform, const std::optional<MotionPopUpComponent::PreviewEntry>& entry,
                               const Sequencer::ActionContext& context)
{
    // The entry's name is its full path, folders included. getMenuIndex later splits it to find
    // the columns again. Without an entry the path already stored is left as it is.
    if (entry.has_value())
        transform.properties.set (selectionPathKey, entry->name.toStdString(), context);
}

// Creates a project transform of type T with the motion's argument.
template <typename T>
unsigned int createMotionTransform (Sequencer::Project& project, bool serialise, const Sequencer::ActionContext& context, const Motion& motion)
{
    // The choice is made at compile time because the argument's type differs: an enum for arpeggio
    // and strumming, a uuid for the rest. The unused branches are not instantiated, so they need
    // not fit T.
    if constexpr (std::is_same_v<T, Sequencer::Arpeggio::Transform>)
        return project.createTransform<T> (serialise, context, static_cast<Sequencer::Arpeggio::PatternType> (motion.index));
    else if constexpr (std::is_same_v<T, Sequencer::Strumming::Transform>)
        return project.createTransform<T> (serialise, context, static_cast<Sequencer::Strumming::ProfileType> (motion.index));
    else
        return project.createTransform<T> (serialise, context, motion.uuid);
}

// Makes the same choice of argument as createMotionTransform, but for a transform that belongs to
// the project as a whole.
template <typename T>
unsigned int createGlobalMotion (Sequencer::Project& project, const Sequencer::ActionContext& context, const Motion& motion)
{
    if constexpr (std::is_same_v<T, Sequencer::Arpeggio::Transform>)
        return project.createGlobalTransform<T> (static_cast<Sequencer::Arpeggio::PatternType> (motion.index), context);
    else if constexpr (std::is_same_v<T, Sequencer::Strumming::Transform>)
        return project.createGlobalTransform<T> (static_cast<Sequencer::Strumming::ProfileType> (motion.index), context);
    else
        return project.createGlobalTransform<T> (motion.uuid, context);
}

template <typename T>
std::unique_ptr<Sequencer::TransformFactory> createMotionFactory (Sequencer::Project& project, bool serialise, const Motion& motion,
                                                                  Sequencer::TransformFactory::Configure configure)
{
    using Sequencer::TransformFactory;
    // Only one branch is compiled for a given T, so configure is moved from once.
    if constexpr (std::is_same_v<T, Sequencer::Arpeggio::Transform>)
        return TransformFactory::create<T> (project, serialise, std::move (configure), static_cast<Sequencer::Arpeggio::PatternType> (motion.index));
    else if constexpr (std::is_same_v<T, Sequencer::Strumming::Transform>)
        return TransformFactory::create<T> (project, serialise, std::move (configure), static_cast<Sequencer::Strumming::ProfileType> (motion.index));
    else
        return TransformFactory::create<T> (project, serialise, std::move (configure), motion.uuid);
}
} // namespace

//==============================================================================
MotionPopUpComponent::MotionPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse),
      processor (processorToUse),
      processorObservation (*this, processorToUse),
      expressionSets (processorToUse.getExpressionSets()),
      searchField ("Search..."),
      baseMenuList (processorToUse),
      levelOneList (processorToUse),
      levelTwoList (processorToUse),
      levelThreeList (processorToUse),
      previewList (
          processorToUse, [this] (const MotionPopUpMenu::PreviewListEntry& row) { return createPreviewClip (row); },
          [this] (unsigned int uid) { return deletePreviewClip (uid); })
{
    processor.getFavoritesMotions().addListener (this);
    setWindowSize (1114, 538);
    setTitleLabel ("Motions");

    addAndMakeVisible (searchField);
    searchField.addListener (this);

    std::vector<TextListEntry> baseRows;
    for (int menu = 0; menu < baseMenuNames().size(); ++menu)
        baseRows.push_back ({ baseMenuNames()[menu], {}, menu, false });

    for (auto* list : { &baseMenuList, &levelOneList, &levelTwoList, &levelThreeList })
    {
        list->setScrollbarShowing (false);
        addChildComponent (*list);
    }
    baseMenuList.setVisible (true);
    baseMenuList.rebuild (baseRows);
    // Installed after the first rows are in place, so nothing the list reports while it is being
    // filled can run these reactions.
    installRowReactions();

    previewList.setScrollbarShowing (false);
    addChildComponent (previewList);
    rebuildFullList();
}

MotionPopUpComponent::~MotionPopUpComponent()
{
    processor.getFavoritesMotions().removeListener (this);
    searchField.removeListener (this);
}

void MotionPopUpComponent::installRowReactions()
{
    for (auto* list : { &baseMenuList, &levelOneList, &levelTwoList, &levelThreeList })
        list->onRowClicked = [this] (auto) { menuRowClicked(); };

    // A lost selection becomes -1. The base column passes that on as a menu value, while the
    // deeper columns ignore an empty row and so keep the path chosen so far.
    const auto payload = [] (const std::optional<TextListEntry>& row) { return row ? std::any_cast<int> (row->data) : -1; };

    baseMenuList.onSelectionChanged = [this, payload] (auto row) { selectBaseMenu (static_cast<BaseMenu> (payload (row))); };
    // Clicking the base row that is already selected runs the same reaction, which takes the user
    // back to the start of that menu from deeper columns or a search.
    baseMenuList.onSelectedRowClicked = baseMenuList.onSelectionChanged;
    levelOneList.onSelectionChanged = [this, payload] (auto row)
    {
        if (row)
            levelOneSelected (payload (row), row->isFinal);
    };
    levelTwoList.onSelectionChanged = [this, payload] (auto row)
    {
        if (row)
            levelTwoSelected (payload (row));
    };
    levelThreeList.onSelectionChanged = [this, payload] (auto row)
    {
        if (row)
            levelThreeSelected (payload (row));
    };
    previewList.onSelectionChanged = [this] (auto row) { motionRowSelected (row); };
}

void MotionPopUpComponent::menuRowClicked()
{
    // Moving in the menus drops the selected motion, so an old row does not stay marked under a
    // new filter.
    previewList.setSelectedRow (-1, false);
}

//==============================================================================
void MotionPopUpComponent::rebuildFullList()
{
    // The order of the rows matters: step moves to the neighbour in this list, and the rows of one
    // articulation kind must follow the order of their patterns, sets or profiles, because
    // getMenuIndex returns those positions as row numbers. The texts are full paths and act as the
    // rows' identity for favourites and for entryIndexByName.
    fullList.clear();

    const auto add = [this] (const juce::String& text, const juce::String& shortName, int value, SelectionPath path, juce::Uuid uuid)
    {
        fullList.push_back ({ text, shortName, PreviewEntry { value, path, text, uuid } });
    };
    const auto articulation = [] (int kind) { return joinPath ({ "Articulations", Sequencer::getArticulationNames()[kind] }); };

    const auto& patterns = Sequencer::Arpeggio::getPatternToDescription();
    for (int i = 0; i < patterns.size(); ++i)
        add (articulation (0) + separator() + patterns[i], patterns[i], i, { articulations, 0, -1, -1, i }, juce::Uuid::null());

    const auto& passageSets = expressionSets.getPassageSets();
    for (size_t i = 0; i < passageSets.size(); ++i)
        add (articulation (1) + separator() + passageSets[i]->name, passageSets[i]->name, static_cast<int> (i),
             { articulations, 1, -1, -1, static_cast<int> (i) }, juce::Uuid::null());

    for (int i = 0; i < strumProfileNames().size(); ++i)
        add (articulation (2) + separator() + strumProfileNames()[i], strumProfileNames()[i], i, { articulations, 2, -1, -1, i },
             juce::Uuid::null());

    const std::array<std::pair<BaseMenu, const char*>, 3> libraries { { { expressions, "Expressions" }, { moods, "Moods" }, { genres, "Genres" } } };
    for (const auto& [menu, prefix] : libraries)
        expressionSets.walkExpressionsTree (getTreeForBaseSelection (menu),
                                            [&, menu = menu, prefix = prefix] (const Data::ExpressionWalkPath& walked, const juce::String& folders,
                                                                               const Data::ExpressionSets::SetPtr& set)
                                            {
                                                // The walk also reports places without a set, and
                                                // these get no row.
                                                if (set == nullptr)
                                                    return;
                                                // The value is the row's position in the whole list,
                                                // so with 40 rows before it the first expression
                                                // gets 40. Articulations count from 0 within their
                                                // kind instead. createPreviewClip turns the value
                                                // into a place on the timeline.
                                                add (joinPath ({ prefix, folders, set->name }), set->name, static_cast<int> (fullList.size()),
                                                     { menu, walked.levelOne, walked.levelTwo, walked.levelThree, -1 }, set->uuid);
                                            });

    previewList.clear();
    previewList.rebuild (fullList);

    // The index holds positions in fullList and is rebuilt along with it. If two rows share a
    // text, the later one is found.
    entryIndexByName.clear();
    for (size_t i = 0; i < fullList.size(); ++i)
        entryIndexByName[fullList[i].text] = static_cast<int> (i);
}

juce::ValueTree MotionPopUpComponent::getTreeForBaseSelection (const BaseMenu& menu) const
{
    switch (menu)
    {
        // This tree has no folders but is valid, whereas the menus without a tree return an
        // invalid one. Callers test isValid() to tell the two apart.
        case articulations: return juce::ValueTree ("Articulations");
        case expressions: return expressionSets.getMainTree();
        case moods: return expressionSets.getMoodTree();
        case genres: return expressionSets.getGenreTree();
        case noMenu:
        case all:
        case favourites: break;
    }
    return {};
}

void MotionPopUpComponent::rebuildLevelOne()
{
    std::vector<TextListEntry> rows;

    if (selectionPath.baseMenu == articulations)
    {
        const auto& names = Sequencer::getArticulationNames();
        // Kinds from 3 on appear only when chord follow motions are allowed. They are marked final
        // because no motion list lies behind them: selecting such a row is already the whole
        // choice.
        for (int i = 0; i < names.size(); ++i)
            if (i < 3 || showChordFollowMotion)
                rows.push_back ({ names[i], {}, i, i >= 3 });
        // resized reads these flags to find how many columns stand left of the motion list;
        // articulations need just the base column and this one.
        hasLevelTwo = hasLevelThree = false;
    }
    else if (const auto tree = treeOfCurrentMenu(); tree.isValid())
    {
        const auto names = Data::ExpressionSets::getFolderNames (tree);
        for (int i = 0; i < names.size(); ++i)
            rows.push_back ({ names[i], {}, i, false });
        hasLevelTwo = true;
    }

    levelOneList.rebuild (rows);
}

void MotionPopUpComponent::rebuildLevelTwo()
{
    std::vector<TextListEntry> rows;
    if (const auto tree = treeOfCurrentMenu(); tree.isValid())
    {
        const auto names = Data::ExpressionSets::getSubFoldersNames (tree, selectionPath.levelOne);
        for (int i = 0; i < names.size(); ++i)
            rows.push_back ({ names[i], {}, i, false });
    }
    levelTwoList.rebuild (rows);
}

void MotionPopUpComponent::rebuildLevelThree()
{
    std::vector<TextListEntry> rows;
    const auto tree = treeOfCurrentMenu();

    if (tree.isValid() && Data::ExpressionSets::hasSubFolder (tree, selectionPath.levelOne, selectionPath.levelTwo))
    {
        const auto names = Data::ExpressionSets::getOptionalFolderNames (tree, selectionPath.levelOne, selectionPath.levelTwo);
        for (int i = 0; i < names.size(); ++i)
            rows.push_back ({ names[i], {}, i, false });
    }
    else
    {
        // Without a third level the path must say -1, which the motion filter takes as "any".
        selectionPath.levelThree = -1;
    }

    levelThreeList.rebuild (rows);
}

//==============================================================================
void MotionPopUpComponent::hideMotionList()
{
    // The predicate goes before the update, so the filter of the previous menu does not outlive
    // the list it was made for.
    previewList.filterPredicate = nullptr;
    previewList.update();
    previewList.setVisible (false);
}

void MotionPopUpComponent::restartSearch (const juce::String& text)
{
    // The text is stored at once, but each keystroke starts the 100 ms again, so the timer fires
    // only after the user pauses.
    previewList.filterText = text.toStdString();
    previewList.startTimer (searchDelayMs);
}

void MotionPopUpComponent::selectBaseMenu (BaseMenu menu)
{
    // Set before anything else because rebuildLevelOne and showSearchList read the base menu from
    // the path. The -1 values mean that nothing deeper has been chosen yet.
    selectionPath = { menu, -1, -1, -1, -1 };

    previewList.setSelectedRow (-1, false);
    hideMotionList();
    searchField.clear();
    // Emptying the filter text here is what lets search() recognise the field's late empty report
    // as no change. With the old text still stored, that report would select this menu again and
    // undo a column choice made in the meantime.
    restartSearch ({});
    levelTwoList.setVisible (false);
    levelThreeList.setVisible (false);

    switch (menu)
    {
        case articulations:
        case expressions:
        case moods:
        case genres:
            levelOneList.setVisible (true);
            rebuildLevelOne();
            break;
        case all: showSearchList(); break;
        case favourites: showFavoritesList(); break;
        case noMenu: levelOneList.setVisible (false); break;
    }

    resized();
}

void MotionPopUpComponent::levelOneSelected (int value, bool isFinal)
{
    // A new choice at this level makes the deeper ones void, so only the base menu is kept.
    selectionPath = { selectionPath.baseMenu, value, -1, -1, -1 };
    levelThreeList.setVisible (false);

    if (isFinal)
    {
        // A final row is applied at once and without an entry, since no motion belongs to it.
        performSelectionAction (targetsNewTrack(), targetsClips(), selectionPath, std::nullopt);
    }
    else if (selectionPath.baseMenu != articulations)
    {
        // The library menus need a folder of the second level before motions are listed, so a list
        // left from an earlier choice is hidden.
        levelTwoList.setVisible (true);
        rebuildLevelTwo();
        hideMotionList();
    }
    else
    {
        levelTwoList.setVisible (false);
        // Articulations go straight to their motions. The path now holds, say, articulations and 1
        // with -1 below, and the filter therefore accepts every passage.
        showFinalSelectionList();
    }

    resized();
}

void MotionPopUpComponent::levelTwoSelected (int value)
{
    selectionPath.levelTwo = value;
    selectionPath.levelThree = selectionPath.item = -1;

    if (selectionPath.baseMenu != articulations)
    {
        // Whether a third column is needed depends on the folder just chosen, so it is asked anew
        // each time. The answer also moves the left edge of the motion list in resized.
        hasLevelThree = Data::ExpressionSets::hasSubFolder (treeOfCurrentMenu(), selectionPath.levelOne, selectionPath.levelTwo);
        if (hasLevelThree)
        {
            levelThreeList.setVisible (true);
            rebuildLevelThree();
            hideMotionList();
        }
        else
        {
            levelThreeList.setVisible (false);
            showFinalSelectionList();
        }
    }

    resized();
}

void MotionPopUpComponent::levelThreeSelected (int value)
{
    selectionPath.levelThree = value;
    selectionPath.item = -1;
    showFinalSelectionList();
    resized();
}

void MotionPopUpComponent::motionRowSelected (const std::optional<MotionPopUpMenu::PreviewListEntry>& row)
{
    if (! row)
        return;

    const auto entry = std::any_cast<PreviewEntry> (row->payload);
    // The entry's own path is used, not selectionPath: after a search or among the favourites the
    // columns do not say which menu and folder the motion came from.
    performSelectionAction (targetsNewTrack(), targetsClips(), entry.path, entry);
}

void MotionPopUpComponent::showMotionList (std::function<bool (const PreviewEntry&)> filter, bool fullPaths, int mode)
{
    previewList.showFullPath = fullPaths;
    // The filter is moved into the predicate, which outlives this call, so a filter passed in must
    // not refer to locals of its caller. The list is made visible and the mode stored before
    // resized, because resized skips a hidden list and takes the left edge from the mode.
    previewList.filterPredicate = [filter = std::move (filter)] (const MotionPopUpMenu::PreviewListEntry& row)
    { return filter (std::any_cast<const PreviewEntry&> (row.payload)); };
    previewList.update();
    listMode = mode;
    previewList.setVisible (true);
    resized();
}

void MotionPopUpComponent::showSearchList()
{
    searchField.setEnabled (true);
    // The base menu is kept while the folders are cleared, so a search inside Moods covers all the
    // moods and no other menu. Full paths are shown, since the columns that would tell the folder
    // are hidden.
    selectionPath.levelOne = selectionPath.levelTwo = selectionPath.levelThree = selectionPath.item = -1;
    for (auto* list : { &levelOneList, &levelTwoList, &levelThreeList })
        list->setVisible (false);

    const auto menu = selectionPath.baseMenu;
    showMotionList ([menu] (const PreviewEntry& entry) { return menu == all || entry.path.baseMenu == menu; }, true, 1);
}

void MotionPopUpComponent::showFavoritesList()
{
    searchField.clear();
    restartSearch ({});
    for (auto* list : { &levelOneList, &levelTwoList, &levelThreeList })
        list->setVisible (false);

    auto& motionFavourites = processor.getFavoritesMotions();
    // The predicate keeps a reference to the processor's favourites and asks again at each update,
    // so a changed favourite counts from the next update on. Favourites are looked up by full
    // path.
    showMotionList ([&motionFavourites] (const PreviewEntry& entry) { return motionFavourites.isFavorite (entry.name); }, true, 3);
}

void MotionPopUpComponent::showFinalSelectionList()
{
    searchField.setEnabled (true);
    restartSearch ({});

    // The path is copied, so later column choices do not change a filter already in use. A level
    // of -1 accepts any value: expressions, 2, 1, -1 takes each motion in that second-level
    // folder, whatever its third level is.
    const auto chosen = selectionPath;
    const auto matches = [] (int value, int wanted) { return wanted == -1 || value == wanted; };
    showMotionList (
        [chosen, matches] (const PreviewEntry& entry)
        {
            return entry.path.baseMenu == chosen.baseMenu && matches (entry.path.levelOne, chosen.levelOne)
                   && matches (entry.path.levelTwo, chosen.levelTwo) && matches (entry.path.levelThree, chosen.levelThree);
        },
        false, 2);
}

//==============================================================================
void MotionPopUpComponent::search (const juce::String& text)
{
    // Clearing the field reports an empty text later: nothing changed then.
    if (selectionPath.baseMenu == noMenu || (text.isEmpty() && previewList.filterText.empty()))
        return;

    restartSearch (text);

    // These two menus already show the flat list, so storing the text is enough and the columns
    // need no change.
    if (selectionPath.baseMenu == all || selectionPath.baseMenu == favourites)
        return;

    // In the other menus a text replaces the columns by a flat list of that menu, and clearing the
    // text brings the columns back by selecting the menu again.
    if (text.isNotEmpty())
        showSearchList();
    else
        selectBaseMenu (static_cast<BaseMenu> (selectionPath.baseMenu));
}

void MotionPopUpComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    search (editor.getText());
}

void MotionPopUpComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    search (editor.getText());
}

void MotionPopUpComponent::onStateLoaded (Plugin::PluginAudioProcessor&)
{
    const auto preview = processor.getPreviewArrangement();
    // Loading a state may have removed preview clips, and their uids are forgotten here. Records
    // of clips that still exist are kept, because deletePreviewClip needs them to delete the
    // transform too.
    std::erase_if (previewTransforms, [&preview] (const auto& item) { return preview == nullptr || preview->getClip (item.first) == nullptr; });
    rebuildFullList();
}

//==============================================================================
bool MotionPopUpComponent::targetsNewTrack() const
{
    // A uid of 0 stands for none. An arrangement without a track asks for a new one, and this goes
    // before any clips in the settings, as targetsClips rules this case out first.
    return settings.arrangementUid != 0 && settings.trackUid == 0;
}

bool MotionPopUpComponent::targetsClips() const
{
    return ! targetsNewTrack() && ! settings.clipUids.empty();
}

bool MotionPopUpComponent::isGlobalTarget() const
{
    const auto a = settings.arrangementUid, t = settings.trackUid;
    // With no arrangement the target is global only if no track and no combo is named. With one,
    // it must be the main arrangement and the track its master track.
    if (a == 0)
        return settings.transformCombo == nullptr && t == 0;

    const auto main = processor.getArrangement();
    if (main != nullptr && a == main->getUid())
        if (const auto master = main->getMasterTrack())
            return t == master->getUid();

    return false;
}

void MotionPopUpComponent::visibilityChanged()
{
    // Only showing needs work. What is offered and preselected follows from the settings as they
    // are at this moment.
    if (! isVisible())
        return;

    const auto global = isGlobalTarget();
    const auto a = settings.arrangementUid, t = settings.trackUid;
    const auto hasCombo = settings.transformCombo != nullptr;

    const auto setColumnsEnabled = [this] (bool enabled)
    {
        for (auto* list : { &baseMenuList, &levelOneList })
        {
            list->disabled = ! enabled;
            list->getListBox().setEnabled (enabled);
            list->repaint();
        }
    };

    // A new track or a combo may take any motion, so search and columns are all open. A new track
    // without a combo has no motion yet, and the preselection is skipped.
    if ((a != 0 && t == 0) || hasCombo)
    {
        searchField.setEnabled (true);
        searchField.setVisible (true);
        setColumnsEnabled (true);
        baseMenuList.setSelectedRow (-1, false);
        preselectEntry (global, a != 0 && t == 0 && ! hasCombo);
    }
    else
    {
        searchField.setEnabled (true);
        searchField.setVisible (global);
        // For an ordinary track the first two columns are locked and the search field is hidden,
        // because a clip's motion can be changed only within its type. Arrangement 5 with track 7
        // locks them unless 7 is the main master track.
        setColumnsEnabled (! (a != 0 && t != 0 && ! global));
        preselectEntry (global, false);
    }

    repaint();
}

void MotionPopUpComponent::preselectEntry (bool global, bool skip)
{
    previewList.setSelectedRow (-1, false);
    if (skip)
        return;

    // Cleared first, so that selecting the same row as last time is still a change.
    baseMenuList.setSelectedRow (-1, false);
    baseMenuList.setSelectedRow (getMenuIndex (global, baseMenuColumn), true);
    // The order of the columns matters: getMenuIndex reads levelOne from selectionPath for the
    // second column and levelTwo for the third, so each column must be selected before the next
    // row is looked up.
    levelOneList.setSelectedRow (getMenuIndex (global, levelOneColumn), true);

    for (auto [list, column] : { std::pair { &levelTwoList, levelTwoColumn }, std::pair { &levelThreeList, levelThreeColumn } })
        if (const auto row = getMenuIndex (global, column); row != -1)
            list->setSelectedRow (row, true);

    const auto row = getMenuIndex (global, motionRow);
    // Looked up last, since for expressions the row depends on what the list shows after the
    // columns have set its filter. It is selected with false, unlike the columns: reacting to it
    // would apply the motion and close the pop-up.
    if (row != -1)
        previewList.setSelectedRow (row, false);

    selectionPath.item = row;
}

std::optional<MotionPopUpComponent::PreviewEntry> MotionPopUpComponent::getCurrentPreviewEntry() const
{
    if (const auto row = previewList.getSelectedRowEntry())
        return std::any_cast<PreviewEntry> (row->payload);
    return std::nullopt;
}

// Finds the row that stands for the target's present motion in one column or in the motion list,
// or -1 when there is none. It first picks where to look, then takes the first motion type
// present, and last turns that transform's properties into a position.
int MotionPopUpComponent::getMenuIndex (bool global, SelectionMenu menu) const
{
    auto& project = processor.getProject();

    // The candidate transforms: the global motions, or those of one clip.
    std::shared_ptr<Sequencer::NoteSequence> sequence;
    auto useGlobal = global;

    if (! global)
    {
        const auto arrangement = project.getArrangement (settings.arrangementUid);
        if (arrangement == nullptr)
            return -1;

        unsigned int clipUid = 0;
        // A combo stands for a whole track, and the first clip of the arrangement's master track
        // is taken to represent it. Otherwise the first selected clip does.
        if (settings.transformCombo != nullptr)
        {
            const auto master = arrangement->getMasterTrack();
            const auto clips = master != nullptr ? master->getClips() : std::vector<unsigned int>();
            if (clips.empty())
                return -1;
            clipUid = clips.front();
        }
        else if (! settings.clipUids.empty())
        {
            clipUid = settings.clipUids.front();
        }

        // With neither a combo nor a clip the uid is still 0, and the global motions are searched
        // instead.
        useGlobal = clipUid == 0;
        if (! useGlobal)
        {
            const auto clip = arrangement->getClip (clipUid);
            sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
            if (sequence == nullptr)
                return -1;
        }
    }

    std::shared_ptr<Sequencer::Transform> transform;
    auto type = MotionType::none;
    // The search ends at the first type found, so a sequence with both an arpeggio and a rhythm is
    // shown as an arpeggio. The sequence cannot be null here, as the lookup above has returned in
    // that case.
    for (const auto candidate : motionSearchOrder)
    {
        withTransformType (candidate,
                           [&]<typename T>()
                           {
                               if (useGlobal)
                                   transform = project.getGlobalTransformWithType<T>().lock();
                               else
                                   transform = sequence->getTransformOfType (typeid (T), true).lock();
                           });
        if (transform != nullptr)
        {
            type = candidate;
            break;
        }
    }

    if (transform == nullptr)
        return -1;

    if (! isExpression (type))
    {
        // These numbers are the level one rows in the order in which rebuildFullList adds the
        // kinds.
        const auto kind = type == MotionType::arpeggio ? 0 : type == MotionType::passages ? 1 : 2;
        switch (menu)
        {
            case baseMenuColumn: return articulations;
            case levelOneColumn: return kind;
            case levelTwoColumn:
            case levelThreeColumn: return -1;
            case motionRow: break;
        }

        // The stored number is also the row, since the list then holds just this kind in its own
        // order. A strumming without a profile counts as 1, "Slow". Passages store a uuid, so
        // their position has to be searched.
        if (type == MotionType::arpeggio)
            return transform->properties.getOrDefault ("pattern", 0);
        if (type == MotionType::strumming)
            return transform->properties.getOrDefault ("profile", 1);

        const auto uuid = transform->properties.getOrDefault ("pattern", State::Constants::INVALID_UUID);
        const auto& sets = expressionSets.getPassageSets();
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i]->uuid == uuid)
                return static_cast<int> (i);
        return -1;
    }

    const auto parts = splitPath (juce::String::fromUTF8 (transform->properties.getOrDefault (selectionPathKey, std::string()).c_str()));

    // An empty path has no first part, for which JUCE returns an empty string, and expressions are
    // then assumed.
    const auto base = parts[0] == "Moods" ? moods : parts[0] == "Genres" ? genres : expressions;
    const auto tree = getTreeForBaseSelection (base);
    const auto* expression = dynamic_cast<const Sequencer::Expression::ExpressionTransform*> (transform.get());
    const auto set = expression != nullptr ? expressionSets.getExpressionSetFromUUID (expression->getExpressionUuid()) : nullptr;
    // The last part is the motion's own name, so a part counts as a folder only if another follows
    // it. From "Moods", "A" and a name, index 1 gives "A" (3 > 2), while index 2 fails (3 > 3) and
    // falls back to the folder stored in the set.
    const auto partOr = [&parts] (int index, const juce::String& fallback)
    { return parts.size() > index + 1 && parts[index].isNotEmpty() ? parts[index] : fallback; };

    switch (menu)
    {
        case baseMenuColumn: return base;
        case levelOneColumn: return indexOfName (Data::ExpressionSets::getFolderNames (tree), partOr (1, set ? set->folder : juce::String()));
        case levelTwoColumn:
            return indexOfName (Data::ExpressionSets::getSubFoldersNames (tree, selectionPath.levelOne), partOr (2, set ? set->subfolder : juce::String()));
        case levelThreeColumn:
            // Asked first because not every second-level folder has a third level; the column then
            // has no row to select.
            if (! Data::ExpressionSets::hasSubFolder (tree, selectionPath.levelOne, selectionPath.levelTwo))
                return -1;
            return indexOfName (Data::ExpressionSets::getOptionalFolderNames (tree, selectionPath.levelOne, selectionPath.levelTwo),
                                partOr (3, set ? set->optionalFolder : juce::String()));
        case motionRow: break;
    }

    if (set == nullptr || set->name.isEmpty())
        return -1;

    // The row is a position among the rows now shown, not in fullList, so it is valid only until
    // the filter changes. If several rows hold the same uuid, the first is taken.
    const auto pattern = transform->properties.getOrDefault ("pattern", State::Constants::INVALID_UUID);
    const auto& shown = previewList.getShownEntries();
    for (size_t row = 0; row < shown.size(); ++row)
        if (std::any_cast<const PreviewEntry&> (shown[row].payload).uuid == pattern)
            return static_cast<int> (row);
    return -1;
}

void MotionPopUpComponent::step (int direction, bool global, bool newTrack, bool toClips)
{
    // Selects the target's present motion first, because the step starts from the selected row.
    // With nothing selected there is no neighbour and nothing happens.
    preselectEntry (global, newTrack);

    const auto current = getCurrentPreviewEntry();
    if (! current)
        return;

    const auto found = entryIndexByName.find (current->name);
    if (found == entryIndexByName.end())
        return;

    // The list does not wrap: a step past either end does nothing.
    const auto next = found->second + direction;
    if (! juce::isPositiveAndBelow (next, static_cast<int> (fullList.size())))
        return;

    const auto neighbour = std::any_cast<PreviewEntry> (fullList[static_cast<size_t> (next)].payload);
    // For clips the step stays within the same menu and level one, so it does not go from the last
    // passage to the first strumming profile. applySelection changes only transforms of the type
    // the motion needs.
    if (toClips && ! global && ! newTrack
        && (neighbour.path.baseMenu != current->path.baseMenu || neighbour.path.levelOne != current->path.levelOne))
        return;

    applySelection (newTrack, toClips, neighbour.path, neighbour, global);
}

//==============================================================================
void MotionPopUpComponent::performSelectionAction (bool newTrack, bool toClips, const SelectionPath& path, std::optional<PreviewEntry> entry)
{
    applySelection (newTrack, toClips, path, entry, false);
}

void MotionPopUpComponent::applySelection (bool newTrack, bool toClips, const SelectionPath& path,
                                           const std::optional<PreviewEntry>& entry, bool globalStep)
{
    // Lives until the end of the method, so that all the changes below form one undo step.
    Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "Track::Add Motion Track");

    auto& project = processor.getProject();
    auto trackUid = settings.trackUid;
    const auto clipUids = settings.clipUids;
    const auto arrangementUid = settings.arrangementUid;
    selectionPath = path;

    if (path.baseMenu == noMenu)
        return;

    const auto arrangement = project.getArrangement (arrangementUid);
    const auto trackTarget = ! globalStep && settings.fromTransformCombo && trackUid != 0 && arrangementUid != 0;
    // Global is what remains when no other target applies. Track 7 of arrangement 5 without clips
    // is a track target if the pop-up was opened from a transform combo, and global otherwise.
    const auto global = ! newTrack && ! toClips && ! trackTarget;
    const auto serialise = arrangement != nullptr && arrangement->shouldSerialize();
    const auto motionsOn = processor.getParameterManager().getValue ("global_motion_power") != 0.0f;

    // Clips that no longer exist or have no note sequence are left out, and an empty list lets the
    // other targets be tried.
    std::vector<std::shared_ptr<Sequencer::NoteSequence>> sequences;
    if (arrangement != nullptr)
        for (const auto uid : clipUids)
            if (const auto clip = arrangement->getClip (uid); clip != nullptr && clip->getNoteSequence() != nullptr)
                sequences.push_back (clip->getNoteSequence());

    const auto motion = resolveMotion (expressionSets, path, entry);
    if (motion.stop)
        return;

    std::function<std::unique_ptr<Sequencer::TransformFactory>()> makeFactory;
    const auto expressionMotion = isExpression (motion.type);

    withTransformType (motion.type,
                       [&]<typename T>()
                       {
                           // Clips keep their transform and get only a new argument; one without a
                           // transform of this type stays as it is. This branch makes no factory,
                           // so the track's motions further down are not replaced even if the
                           // pop-up came from a combo.
                           if (toClips && ! sequences.empty())
                           {
                               for (const auto& sequence : sequences)
                                   if (const auto transform = sequence->getTransformOfType (typeid (T), true).lock())
                                   {
                                       setMotionArgument (*transform, motion, fullAction);
                                       if (expressionMotion)
                                           setSelectionPathProperty (*transform, entry, fullAction);
                                   }
                           }
                           else if (newTrack || trackTarget)
                           {
                               Sequencer::TransformFactory::Configure configure;
                               // The path is copied into the function, which may run long after
                               // the entry has gone. It is set on the prototype so that transforms
                               // made by the factory can carry it.
                               if (expressionMotion && entry)
                                   configure = [name = entry->name.toStdString()] (std::shared_ptr<Sequencer::Transform> prototype)
                                   { prototype->properties.set (selectionPathKey, name, Sequencer::InvisibleAction); };
                               makeFactory = [&project, serialise, motion, configure]
                               { return createMotionFactory<T> (project, serialise, motion, configure); };
                           }
                           else if (global)
                           {
                               // There is at most one global motion per type to look for: an
                               // existing one is changed in place, and only otherwise is one
                               // created.
                               if (const auto existing = project.getGlobalTransformWithType<T>().lock())
                               {
                                   setMotionArgument (*existing, motion, fullAction);
                                   if (expressionMotion)
                                       setSelectionPathProperty (*existing, entry, fullAction);
                               }
                               else if (const auto created = project.getTransform (createGlobalMotion<T> (project, fullAction, motion)).lock())
                               {
                                   // A new global motion follows the power switch: with a value of
                                   // 0 motionsOn is false and the motion starts bypassed.
                                   created->properties.set ("bypass", ! motionsOn, fullAction);
                                   if (expressionMotion)
                                       setSelectionPathProperty (*created, entry, fullAction);
                               }
                           }
                       });

    // A new transform from the track's factory on each clip's note sequence.
    const auto equip = [&] (Sequencer::Track& track, Sequencer::NoteSequence& sequence, bool serialiseTransform)
    {
        // Needs a track whose default factory is set. The callers see to it: one tests the factory
        // and the other has just set it.
        const auto uid = project.createTransformUsingFactory (*track.getDefaultTransformFactory(), serialiseTransform, plainAction);
        sequence.attachTransform (uid, plainAction);
        if (const auto transform = project.getTransform (uid).lock(); transform != nullptr && expressionMotion)
            setSelectionPathProperty (*transform, entry, fullAction);
        return uid;
    };

    if (arrangement != nullptr && newTrack)
    {
        // The new track goes into the processor's main arrangement; the one named in the settings
        // is only tested for existence and for serialising.
        const auto main = processor.getArrangement();
        const auto detached = path.baseMenu == articulations && path.levelOne == 4;
        trackUid = main->createTrackAtEnd ({ false, getNewTrackName (path), {}, detached }, fullAction);

        if (const auto track = main->getTrack (trackUid))
        {
            // Without a transform type no factory was made, so such a track keeps none and its
            // clip stays without a motion.
            if (makeFactory)
                track->setDefaultTransformFactory (makeFactory());

            const auto master = main->getMasterTrack();
            const auto masterClips = master != nullptr ? master->getClips() : std::vector<unsigned int>();
            // The clip reaches from 0 to the end of the last master clip: one that starts at 3840
            // and is 1920 long gives 5760. Without master clips the track is left empty.
            if (! masterClips.empty())
            {
                const auto last = masterClips.back();
                const auto clipUid = main->createNoteSequenceClip (motion.displayName.toStdString(), false, plainAction);
                track->attachClip (clipUid, 0.0, master->getClipStart (last) + master->getClipLength (last), plainAction);

                if (const auto clip = main->getClip (clipUid); clip != nullptr && track->getDefaultTransformFactory() != nullptr)
                    equip (*track, *clip->getNoteSequence(), main->shouldSerialize());
            }
        }
    }
    else if (arrangement != nullptr && trackTarget && makeFactory)
    {
        if (const auto track = arrangement->getTrack (trackUid))
        {
            // The factory is replaced before the clips are visited, because equip takes each new
            // transform from it.
            track->setDefaultTransformFactory (makeFactory());
            unsigned int lastUid = 0;

            for (const auto clipUid : track->getClips())
            {
                const auto clip = arrangement->getClip (clipUid);
                if (clip == nullptr || clip->getNoteSequence() == nullptr)
                    continue;

                auto& sequence = *clip->getNoteSequence();
                // The old motions go before the new one is attached, so the clip does not play
                // both. Transforms of other kinds are kept.
                for (const auto& attached : sequence.getTransformsWithOwnership())
                    if (dynamic_cast<const Sequencer::MotionTransform*> (attached.get()) != nullptr)
                        sequence.detachTransform (attached->getUid(), quietDetach);

                lastUid = equip (*track, sequence, arrangement->shouldSerialize());
            }

            // The combo may have been deleted since the pop-up opened, in which case the pointer
            // is null. The uid is that of the last clip treated, or 0 if no clip had a note
            // sequence.
            if (auto* combo = settings.transformCombo.getComponent())
            {
                combo->setText (motion.displayName);
                combo->setSelectedTransform (lastUid);
            }
        }
    }

    // Expressions and the final articulation rows carry no item, so the list is closed for them.
    if (path.item == -1)
        hideMotionList();

    setVisible (false);

    // Called after the pop-up has closed and from a copy, so the callback may replace the settings
    // it came from. Steps through the global motions do not report.
    if (! globalStep)
        if (const auto callback = settings.onSelectionApplied)
            callback();
}

//==============================================================================
unsigned int MotionPopUpComponent::createPreviewClip (const MotionPopUpMenu::PreviewListEntry& row)
{
    // Makes the clip that lets a row be heard: a maj7 chord with the row's motion attached. It
    // returns 0 when nothing was made, and all checks come before the clip is created, so a
    // refused row leaves nothing behind.
    const auto preview = processor.getPreviewArrangement();
    if (preview == nullptr)
        return 0;

    const auto chordLength = static_cast<double> (processor.getChordDurationInPpq()) * 960.0;
    const auto root = MusicTheory::NotesData::get().getNoteFromPitch (0);
    const auto scale = root != nullptr ? MusicTheory::ScalesData::get().getScaleFromName (root->getName() + " Major scale") : nullptr;
    const auto chord = root != nullptr ? MusicTheory::ChordsData::get().getChordFromName (root->getName(), "maj7") : nullptr;
    if (scale == nullptr || chord == nullptr || scale->getScaleId().getRootUuid().isNull())
        return 0;

    // The pointer form gives null for a payload of another type, where the reference form would
    // throw.
    const auto* entry = std::any_cast<PreviewEntry> (&row.payload);
    if (entry == nullptr)
        return 0;

    const auto& path = entry->path;
    juce::String folder;
    if (path.baseMenu == expressions && path.levelOne >= 0)
        folder = nameAt (Data::ExpressionSets::getFolderNames (expressionSets.getMainTree()), path.levelOne);
    else if ((path.baseMenu == moods || path.baseMenu == genres) && path.levelTwo >= 0)
        folder = nameAt (Data::ExpressionSets::getSubFoldersNames (getTreeForBaseSelection (static_cast<BaseMenu> (path.baseMenu)), path.levelOne),
                         path.levelTwo);
    // Bass motions are heard one octave lower. The instrument folder is level one among the
    // expressions but level two among moods and genres, hence the two lookups above.
    chord->setOctave (folder == "Bass" ? 1 : 2);

    // Articulations without a transform and passages outside the list have nothing to play.
    if (path.baseMenu == articulations
        && (path.levelOne < 0 || path.levelOne > 2
            || (path.levelOne == 1 && ! juce::isPositiveAndBelow (entry->value, static_cast<int> (expressionSets.getPassageSets().size())))))
        return 0;

    auto& project = processor.getProject();
    const auto clipUid = preview->createNoteSequenceClip ("Chord", true, Sequencer::InvisibleAction);
    const auto& sequence = preview->getClip (clipUid)->getNoteSequence();
    sequence->setChord (chord, Sequencer::InvisibleAction);
    sequence->setScale (scale->getScaleId(), false);

    SelectionPath motionPath = path;
    // For articulations the value is the position within the kind, which is what resolveMotion
    // expects as the item.
    if (path.baseMenu == articulations)
        motionPath.item = entry->value;
    const auto motion = resolveMotion (expressionSets, motionPath, *entry);

    withTransformType (motion.type,
                       [&]<typename T>()
                       {
                           const auto uid = createMotionTransform<T> (project, preview->shouldSerialize(), Sequencer::InvisibleAction, motion);
                           sequence->attachTransform (uid, Sequencer::InvisibleAction);
                           // Remembered so that deletePreviewClip can remove the transform with
                           // its clip. If no transform was made, there is no record either.
                           previewTransforms[clipUid] = uid;
                       });

    // Each value has a slot of one chord length: with 3840 per chord, value 3 starts at 11520.
    preview->getMasterTrack()->attachClip (clipUid, entry->value * chordLength, chordLength, Sequencer::InvisibleAction);
    return clipUid;
}

bool MotionPopUpComponent::deletePreviewClip (unsigned int clipUid)
{
    const auto preview = processor.getPreviewArrangement();
    if (preview == nullptr)
        return false;

    // Taken off the track before it is deleted, so the track does not keep the uid of a clip that
    // has gone.
    preview->getMasterTrack()->detachClip (clipUid, Sequencer::InvisibleAction);
    preview->deleteClip (clipUid, Sequencer::InvisibleAction);

    // The transform made for the preview goes with it, so scrolling does not grow the project.
    if (const auto found = previewTransforms.find (clipUid); found != previewTransforms.end())
    {
        auto& project = processor.getProject();
        // The transform may already have been removed in some other way, so it is looked up before
        // being deleted; the record is erased in both cases.
        if (project.getTransform (found->second).lock() != nullptr)
            project.deleteTransform (found->second, Sequencer::InvisibleAction);
        previewTransforms.erase (found);
    }

    return true;
}

std::string MotionPopUpComponent::getNewTrackName (const SelectionPath& path) const
{
    juce::String name;

    // The name comes from the folder, not the motion: level one for articulations and expressions,
    // level two for moods and genres. An index of -1 gives an empty name, which becomes "Track".
    if (path.baseMenu == articulations)
        name = nameAt (Sequencer::getArticulationNames(), path.levelOne);
    else if (path.baseMenu == expressions)
        name = nameAt (Data::ExpressionSets::getFolderNames (expressionSets.getMainTree()), path.levelOne);
    else if (path.baseMenu == moods || path.baseMenu == genres)
        name = nameAt (Data::ExpressionSets::getSubFoldersNames (getTreeForBaseSelection (static_cast<BaseMenu> (path.baseMenu)), path.levelOne),
                       path.levelTwo);

    return (name.isEmpty() ? juce::String ("Track") : name).toStdString();
}

//==============================================================================
void MotionPopUpComponent::mouseDown (const juce::MouseEvent&)
{
    // A click beside the lists takes the keyboard focus away from the search field.
    juce::Component::unfocusAllComponents();
}

void MotionPopUpComponent::paint (juce::Graphics& g)
{
    PopUpComponent::paint (g);
}

void MotionPopUpComponent::paintOverChildren (juce::Graphics& g)
{
    PopUpComponent::paintOverChildren (g);

    g.setColour (Colours::PopUpMenuStroke);
    // Drawn over the children because the lists cover the place of the line, which is the last
    // pixel column of each list. Empty columns get none.
    for (auto* list : { &baseMenuList, &levelOneList, &levelTwoList, &levelThreeList })
        if (list->isVisible() && list->getNumRows() > 0)
            g.fillRect (list->getRight() - 1, list->getY(), 1, list->getHeight());
}

void MotionPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto window = windowBounds.toNearestInt();
    const auto content = contentBounds.toNearestInt();
    searchField.setBounds (window.getX() + 16, window.getY() + 19, 182, 28);

    auto column = 0;
    // Hidden columns are placed as well, so the fourth starts at 3 * 182 = 546 from the content's
    // left edge whether or not the third is shown.
    for (auto* list : { &baseMenuList, &levelOneList, &levelTwoList, &levelThreeList })
        list->setBounds (content.getX() + columnWidth * column++, content.getY(), columnWidth, content.getHeight());

    if (! previewList.isVisible())
        return;

    auto left = previewList.getX();
    if (listMode == 1 || listMode == 3)
        left = content.getX() + columnWidth;
    else if (listMode == 2)
        left = content.getX() + columnWidth * (! hasLevelTwo ? 2 : ! hasLevelThree ? 3 : 4);

    if (listMode != 0)
        previewList.setBounds (left, content.getY(), content.getRight() - left, content.getHeight());
}
} // namespace Tonvia::UI::Layout
