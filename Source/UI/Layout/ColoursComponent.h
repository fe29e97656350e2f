#pragma once

#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"
#include "UI/Base/ColoursTrackViewComponent.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/HighlightCombo.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/PlayToggle.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Tonvia::UI::Layout
{
/** The Create page's Colours view ("Extended Chords"): five rows of the current scale's chords,
    each coloured by one colour setting that its combo steps or opens the Colours pop-up for, with
    an octave stepper, a play toggle and a bind toggle. The Create model and arrangement manager do
    the musical work; the view only calls them and shows the result.

    Message thread only. */
class ColoursComponent : public juce::Component,
                         public State::Create::Observer
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    static constexpr int numRows = State::Create::numColorsRows;

    /** Builds the rows over the Create arrangement manager's Colors arrangements; the selection may be null. */
    ColoursComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ColoursComponent() override;

    /** Moves the content down by this many pixels and lays the view out again. */
    void setOffset (int offset);

    /** Shows a row's new colour-setting name in its combo; other rows are ignored. */
    void colorsVoicingStringChanged (int row, juce::String name) override;

    /** A row's children, for tests; the stepper and chord row are null for a row without arrangement. */
    Components::HighlightCombo& getCombo (int row) noexcept { return *combos[static_cast<size_t> (row)]; }
    Components::LinkToggle& getBindToggle (int row) noexcept { return *bindToggles[static_cast<size_t> (row)]; }
    Components::PlayToggle* getPlayToggle (int row) const noexcept { return playToggles[static_cast<size_t> (row)].get(); }
    Components::ArrowComboComponent* getOctaveStepper (int row) const noexcept { return octaveSteppers[static_cast<size_t> (row)].get(); }
    Components::ColoursTrackViewComponent* getChordRow (int row) const noexcept { return chordRows[static_cast<size_t> (row)].get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setUpCombo (int row, const std::shared_ptr<State::CreateArrangementManager>& manager);
    void setUpOctaveStepper (int row, const std::shared_ptr<State::CreateArrangementManager>& manager,
                             const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<ColoursComponent, State::Create> createObservation;
    std::array<juce::Label, numRows> octaveLabels;
    std::array<std::unique_ptr<Components::HighlightCombo>, numRows> combos;
    std::array<std::unique_ptr<Components::LinkToggle>, numRows> bindToggles;
    std::array<std::unique_ptr<Components::PlayToggle>, numRows> playToggles;
    std::array<std::unique_ptr<Components::ArrowComboComponent>, numRows> octaveSteppers;
    std::array<std::unique_ptr<Components::ColoursTrackViewComponent>, numRows> chordRows;
    int offset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoursComponent)
};
} // namespace Tonvia::UI::Layout
