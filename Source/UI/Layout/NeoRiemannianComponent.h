#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Base/NeoRiemannianTrackViewComponent.h"
#include "UI/Components/CircleToggle.h"
#include "UI/Components/ClearButton.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/RadioToggle.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Neo-Riemannian view of the Modulation page: four rows, each filled from a chord dropped
    on it with its five transformations, named by their relation to that chord. Two radio
    buttons switch the minimal voice movement ("neo_riemannian_minimize_movement"); with
    "neo_riemannian_select_on_click" on, selecting a chord of a row fills the next one.

    Message thread only, except parameterChanged. */
class NeoRiemannianComponent : public juce::Component,
                               public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                               public juce::AsyncUpdater,
                               public ParameterManager::Listener
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    static constexpr int numRows = 4;
    static constexpr int numTransforms = 5;

    /** Builds the view over the processor's models; the selection may be null. */
    NeoRiemannianComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~NeoRiemannianComponent() override;

    /** Moves the view's content down by this many pixels. */
    void setOffset (int offset);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Either radio button was clicked: the movement option is inverted. */
    void updateToggleState (juce::Button& button, juce::Label& label);

    /** After a drop on the row: the relations are named after its first chord, major or minor. */
    void setChordLabels (int row);

    /** "neo_riemannian_minimize_movement" changed: applied at once on the message thread. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Refills the rows under the option and shows it on the radio buttons. */
    void handleAsyncUpdate() override;

    /** With select on click on, a chord selected in a row fills the next row. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    /** The relation texts under row r's transformations; empty while the row is unnamed. */
    juce::StringArray getRelations (int row) const;

    /** The children tests look at. */
    Components::NeoRiemannianTrackViewComponent& getRow (int row) noexcept { return *rows[static_cast<size_t> (row)]; }
    juce::Button& getMinimizeButton() noexcept { return minimizeButton; }
    juce::Button& getTriadsButton() noexcept { return triadsButton; }
    juce::Button& getSelectToggle() noexcept { return selectToggle; }
    juce::Label& getMinimizeLabel() noexcept { return minimizeLabel; }
    juce::Label& getTriadsLabel() noexcept { return triadsLabel; }
    /** The heading over transformation t's column. */
    juce::Label& getHeading (int transform) noexcept { return headings[static_cast<size_t> (transform)]; }
    juce::Button& getClearButton() noexcept { return clearButton; }

private:
    void clearAll();

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    std::array<bool, numRows> named {};
    std::array<bool, numRows> minorSource {};
    juce::StringArray majorRelations, minorRelations;
    int offset = 0;

    // Clip uids count per arrangement, and rows filled alike share them: both name the clip.
    std::pair<unsigned int, unsigned int> lastHandledClip { 0, 0 };

    Components::RadioToggle minimizeButton, triadsButton;
    juce::Label minimizeLabel, triadsLabel;
    Components::CircleToggle selectToggle;
    juce::Label selectLabel;
    std::array<juce::Label, numTransforms> headings;
    std::array<std::unique_ptr<Components::NeoRiemannianTrackViewComponent>, numRows> rows;
    std::array<std::unique_ptr<Components::LinkToggle>, numRows> linkToggles;
    Components::ClearButton clearButton;
    juce::Label clearLabel;
    std::unique_ptr<Sequencer::ScopedObserver<NeoRiemannianComponent, ClipSelection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NeoRiemannianComponent)
};
} // namespace Tonvia::UI::Layout
