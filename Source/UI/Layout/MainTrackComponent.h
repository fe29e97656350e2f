#pragma once

#include "Sequencer/ScopedObserver.h"
#include "UI/Base/ClipComponent.h"
#include "UI/Base/DragTrackButton.h"
#include "UI/Components/HeaderComponent.h"
#include "UI/Components/MainTrackCombo.h"
#include "UI/Layout/MainTrackViewComponent.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** The Main Track strip: the master chord track of the main arrangement under a header with its
    instrument, play, drag-out and bind buttons, and a lasso that selects its chords into the
    editor-wide clip selection. */
class MainTrackComponent : public Components::HeaderComponent,
                           public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                           public juce::LassoSource<Components::ClipComponent*>,
                           public juce::ChangeListener
{
public:
    using ClipPtr = std::shared_ptr<Sequencer::Clip>;
    using ClipSelection = Utility::MultiSelectedItem<ClipPtr>;

    /** The strip of `track` (the main arrangement's master track); `selection` may be null.
        Without a master track in the main arrangement there is no drag button, no bound play
        toggle and no lasso. */
    MainTrackComponent (Plugin::PluginAudioProcessor& processor, std::shared_ptr<Sequencer::Track> track, ClipSelection* selection);
    ~MainTrackComponent() override;

    /** The timeline of the track. */
    Components::MainTrackViewComponent& getView() noexcept { return view; }
    /** The instrument selector. */
    Components::MainTrackCombo& getInstrumentSelector() noexcept { return instrumentSelector; }
    /** The drag-out button. */
    Components::DragTrackButton& getDragButton() noexcept { return dragButton; }

    /** Repaints. */
    void onSelectedItemsChanged (const ClipPtr& clip, bool selected) override;
    /** Adds the lane's chords under the lasso, which is widened by how far the view scrolled
        since the lasso began. */
    void findLassoItemsInArea (juce::Array<Components::ClipComponent*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Components::ClipComponent*>& getLassoSelection() override { return lassoSelection; }
    /** Makes the clip selection hold exactly the lassoed chords. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** A press on the view, the lane's surface or the background begins the lasso. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Drags the lasso, scrolling the view near its edges. */
    void mouseDrag (const juce::MouseEvent& event) override;
    /** Ends the lasso. */
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    bool startsLasso (const juce::MouseEvent& event);

    Plugin::PluginAudioProcessor& processor;
    Components::MainTrackViewComponent view;
    Components::MainTrackCombo instrumentSelector;
    int lassoStartViewPosition = 0;
    ClipSelection* selection;
    std::unique_ptr<Sequencer::ScopedObserver<MainTrackComponent, ClipSelection>> selectionObservation;
    juce::LassoComponent<Components::ClipComponent*> lasso;
    juce::SelectedItemSet<Components::ClipComponent*> lassoSelection;
    Components::DragTrackButton dragButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainTrackComponent)
};
} // namespace Tonvia::UI::Layout
