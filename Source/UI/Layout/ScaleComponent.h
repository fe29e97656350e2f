#pragma once

#include "State/AllScalesFilters.h"
#include "State/Browse.h"
#include "UI/Base/EdgeResizer.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Components/List.h"
#include "UI/Components/ListRow.h"
#include "UI/Components/PlayToggle.h"
#include "UI/Layout/BrowseComponent.h"
#include "UI/Layout/CurrentScaleComponent.h"
#include "UI/Layout/PageLassoSource.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tonvia::UI::Layout
{
/** The Browse page's scale panel: the "Current Scale" header with the selected scale's chords,
    column headings, and either the analysis list (scales ranked for the chord row's chords) or
    the all-scales list (every scale that passes the filters and the search text). A click on a
    row selects its scale; each row's play toggle plays the scale upwards. The top edge is a grip.

    Message thread only. */
class BrowseComponent::ScaleComponent : public juce::Component,
                                        public State::Browse::Listener,
                                        public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                                        public PageLassoSource
{
public:
    /** One row's data: the scale and the five column texts; `text`, the scale's name, is what
        the search matches. */
    struct ScaleListEntry
    {
        std::shared_ptr<MusicTheory::Scale> scale;
        juce::String text, noteMatch, chordMatch, mode, mood;
    };

    class ScaleListRow;
    class ScaleList;
    class AllScalesListManager;

    /** Height of the header band; the lists start below the headings at `listTop`. */
    static constexpr int headerHeight = 81;
    static constexpr int listTop = 109;
    static constexpr int rowHeight = 44;

    /** Builds the panel over the processor's models; the selection may be null. */
    ScaleComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ScaleComponent() override;

    /** Called on a double-click of the grip; the page lays itself out again. */
    std::function<void()> onResetLayout;

    /** The limits of the grip's drags, which the page sets. */
    juce::ComponentBoundsConstrainer& getBoundsConstrainer() noexcept { return constrainer; }

    /** The children, for the page and for tests. */
    ScaleList& getAnalysisList() noexcept { return *analysisList; }
    ScaleList& getAllScalesList() noexcept { return *allScalesList; }
    AllScalesListManager& getAllScalesManager() noexcept { return *allScalesManager; }
    Components::EdgeResizer& getGrip() noexcept { return grip; }
    CurrentScaleComponent& getHeader() noexcept { return header; }
    Base::TrackViewComponent& getScaleChordRow() noexcept { return scaleChordRow; }

    /** The name of the scale last reported as selected. */
    const juce::String& getSelectedScaleName() const noexcept { return selectedScaleName; }

    /** Ranks the analysis list by a non-empty analysis; an empty one changes nothing. */
    void scalesAnalysisChanged (State::Browse::AnalysisPtr results) override;
    /** Highlights, silently, the first row of the scale in each list, or none where the list
        does not show it. */
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;

    /** Repaints. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    /** A double-click on the grip resets the layout. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    /** The heading band under the header. */
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The panel's lasso over its scale-chord row, begun by a press on the row's viewport, on
        a lane or on a header picture; dragging scrolls the analysis list. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area) override;

private:
    void fillWithCatalogue();
    void showAnalysis (const std::vector<MusicTheory::AnalyseResult>& results);
    void selectScaleOfRow (ScaleList& list, int row);
    // The highlight is the current scale only, so that a click on any other row chooses it.
    void highlightScale (ScaleList& list, const State::Browse::ScalePtr& scale);

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<ScaleList> analysisList;
    std::unique_ptr<ScaleList> allScalesList;
    std::unique_ptr<AllScalesListManager> allScalesManager;
    juce::ComponentBoundsConstrainer constrainer;
    Components::EdgeResizer grip;
    juce::String selectedScaleName;
    CurrentScaleComponent header;
    Base::TrackViewComponent scaleChordRow;
    ClipSelection* selection;
    std::unique_ptr<Sequencer::ScopedObserver<ScaleComponent, ClipSelection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleComponent)
};

/** One row of a scale list: the five texts, a play toggle that plays the scale's notes one
    after the other from a preview track of its own, and the scale's notes as tooltip. The row's
    preview arrangement goes with the row. */
class BrowseComponent::ScaleComponent::ScaleListRow : public Components::ListRow<ScaleListEntry>,
                                                      public juce::SettableTooltipClient
{
public:
    explicit ScaleListRow (Plugin::PluginAudioProcessor& processor);
    /** Removes the preview track and the preview arrangement, unrecorded. */
    ~ScaleListRow() override;

    /** Run by the play toggle before it acts; the toggle then plays or stops the track. */
    std::function<void()> onPreparePreview;

    /** Shows another entry; a new scale drops the preview track (stopping it first), so a row
        that is only refreshed keeps playing. */
    void setEntry (const ScaleListEntry& newEntry) override;

    /** Makes the preview arrangement and track on first use: the scale's notes upwards from the
        octave of MIDI note 48, a quarter note each, and binds the toggle to them. */
    void createPreviewTrack();
    /** Deletes the preview track and unbinds the toggle; the arrangement stays. */
    void resetPreviewTrackAttachment();

    /** The play toggle and the preview's ids (0: none). */
    Components::PlayToggle& getPlayToggle() noexcept { return playToggle; }
    unsigned int getPreviewArrangementUid() const noexcept { return previewArrangementUid; }
    unsigned int getPreviewTrackUid() const noexcept { return previewTrackUid; }

    /** "Scale Notes : " and the sharp names of the scale's notes. */
    static juce::String makeTooltip (const MusicTheory::Scale& scale);

    /** A press on the tooltip child, which takes the mouse to show the tooltip, selects the row
        as a press on the row itself does. */
    void mouseDown (const juce::MouseEvent& event) override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** Carries the row's tooltip over the row and draws nothing. */
    class DummyTooltipComponent : public juce::Component,
                                  public juce::SettableTooltipClient
    {
    };

    void setTooltips (const juce::String& text);
    void deletePreviewTrack (const Sequencer::ActionContext& context);

    DummyTooltipComponent tooltipComponent;
    Plugin::PluginAudioProcessor& processor;
    Components::PlayToggle playToggle;
    unsigned int previewArrangementUid = 0;
    unsigned int previewTrackUid = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleListRow)
};

/** A list of scales in an overlay-scrollbar viewport, filtered by a search of the names; the list box is
    as tall as all its rows. Selections made with `setSelectedRow (row, false)` are not reported. */
class BrowseComponent::ScaleComponent::ScaleList : public Components::List<ScaleListRow>
{
public:
    explicit ScaleList (Plugin::PluginAudioProcessor& processor);

    /** Hears the row the user selected. */
    std::function<void (int row)> onRowSelected;
    /** Takes a new analysis (the analysis list's filling). */
    std::function<void (const std::vector<MusicTheory::AnalyseResult>&)> onAnalysisResults;
    /** Hears every refiltering by the timer and every rebuild by the all-scales manager. */
    std::function<void()> onListUpdated;

    /** Appends an entry: the counts as "a/b", the mode and the mood words (joined by "  ·  ")
        in upper case. The filtered entries are not touched. */
    void addScale (const std::shared_ptr<MusicTheory::Scale>& scale, const juce::String& name, int matchedNotes, int totalNotes,
                   int matchedChords, int totalChords, const juce::String& modeText, const juce::StringArray& moodWords);
    /** As above, with the counts of the result (all 0 without one) and the scale's name. */
    void addScale (const std::shared_ptr<MusicTheory::Scale>& scale, const MusicTheory::AnalyseResult* result,
                   const juce::String& modeText, const juce::StringArray& moodWords);

    /** All entries and the filtered ones, in order. */
    const std::vector<ScaleListEntry>& getEntries() const noexcept { return entries; }
    const std::vector<ScaleListEntry>& getFilteredEntries() const noexcept { return filteredEntries; }

    /** Whether the search text finds the entry's scale (`MusicTheory::scaleMatchesSearch`), so that
        each spelling of a root finds its scales. */
    bool matchesFilterText (const ScaleListEntry& entry, const juce::String& text) const override;
    /** Refilters after the search pause and tells `onListUpdated`. */
    void timerCallback() override;
    ScaleListRow* createNewListRow (const ScaleListEntry& entry) override;
    /** Rows paint themselves over the content fill. */
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    /** Tells `onRowSelected`, unless selecting silently. */
    void selectedRowsChanged (int lastRowSelected) override;

private:
    Plugin::PluginAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleList)
};

/** Refills the all-scales list from the filters' scales and the latest analysis, at most 30
    times a second and only while the list is visible. */
class BrowseComponent::ScaleComponent::AllScalesListManager : public State::AllScalesFilters::Listener,
                                                              public State::Browse::Listener,
                                                              public juce::Timer
{
public:
    /** Registers with both models, fills the list and starts the timer. */
    AllScalesListManager (ScaleList& list, State::AllScalesFilters& filters, State::Browse& browse);
    ~AllScalesListManager() override;

    /** Refills the list: every filtered scale with its counts in the analysis (0 when absent),
        its family as mode and its style words as mood. */
    void update();

    void filteredScalesChanged (const State::AllScalesFilters::ScaleList& scales) override;
    void scalesAnalysisChanged (State::Browse::AnalysisPtr results) override;
    /** Refills while the list is visible and something changed. */
    void timerCallback() override;

private:
    ScaleList& list;
    State::AllScalesFilters& filters;
    State::Browse& browse;
    State::Browse::AnalysisPtr analysis;
    State::AllScalesFilters::ScaleList scales;
    std::atomic<bool> dirty { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllScalesListManager)
};
} // namespace Tonvia::UI::Layout
