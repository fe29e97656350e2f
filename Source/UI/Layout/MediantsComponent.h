#pragma once

#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Components/ClearButton.h"
#include "UI/Components/LinkToggle.h"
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
/** The Mediants view of the Modulation page: a chain of four rows, the Browse scale's triads
    first; selecting a chord of one of the first three rows fills the row below with its
    chromatic mediants and marks the chord. A fifth row collects every chord selected in the
    chain. The Create arrangement manager fills the rows; the Create model keeps the marks.

    Message thread only. */
class MediantsComponent : public juce::Component,
                          public Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>::Observer,
                          public State::Create::Observer
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    static constexpr int numMediantRows = 4;

    /** Builds the view over the processor's models; the selection may be null. */
    MediantsComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~MediantsComponent() override;

    /** Moves the view's content down by this many pixels. */
    void setOffset (int offset);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A chord selected in the chain fills the next row, moves the mark and is collected once. */
    void onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool selected) override;

    /** A row's marked chord changed. */
    void mediantsSelectedRowChanged (int row, int index) override;

    /** The rows the page's lasso and the tests reach. */
    Base::TrackViewComponent& getMediantRow (int row) noexcept { return *mediantRows[static_cast<size_t> (row)]; }
    Base::TrackViewComponent& getLastPlayedRow() noexcept { return *lastPlayedRow; }
    juce::Button& getClearButton() noexcept { return clearButton; }

private:
    void clearAll();

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    Sequencer::ScopedObserver<MediantsComponent, State::Create> createObservation;
    int offset = 0;

    // Clip uids count per arrangement, and rows filled alike share them: both name the clip.
    std::pair<unsigned int, unsigned int> lastHandledClip { 0, 0 };

    std::array<std::unique_ptr<Base::TrackViewComponent>, numMediantRows> mediantRows;
    std::array<std::unique_ptr<Components::LinkToggle>, numMediantRows> linkToggles;
    std::unique_ptr<Base::TrackViewComponent> lastPlayedRow;
    Components::ClearButton clearButton;
    juce::Label firstRowLabel, lastPlayedLabel, clearLabel;
    std::unique_ptr<Sequencer::ScopedObserver<MediantsComponent, ClipSelection>> selectionObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediantsComponent)
};
} // namespace Tonvia::UI::Layout
