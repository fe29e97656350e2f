#pragma once

#include "Plugin/ParameterManager.h"
#include "Plugin/ButtonAttachment.h"
#include "Sequencer/Clip.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "State/Browse.h"
#include "State/Create.h"
#include "UI/Base/TrackViewComponent.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/DestinationCombo.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/LinkToggle.h"
#include "UI/Components/ModPathwaySlider.h"
#include "UI/Components/PopUpComboBox.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Secondary Scale view of the Modulation page: a circle of fifths and a combo choose the
    destination scale; rows show the modulation pathway to it, its chords, and above one of
    them the pre-dominant and secondary-dominant chords of that degree, stepped by two buttons.
    Every row is an arrangement the Create arrangement manager fills; the view writes only the
    destination and the degree to the Create model.

    Message thread only, except parameterChanged. */
class SecondaryScaleComponent : public juce::Component,
                                public State::Browse::Listener,
                                public State::Create::Observer,
                                public Sequencer::Track::Observer,
                                public juce::AsyncUpdater,
                                public ParameterManager::Listener
{
public:
    /** The editor-wide clip selection. */
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the view over the processor's models; the selection may be null. */
    SecondaryScaleComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~SecondaryScaleComponent() override;

    /** Moves the view's content down by this many pixels. */
    void setOffset (int offset);

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    /** Redraws the circle for the new Browse scale. */
    void selectedScaleChanged (State::Browse::ScalePtr scale) override;

    /** Moves the two cells, their label and buttons above the destination chord of the index. */
    void selectedSecScaleIndexChanged (State::Create::ScalePtr destination, State::Create::ScalePtr browse, int index) override;

    /** A Main Track edit rebuilds the rows that follow the destination once the edit is over. */
    void onClipAttached (Sequencer::Track&, unsigned int clipUid) override;
    void onClipDetached (Sequencer::Track&, unsigned int clipUid) override;
    void onClipMoved (Sequencer::Track&, unsigned int clipUid) override;
    void onClipResized (Sequencer::Track&, unsigned int clipUid) override;
    void onClipChanged (Sequencer::Track&, unsigned int clipUid) override;

    /** "sec_scale_voicing" changed: rebuild at once on the message thread, later elsewhere. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    /** While visible, sends the Create model's destination again, so the manager rebuilds the
        pathway (back on its first page), the destination row and the two cells. */
    void updateDestination();

    /** The children tests and the page look at. */
    Base::TrackViewComponent& getPathwayRow() noexcept { return *pathwayRow; }
    Base::TrackViewComponent& getDestinationRow() noexcept { return *destinationRow; }
    Base::TrackViewComponent& getPreDominantCell() noexcept { return *preDominantCell; }
    Base::TrackViewComponent& getDominantCell() noexcept { return *dominantCell; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    juce::Label& getCellLabel() noexcept { return cellLabel; }
    Components::CircleOfFifths& getCircle() noexcept { return circle; }
    Components::ModPathwaySlider& getPathwayPager() noexcept { return pathwayPager; }

private:
    std::unique_ptr<Base::TrackViewComponent> makeRow (int type, bool showScrollbar);
    void keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool minor, bool flat);
    void moveIndex (int step);

    Plugin::PluginAudioProcessor& processor;
    ClipSelection* clipSelection;
    Sequencer::ScopedObserver<SecondaryScaleComponent, State::Create> createObservation;
    int offset = 0;
    int selectedIndex = -1;

    juce::ImageComponent pathwayArrow, destinationArrow;
    Components::CircleOfFifths circle;
    juce::Label pathwayLabel, destinationLabel, cellLabel, voicingLabel;
    Components::ModPathwaySlider pathwayPager;
    Components::LinkToggle pathwayLink, destinationLink;
    Components::DestinationCombo destinationCombo;
    Components::IconButton previousButton, nextButton;
    std::unique_ptr<Base::TrackViewComponent> preDominantCell, dominantCell, pathwayRow, destinationRow;
    Components::IconToggle soundToggle;
    Components::PopUpComboBox voicingCombo;
    std::unique_ptr<ButtonAttachment> soundAttachment;
    std::unique_ptr<Sequencer::ScopedObserver<SecondaryScaleComponent, Sequencer::Track>> mainTrackObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SecondaryScaleComponent)
};
} // namespace Tonvia::UI::Layout
