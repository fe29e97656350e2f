#pragma once

#include "Plugin/ParameterManager.h"
#include "UI/Components/TopMenuComponent.h"
#include "UI/Layout/MediantsComponent.h"
#include "UI/Layout/ModalInterchangeComponent.h"
#include "UI/Layout/NeoRiemannianComponent.h"
#include "UI/Layout/ProgressionComponent.h"
#include "UI/Layout/SecondaryScaleComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** The Create page's Modulation sub-page: a tab bar bound to "create_mod_mode" over five views
    (Progression, Secondary Scale, Modal Interchange, Mediants, Neo-Riemannian), of which only the
    chosen one shows.

    Parameter notices may come from any thread; everything else runs on the message thread. */
class ModulationComponent : public juce::Component,
                            public ParameterManager::Listener,
                            public juce::AsyncUpdater
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the tab bar and the five views; the selection may be null. */
    ModulationComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ModulationComponent() override;

    /** Hands the offset to the five views, which take it at their next layout. */
    void setOffset (int offset);

    /** On the message thread at once, else posted. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Shows the view of the current "create_mod_mode". */
    void handleAsyncUpdate() override;

    /** Lays the children out (a paint comes before the first layout of a page shown late) and draws nothing. */
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The children, for the page and for tests. */
    Components::TopMenuComponent& getTabBar() noexcept { return tabBar; }
    ProgressionComponent& getProgression() noexcept { return progression; }
    SecondaryScaleComponent& getSecondaryScale() noexcept { return secondaryScale; }
    ModalInterchangeComponent& getModalInterchange() noexcept { return modalInterchange; }
    MediantsComponent& getMediants() noexcept { return mediants; }
    NeoRiemannianComponent& getNeoRiemannian() noexcept { return neoRiemannian; }

    /** The view of a "create_mod_mode" value; null for any other value. */
    juce::Component* getView (int mode) noexcept;

private:
    void layOut();

    Plugin::PluginAudioProcessor& processor;
    Components::TopMenuComponent tabBar;
    ProgressionComponent progression;
    SecondaryScaleComponent secondaryScale;
    ModalInterchangeComponent modalInterchange;
    MediantsComponent mediants;
    NeoRiemannianComponent neoRiemannian;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationComponent)
};
} // namespace Tonvia::UI::Layout
