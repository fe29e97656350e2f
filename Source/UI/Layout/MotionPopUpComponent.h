#pragma once

#include "Plugin/FavoritesManager.h"
#include "Plugin/PluginProcessor.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Base/MotionPopUpMenu.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Components/SearchTextEditor.h"
#include "UI/Components/TextList.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace Tonvia::Data
{
class ExpressionSets;
}

namespace Tonvia::UI::Layout
{
/** The motion browser: a search field, four menu columns and the list of motions with a live
    preview and a favourite star per row. A chosen motion goes to the global motion, the selected
    clips, every clip of a track or a new motion track, as the stored settings say; the arrows
    beside the motion combos step through the full list without showing the window. Pop-up type 2
    of the pop-up manager, titled "Motions". Message thread only. */
class MotionPopUpComponent : public Components::PopUpComponent,
                             public Components::MotionPopUpSteps,
                             public Plugin::PluginAudioProcessor::Observer,
                             public juce::TextEditor::Listener,
                             public FavoritesManager::FavoritesListener
{
public:
    /** The base menu rows; -1 means none chosen. */
    enum BaseMenu : int
    {
        noMenu = -1,
        all = 0,
        favourites = 1,
        articulations = 2,
        expressions = 3,
        moods = 4,
        genres = 5
    };

    /** The column `getMenuIndex` is asked about. */
    enum SelectionMenu : int
    {
        baseMenuColumn = 0,
        levelOneColumn = 1,
        levelTwoColumn = 2,
        levelThreeColumn = 3,
        motionRow = 4
    };

    /** Where a motion lies in the menus; -1 where nothing is chosen. `item` is the index inside
        an articulation kind (-1 for expression motions), or the selected motion row after the
        current motion was marked. */
    struct SelectionPath
    {
        int baseMenu = -1;
        int levelOne = -1;
        int levelTwo = -1;
        int levelThree = -1;
        int item = -1;

        bool operator== (const SelectionPath&) const = default;
    };

    /** The payload of every motion row. */
    struct PreviewEntry
    {
        /** The pattern, passage-set or profile index; for an expression motion its place in the full list. */
        int value = -1;
        /** Where the motion lies in the menus. */
        SelectionPath path;
        /** The full path, as the row shows it. */
        juce::String name;
        /** The expression set's uuid; null for articulations. */
        juce::Uuid uuid = juce::Uuid::null();
    };

    /** Builds the window, its columns and the full list. */
    explicit MotionPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~MotionPopUpComponent() override;

    /** Replaces the record of the last opening. */
    void setSettings (Components::PopupSettings newSettings) override { PopUpComponent::setSettings (std::move (newSettings)); }

    /** Steps the target's motion to the previous motion of the full list and applies it. */
    void selectPrevious (bool global, bool newTrack, bool toClips) override { step (-1, global, newTrack, toClips); }
    /** Steps the target's motion to the next motion of the full list and applies it. */
    void selectNext (bool global, bool newTrack, bool toClips) override { step (1, global, newTrack, toClips); }

    /** Whether the browser also offers its two chord-follow entries. */
    void setShowChordFollowMotion (bool shouldShow) noexcept { showChordFollowMotion = shouldShow; }
    bool isShowingChordFollowMotion() const noexcept { return showChordFollowMotion; }

    /** Takes the keyboard focus away; the pop-up stays open. */
    void mouseDown (const juce::MouseEvent&) override;
    /** Prepares the columns for the stored target and marks its current motion. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    /** The frame's corners, then a line along the right edge of every filled menu column. */
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    /** A restored state may bring other passage or expression sets. */
    void onStateLoaded (Plugin::PluginAudioProcessor&) override;
    /** The search. */
    void textEditorTextChanged (juce::TextEditor&) override;
    /** The search, as typing does. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    /** A star changed while the favourites are shown leaves the list as it is. */
    void favoriteChanged (const juce::String&, bool) override {}

    /** The row of the target's current motion in one column, -1 when none. */
    int getMenuIndex (bool global, SelectionMenu menu) const;
    /** Selects the target's current motion in every column, unless `skip`. */
    void preselectEntry (bool global, bool skip);
    /** The payload of the selected motion row. */
    std::optional<PreviewEntry> getCurrentPreviewEntry() const;
    /** The library tree a base menu browses: an empty "Articulations" tree for Articulations,
        invalid for menus without columns. */
    juce::ValueTree getTreeForBaseSelection (const BaseMenu& menu) const;

    /** Chooses a base menu as its row does. */
    void selectBaseMenu (BaseMenu menu);
    /** Every motion of the base menu (all of them in All), by full path. */
    void showSearchList();
    /** The motions that are favourites, by full path. */
    void showFavoritesList();
    /** The motions below the chosen menu rows, by short name. */
    void showFinalSelectionList();
    /** Rebuilds every motion from the articulations and the library. */
    void rebuildFullList();
    void rebuildLevelOne();
    void rebuildLevelTwo();
    void rebuildLevelThree();

    /** Applies the motion the path (and, for expression motions, the entry) names to the target of
        the stored settings, as one undo step "Track::Add Motion Track"; then hides the pop-up
        and calls the settings' callback. */
    void performSelectionAction (bool newTrack, bool toClips, const SelectionPath& path, std::optional<PreviewEntry> entry);
    /** The preview clip of a motion row in the preview arrangement (a maj7 chord on C played by
        the motion), 0 when there is none. */
    unsigned int createPreviewClip (const Components::MotionPopUpMenu::PreviewListEntry& row);
    /** Removes a preview clip and the transform made for it; false without a preview arrangement. */
    bool deletePreviewClip (unsigned int clipUid);
    /** The name of a new motion track: its category or folder, else "Track". */
    std::string getNewTrackName (const SelectionPath& path) const;

    /** The path of the last applied or browsed motion. */
    const SelectionPath& getSelectionPath() const noexcept { return selectionPath; }
    /** 0 none, 1 search list, 2 final selection list, 3 favourites list. */
    int getListMode() const noexcept { return listMode; }
    /** A motion's position in the full list, by full path. */
    const std::unordered_map<juce::String, int>& getEntryIndexByName() const noexcept { return entryIndexByName; }

    /** The parts, for tests that drive them. */
    Components::SearchTextEditor& getSearchField() noexcept { return searchField; }
    Components::TextList& getBaseMenuList() noexcept { return baseMenuList; }
    Components::TextList& getLevelOneList() noexcept { return levelOneList; }
    Components::TextList& getLevelTwoList() noexcept { return levelTwoList; }
    Components::TextList& getLevelThreeList() noexcept { return levelThreeList; }
    Components::MotionPopUpMenu::PreviewList& getPreviewList() noexcept { return previewList; }

private:
    struct Target;

    void step (int direction, bool global, bool newTrack, bool toClips);
    void applySelection (bool newTrack, bool toClips, const SelectionPath& path, const std::optional<PreviewEntry>& entry, bool globalStep);
    void installRowReactions();
    void menuRowClicked();
    void levelOneSelected (int value, bool isFinal);
    void levelTwoSelected (int value);
    void levelThreeSelected (int value);
    void motionRowSelected (const std::optional<Components::MotionPopUpMenu::PreviewListEntry>& row);
    void showMotionList (std::function<bool (const PreviewEntry&)> filter, bool fullPaths, int mode);
    void hideMotionList();
    void restartSearch (const juce::String& text);
    void search (const juce::String& text);
    bool targetsNewTrack() const;
    bool targetsClips() const;
    bool isGlobalTarget() const;
    juce::ValueTree treeOfCurrentMenu() const { return getTreeForBaseSelection (static_cast<BaseMenu> (selectionPath.baseMenu)); }

    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<MotionPopUpComponent, Plugin::PluginAudioProcessor> processorObservation;
    const Data::ExpressionSets& expressionSets;
    Components::SearchTextEditor searchField;
    Components::TextList baseMenuList, levelOneList, levelTwoList, levelThreeList;
    // Preview clip uid to the transform made for it; the list's rows release theirs through it.
    std::unordered_map<unsigned int, unsigned int> previewTransforms;
    Components::MotionPopUpMenu::PreviewList previewList;
    std::unordered_map<juce::String, int> entryIndexByName;
    SelectionPath selectionPath;
    bool hasLevelTwo = true, hasLevelThree = true;
    int listMode = 0;
    bool showChordFollowMotion = false;
    std::vector<Components::MotionPopUpMenu::PreviewListEntry> fullList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionPopUpComponent)
};
} // namespace Tonvia::UI::Layout
