#pragma once

#include "Sequencer/Clip.h"
#include "State/Create.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/PlayToggle.h"
#include "UI/Components/TransformHighlightCombo.h"
#include "UI/Layout/SketchTrackViewComponent.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Sketch view of the Create page: seven rows of up to eight chord slots, each with an
    editable label (kept in the Create model), a motion selector, a play toggle and a bind
    toggle. The rows show the Create arrangement manager's Sketch arrangements, so their chords
    outlast the page.

    Message thread only. */
class SketchComponent : public juce::Component,
                        public juce::TextEditor::Listener
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    static constexpr int numRows = State::Create::numSketchRows;

    /** Builds the rows over the processor's models; the selection may be null. Without a Create
        arrangement manager only the first label is built. */
    SketchComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~SketchComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Return takes the focus from the label, so editing ends. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** Moves the rows down by this many pixels. */
    void setOffset (int offset);

    /** The row's children; null where the row was not built. */
    juce::TextEditor& getLabel (int row) noexcept { return labels[static_cast<size_t> (row)]; }
    Components::TransformHighlightCombo* getMotionCombo (int row) noexcept { return motionCombos[static_cast<size_t> (row)].get(); }
    Components::PlayToggle* getPlayToggle (int row) noexcept { return playToggles[static_cast<size_t> (row)].get(); }
    Components::SketchTrackViewComponent* getRowView (int row) noexcept { return rowViews[static_cast<size_t> (row)].get(); }
    Components::LinkToggle* getLinkToggle (int row) noexcept { return linkToggles[static_cast<size_t> (row)].get(); }

private:
    void setUpLabel (int row);
    bool buildRow (int row, ClipSelection* selection);
    void openMotions (int row);

    Plugin::PluginAudioProcessor& processor;
    std::array<juce::TextEditor, numRows> labels;
    std::array<std::unique_ptr<Components::TransformHighlightCombo>, numRows> motionCombos;
    std::array<std::unique_ptr<Components::PlayToggle>, numRows> playToggles;
    std::array<std::unique_ptr<Components::SketchTrackViewComponent>, numRows> rowViews;
    std::array<std::unique_ptr<Components::LinkToggle>, numRows> linkToggles;
    std::array<std::weak_ptr<Sequencer::Arrangement>, numRows> arrangements;
    int offset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SketchComponent)
};
} // namespace Tonvia::UI::Layout
