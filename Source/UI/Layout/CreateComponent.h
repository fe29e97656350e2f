#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Layout/PageLassoSource.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Base
{
class TrackViewComponent;
}

namespace Tonvia::UI::Components
{
class LeftMenuComponent;
}

namespace Tonvia::UI::Layout
{
class CircleFifthsComponent;
class ColoursComponent;
class CurrentScaleComponent;
class ExploreComponent;
class ModulationComponent;
class SketchComponent;

/** The Create page of the editor: the "Current Scale" header with the scale-chord row, a left
    menu bound to "create_mode" and the five sub-pages, of which only the chosen one shows. It
    keeps the Create arrangements current on every notice of its parameters and narrows the
    editor-wide selection to what the Circle of Fifths and Explore views edit.

    Parameter notices may come from any thread; everything else runs on the message thread. */
class CreateComponent : public juce::Component,
                        public ParameterManager::Listener,
                        public juce::AsyncUpdater,
                        public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                        public PageLassoSource
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** The sub-pages in the order of the "create_mode" values. */
    enum Mode
    {
        circleOfFifthsMode,
        modulationMode,
        exploreMode,
        coloursMode,
        sketchMode
    };

    /** Builds the page without its views; the selection may be null. */
    CreateComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~CreateComponent() override;

    /** Builds the header, the scale-chord row, the left menu and the five sub-pages. */
    void load();

    /** Lets go of the page's views before the editor deletes the page or restores a state. */
    void unload();

    /** The views while loaded (null otherwise), for the editor and for tests. */
    CurrentScaleComponent* getCurrentScale() const noexcept { return header.get(); }
    Base::TrackViewComponent* getScaleChordRow() const noexcept { return scaleChordRow.get(); }
    Components::LeftMenuComponent* getLeftMenu() const noexcept { return leftMenu.get(); }
    CircleFifthsComponent* getCircleFifths() const noexcept { return circleFifths.get(); }
    ModulationComponent* getModulation() const noexcept { return modulation.get(); }
    ExploreComponent* getExplore() const noexcept { return explore.get(); }
    ColoursComponent* getColours() const noexcept { return colours.get(); }
    SketchComponent* getSketch() const noexcept { return sketch.get(); }

    /** The sub-page of a mode (null while not loaded or for another value). */
    juce::Component* getSubPage (int mode) const noexcept;

    /** The offset the sub-pages got last: 52 while the instrument panel is collapsed, else 0. */
    int getOffset() const noexcept { return offset; }

    /** On the message thread at once, else posted. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Regenerates the Create arrangements, places and shows the sub-pages and narrows the selection. */
    void handleAsyncUpdate() override;

    /** Repaints. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The page lasso: any press of the page or its descendants but one on a clip view or a
        control begins it; it selects from one lane of the visible sub-page (of the Mediants
        view only its "Last Played Chords" row), else from the scale-chord row. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void findLassoItemsInArea (juce::Array<PageLasso::ClipView>& results, const juce::Rectangle<int>& area) override;

    /** The offset of the sub-pages while the instrument panel is collapsed. */
    static constexpr int collapsedPanelOffset = 52;

private:
    void listen (bool shouldListen);
    void selectForCircleOfFifths();
    void selectForExplore();
    int getMode() const;
    const Base::TrackComponent* findLassoLane (juce::Rectangle<int> screenArea) const;

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    std::unique_ptr<Sequencer::ScopedObserver<CreateComponent, ClipSelection>> selectionObservation;

    std::unique_ptr<CurrentScaleComponent> header;
    std::unique_ptr<Base::TrackViewComponent> scaleChordRow;
    std::unique_ptr<Components::LeftMenuComponent> leftMenu;
    std::unique_ptr<CircleFifthsComponent> circleFifths;
    std::unique_ptr<ModulationComponent> modulation;
    std::unique_ptr<ExploreComponent> explore;
    std::unique_ptr<ColoursComponent> colours;
    std::unique_ptr<SketchComponent> sketch;

    int offset = 0;
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreateComponent)
};
} // namespace Tonvia::UI::Layout
