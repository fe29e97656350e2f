#pragma once

#include "Plugin/ButtonAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "UI/Base/ChordComponent.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/ViewportWithScrollbar.h"
#include "UI/Utility/ClipSelectionSource.h"
#include "UI/Utility/HoveredItem.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The chords the suggestion model placed on the suggestion arrangement's master track, as a grid
    of tiles (a short progression repeats itself to fill 16), selectable by click or lasso and
    draggable into the editor's lanes; four toggles of the suggestion settings and "Pattern fill",
    which appends the current suggestions to the main master track. Clicks outside the window reach
    the editor. Pop-up type 10 of the pop-up manager, titled "Suggest". */
class SuggestPopUpComponent : public Components::PopUpComponent,
                              public Sequencer::Track::Observer,
                              public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                              public juce::LassoSource<Components::ClipComponent*>,
                              public juce::ChangeListener,
                              public Utility::ClipSelectionSource
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;

    /** The frame with its 800 × 538 window near the top, the controls, and no tiles yet. */
    explicit SuggestPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~SuggestPopUpComponent() override;

    /** Re-creates the tiles from the suggestion arrangement's master track. */
    void rebuild();

    /** Appends up to eight of the current suggestions, shuffled, behind the main master track's
        last clip, one chord duration each, in one undo step. */
    void patternFill();

    /** The clips selected in the pop-up. */
    std::set<ClipPtr> getSelectedClips() const override { return selectedClips.getItems(); }

    /** The tiles in grid order. */
    const std::vector<std::unique_ptr<Components::ChordComponent>>& getChordTiles() const noexcept { return chordTiles; }
    /** The tiles' viewport and the pop-up's own selection. */
    Components::ViewportWithScrollbar& getViewport() noexcept { return viewport; }
    Utility::MultiSelectedItem<ClipPtr>& getSelection() noexcept { return selectedClips; }
    /** "Pattern fill", and the toggles in the set's order (mode, auto-detect, live, minimise movement). */
    juce::TextButton& getPatternButton() noexcept { return m_patternButton; }
    juce::ToggleButton& getToggle (int index) noexcept { return toggles[static_cast<size_t> (index)]; }
    /** The 40-pixel control strip at the bottom of the content area. */
    juce::Rectangle<int> getControlStrip() const noexcept { return controlStrip; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    /** Turns "Auto Detect" off, marks the pop-up open or closed, applies the live rule and rebuilds. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void onSelectedItemsChanged (const ClipPtr&, bool) override { repaint(); }

    void onClipAttached (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipDetached (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipMoved (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipResized (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipChanged (Sequencer::Track&, unsigned int) override {}

    void findLassoItemsInArea (juce::Array<Components::ClipComponent*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Components::ClipComponent*>& getLassoSelection() override { return lassoSelection; }
    /** Brings the clip selection in line with the lasso's tiles. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void observeMasterTrack (const std::shared_ptr<Sequencer::Track>& track);
    void applyLiveMode();
    void endLasso();

    Plugin::PluginAudioProcessor& processor;
    std::vector<std::unique_ptr<Components::ChordComponent>> chordTiles;
    juce::TextButton m_patternButton { "Pattern fill" };
    std::array<juce::ToggleButton, 4> toggles;
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    Components::ViewportWithScrollbar viewport { true, false, "SuggestTiles" };
    juce::Component tileArea;
    juce::Rectangle<int> controlStrip;
    std::unique_ptr<Sequencer::ScopedObserver<SuggestPopUpComponent, Sequencer::Track>> masterTrackObserver;
    std::shared_ptr<Sequencer::Track> observedMasterTrack;
    Utility::MultiSelectedItem<ClipPtr> selectedClips;
    Sequencer::ScopedObserver<SuggestPopUpComponent, Utility::MultiSelectedItem<ClipPtr>> selectionObserver { *this, selectedClips };
    Utility::HoveredItem<ClipPtr> hoveredClip;
    juce::LassoComponent<Components::ClipComponent*> lasso;
    juce::SelectedItemSet<Components::ClipComponent*> lassoSelection;
    bool lassoActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuggestPopUpComponent)
};
} // namespace Tonvia::UI::Layout
