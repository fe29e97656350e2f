#pragma once

#include "Plugin/ButtonAttachment.h"
#include "Sequencer/Clip.h"
#include "State/Browse.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/DestinationCombo.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/ModPathwaySlider.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** The Modulation page's progression-pathways view: a circle of fifths in destination mode picks
    the destination key; the rows show the Main Track, one page of modulation pathways from the
    Browse scale to the destination and the Main Track's chords moved into the destination scale.
    Every row shows an arrangement that the Create arrangement manager fills.

    Message thread only. */
class ProgressionComponent : public juce::Component,
                             public State::Browse::Listener
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the view; the selection may be null. */
    ProgressionComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~ProgressionComponent() override;

    /** Stores the offset; the children take it at the next layout. */
    void setOffset (int offset) noexcept { offset_ = offset; }

    /** The offset the next layout uses. */
    int getOffset() const noexcept { return offset_; }

    /** Marks the Browse scale's key as origin and the destination's as selected. */
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;
    void visibilityChanged() override;

    /** The children, for tests. */
    Components::CircleOfFifths& getCircle() noexcept { return circle; }
    Components::ModPathwaySlider& getPathwayPager() noexcept { return pager; }
    Components::DestinationCombo& getDestinationCombo() noexcept { return destination; }
    Base::TrackViewComponent& getMainRow() noexcept { return mainRow; }
    Base::TrackViewComponent& getPathwayRow() noexcept { return pathwayRow; }
    Base::TrackViewComponent& getScaleChordsRow() noexcept { return scaleChordsRow; }
    Components::IconToggle& getSoundToggle() noexcept { return soundToggle; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor, bool isFlat);

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent pathwayArrow, destinationArrow;
    Components::CircleOfFifths circle;
    juce::Label mainLabel, pathwayLabel, destinationLabel;
    Components::LinkToggle mainLink, pathwayLink, scaleChordsLink;
    Components::ModPathwaySlider pager;
    Components::DestinationCombo destination;
    Base::TrackViewComponent mainRow, pathwayRow, scaleChordsRow;
    Components::IconToggle soundToggle;
    std::unique_ptr<ButtonAttachment> soundAttachment;
    int offset_ = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionComponent)
};
} // namespace Tonvia::UI::Layout
