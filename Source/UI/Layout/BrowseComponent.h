#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Layout/PageLassoSource.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
class ChordSetComponent;

/** The Browse page: the "Chord Set" header with the chord row (the chord set's chords or the
    detected ones), the chord-set browser under it and the scale panel at the bottom, whose top
    edge the user drags. The page transposes the chord-set row and swaps the scale panel's
    analysis list for its all-scales list while "All Scales" is browsed. It paints nothing itself.

    Message thread only; parameter notices from elsewhere are moved to it. */
class BrowseComponent : public juce::Component,
                        public ParameterManager::Listener,
                        public juce::AsyncUpdater,
                        public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                        public PageLassoSource,
                        public State::Browse::Listener
{
public:
    class ChordSetList;
    class ScaleComponent;
    class AllScalesVisibilityManager;

    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The scale panel's default top and its tallest height; the keyboard or fretboard takes
        `keyFretHeightReduction` of that height while shown. */
    static constexpr int scalePanelTop = 294;
    static constexpr int scalePanelMaximumHeight = 617;
    static constexpr int scalePanelMinimumHeight = 88;
    static constexpr int keyFretHeightReduction = 96;

    /** Registers with the Browse model, the two parameters and the selection (which may be
        null); builds no children: `load` does. */
    BrowseComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~BrowseComponent() override;

    /** Builds the header, the browser, the scale panel and the rows, wires them together and
        reads the parameters. */
    void load();

    /** Frees everything `load` built; the registrations of the constructor stay. */
    void unload();

    /** What a transposition of the chord-set row does to the selected scale when the chord-set
        lock is off: `bestFit` selects the analysis's first scale, `keep` leaves the selection. */
    enum class ScaleChoice
    {
        bestFit,
        keep
    };

    /** Sets every chord clip of the chord-set row to `semitones` in one undo step and analyses
        the transposed chords; re-entrant calls do nothing. */
    void setChordSetSemitones (int semitones, ScaleChoice choice = ScaleChoice::bestFit);

    /** The offset the last `setChordSetSemitones` applied. */
    int getSemitoneOffset() const noexcept { return semitoneOffset; }

    /** The children; null before `load` and after `unload` (the analysed row also while the
        processor has no analyse arrangement). */
    ChordSetComponent* getHeader() const noexcept { return header.get(); }
    ChordSetList* getChordSetList() const noexcept { return chordSetList.get(); }
    ScaleComponent* getScalePanel() const noexcept { return scalePanel.get(); }
    Base::TrackViewComponent* getChordSetRow() const noexcept { return chordSetRow.get(); }
    Base::TrackViewComponent* getAnalysedRow() const noexcept { return analysedRow.get(); }

    /** Brings the chord-set row to the front, turns the detect panel off and transposes the new
        set like the previous one. A null set is ignored. */
    void chordSetChanged (State::Browse::ChordSetPtr chordSet) override;

    /** Runs `handleAsyncUpdate` at once on the message thread, later from elsewhere. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Follows "key_fret_mode" (the scale panel's room) and which chord row shows. */
    void handleAsyncUpdate() override;

    /** Repaints. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    /** Presses on the page and its listened children. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Keeps the browser ending where the scale panel begins while its grip is dragged. */
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The page lasso over both chord rows, begun by a press on a row, its lane or a header
        picture (presses inside the scale panel are the panel's); the band keeps covering what
        lay under its start while the rows scroll. */
    void findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area) override;

private:
    bool beginsLasso (const juce::MouseEvent& event) const;
    Base::TrackViewComponent* getVisibleRow() const;
    void layOutChordSetList();
    std::unique_ptr<Base::TrackViewComponent> makeRow (const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    bool updating = false;
    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<ScaleComponent> scalePanel;
    std::unique_ptr<ChordSetComponent> header;
    std::unique_ptr<ChordSetList> chordSetList;
    std::unique_ptr<AllScalesVisibilityManager> visibilityManager;
    std::unique_ptr<Base::TrackViewComponent> chordSetRow;
    std::unique_ptr<Base::TrackViewComponent> analysedRow;
    ClipSelection* selection;
    std::unique_ptr<Sequencer::ScopedObserver<BrowseComponent, ClipSelection>> selectionObservation;
    int heightReduction = 0;
    int semitoneOffset = 0;
    int lastKeyFretMode = -1;
    float lassoStartViewPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseComponent)
};

/** Shows the scale panel's all-scales list while the browser's all-scales filter view is
    visible, and its analysis list otherwise; hands the filter view's search text to the
    all-scales list. Both must outlive it. */
class BrowseComponent::AllScalesVisibilityManager : public juce::ComponentListener
{
public:
    /** Registers on the filter view, applies its visibility and installs the search callback. */
    AllScalesVisibilityManager (ChordSetList& list, ScaleComponent& panel);
    /** Unregisters and removes the search callback, which refers to the panel. */
    ~AllScalesVisibilityManager() override;

    void componentVisibilityChanged (juce::Component& component) override;

private:
    ChordSetList& chordSetList;
    ScaleComponent& scalePanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllScalesVisibilityManager)
};
} // namespace Tonvia::UI::Layout
