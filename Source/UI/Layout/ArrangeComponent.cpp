/*
 * Lays out the page with the track view above and the lower pane below, and keeps both in step
 * with the arrangement and the two selections. The constructor makes just the header; load()
 * creates the views and unload() drops most of them, which is why resized() and the callbacks test
 * for null. Both views receive pointers to the selections owned here. Arrangement events lead to a
 * rebuild and a new layout, selection events are passed to the lower pane, and the key_fret_mode
 * parameter changes how tall that pane may become.
 */
#include "UI/Layout/ArrangeComponent.h"

#include "Plugin/PluginProcessor.h"
#include "UI/Components/CurrentScaleCombo.h"
#include "UI/Components/GridSlider.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Layout/ArrangerTrackViewComponent.h"
#include "UI/Layout/EditorMixerComponent.h"
#include "UI/Layout/EditorMixerWrapper.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Shortcuts.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String keyFretModeID { "key_fret_mode" };
constexpr Sequencer::ActionContext userEdit { true, true, true, true };
// The track view starts at 50, so it covers the lowest 5 pixels of the 55 pixel header.
constexpr int splitY = 272, headerHeight = 55, trackViewTop = 50;
constexpr int minimumPaneHeight = 49, maximumPaneHeight = 707, taller = 96;
} // namespace

using namespace Assets::Images;

ArrangeComponent::ArrangeComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      arrangementObservation (*this, *processorToUse.getArrangement()),
      keyFretMode (processorToUse.getParameterManager(), keyFretModeID)
{
    headerImage.setImage (juce::ImageCache::getFromMemory (arrange_header_png, arrange_header_pngSize), juce::RectanglePlacement::stretchToFit);
    title.setText ("Arrange", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setFont (Stylesheet::getInterMedium().withHeight (15.0f));
    title.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelActive);
    title.setInterceptsMouseClicks (false, false);

    trackObservation.emplace (*this, selectedTrack);
    clipObservation.emplace (*this, selectedClips);
    keyFretModeObservation.emplace (*this, keyFretMode);

    addAndMakeVisible (headerImage);
    addAndMakeVisible (title);
    // A click anywhere on the page focuses it, so that the delete keys reach it.
    setWantsKeyboardFocus (true);
    readPanelAllowance();
    // No views exist yet, so this places the header and the title alone.
    resized();
}

ArrangeComponent::~ArrangeComponent()
{
    // Goes first: once the observation has ended, the parameter can no longer queue an update
    // after the pending one is cancelled.
    keyFretModeObservation.reset();
    cancelPendingUpdate();

    if (lowerPane != nullptr)
        lowerPane->removeMouseListener (this);

    // The views hold pointers to selectedTrack and selectedClips, so they go while both selections
    // still exist.
    lowerPane.reset();
    trackView.reset();
    trackObservation.reset();
    clipObservation.reset();
}

void ArrangeComponent::load()
{
    scaleCombo = std::make_unique<Components::CurrentScaleCombo> (processor);
    scaleCombo->setTooltip (Tooltips::CurrentScaleSelect);
    addAndMakeVisible (*scaleCombo);

    scissors = std::make_unique<Components::IconToggle> (
        Components::IconButton::makeIconSet (scissors_off_icon_png, scissors_off_icon_pngSize, scissors_on_icon_png, scissors_on_icon_pngSize, 32, 32));
    scissors->setClickingTogglesState (true);
    scissors->setTooltip (Tooltips::ArrangeScissor);
    scissors->onClick = [this] {
        // The scissors button stays after unload() has dropped the track view, so the view has to
        // be tested at each click.
        if (trackView != nullptr)
            trackView->setCursorMode (scissors->getToggleState() ? Components::ClipComponent::cut : Components::ClipComponent::normal);
    };
    addAndMakeVisible (*scissors);

    // On a repeated load() the old pane is about to be replaced, so its listener is taken off
    // first.
    if (lowerPane != nullptr)
        lowerPane->removeMouseListener (this);

    trackView = std::make_unique<ArrangerTrackViewComponent> (processor, &selectedTrack, &selectedClips);
    trackView->onDeleteTrack = [this] { deleteSelectedTrack(); };

    lowerPane = std::make_unique<EditorMixerWrapper> (processor, &selectedTrack, &selectedClips);
    lowerPane->onDeleteTrack = [this] { deleteSelectedTrack(); };
    // A plain layout is enough for a reset, since resized() always puts the split back at splitY.
    lowerPane->onResetSplit = [this] { resized(); };
    // True includes the pane's nested children; mouseDrag() relies on that to receive drags that
    // start on the pane's own children.
    lowerPane->addMouseListener (this, true);

    addTrack = std::make_unique<Components::IconButton> (
        Components::IconButton::makeIconSet (add_track_off_icon_png, add_track_off_icon_pngSize, add_track_on_icon_png, add_track_on_icon_pngSize, 44, 44));
    addTrack->setTooltip (Tooltips::ArrangeAddTrack);
    addTrack->onClick = [this] { openMotionBrowser(); };

    grid = std::make_unique<Components::GridSlider> (processor.getParameterManager(), "grid_size");
    grid->setTooltip (Tooltips::ArrangeGrid);

    addAndMakeVisible (*addTrack);
    addAndMakeVisible (*grid);
    addAndMakeVisible (*trackView);
    addAndMakeVisible (*lowerPane);

    readPanelAllowance();
    resized();
}

void ArrangeComponent::unload()
{
    // Detaches the views from the page before they are destroyed. The scale combo and the scissors
    // are left in place.
    for (auto* child : std::initializer_list<juce::Component*> { trackView.get(), lowerPane.get(), addTrack.get(), grid.get() })
        if (child != nullptr)
            removeChildComponent (child);

    if (lowerPane != nullptr)
        lowerPane->removeMouseListener (this);

    lowerPane.reset();
    trackView.reset();
    addTrack.reset();
    grid.reset();
}

void ArrangeComponent::openMotionBrowser()
{
    auto* opener = Components::PopUpOpener::find (processor);

    if (opener == nullptr)
        return;

    Components::PopupSettings settings;
    settings.isInstrument = true;
    settings.trackUid = 0;
    settings.arrangementUid = processor.getArrangement()->getUid();
    settings.engineUid = 0;
    settings.insertIndex = -1;
    settings.fromScalePanel = false;
    settings.showChordFollowMotion = true;
    settings.fromTransformCombo = false;
    opener->openPopUp (Components::PopUpOpener::motions, settings);
}

void ArrangeComponent::deleteSelectedTrack()
{
    // Copies the shared pointer, so the track stays alive in this method after the selection lets
    // go of it.
    const auto track = selectedTrack.getItem();

    if (track == nullptr || track->properties.getOrDefault ("isMaster", false))
        return;

    // The uid is saved and both selections are emptied before the arrangement deletes the track,
    // so the views sharing them no longer point at it.
    const auto uid = track->getUid();
    selectedTrack.setSelectedItem ({});
    selectedClips.clearSelection();
    processor.getArrangement()->deleteTrack (uid, userEdit);
}

// False for other keys lets the press travel on to the parent. The two delete keys count as
// handled even when nothing is selected.
bool ArrangeComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code != Shortcuts::ArrangeClipOrTrackDelete && code != Shortcuts::ArrangeClipOrTrackDeleteAlt)
        return false;

    // Selected clips take precedence: the track is deleted only when no clip is selected.
    if (! selectedClips.getItems().empty())
    {
        // One transaction spans the loop, so deleting five clips is a single undo step.
        Sequencer::UndoManager::ScopedTransaction transaction (processor.getUndoManager(), "ArrangeComponent::deleteKeyPressed");
        auto& arrangement = *processor.getArrangement();

        // Each deletion takes its clip out of the selection: walk a copy.
        for (const auto& clip : std::set (selectedClips.getItems()))
            arrangement.deleteClip (clip->getUid(), userEdit);

        selectedClips.clearSelection();
    }
    else
    {
        deleteSelectedTrack();
    }

    return true;
}

void ArrangeComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);
}

void ArrangeComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto width = bounds.getWidth();

    headerImage.setBounds (0, 0, width, headerHeight);
    title.setBounds (16, 8, 120, 31);

    if (addTrack != nullptr)
        addTrack->setBounds (139, 2, 44, 44);

    if (scaleCombo != nullptr)
        scaleCombo->setBounds (204, 9, 180, 34);

    if (scissors != nullptr)
        scissors->setBounds (394, 7, 32, 32);

    if (grid != nullptr)
        grid->setBounds (1237, 0, 52, 48);

    if (lowerPane != nullptr)
    {
        auto& constrainer = lowerPane->getConstrainer();
        // Equal minimum and maximum widths leave the height as the only thing a drag can change.
        // It ranges from 49 to 707, or to 707 − 96 = 611 while key_fret_mode is on.
        constrainer.setMinimumWidth (width);
        constrainer.setMaximumWidth (width);
        constrainer.setMinimumHeight (minimumPaneHeight);
        constrainer.setMaximumHeight (maximumPaneHeight - panelAllowance);
        // Starts the pane at 272 again, so every layout discards a split the user has dragged. A
        // page 800 high gives the pane 528; a page shorter than 272 gives it 0.
        lowerPane->setBounds (bounds.getX(), splitY, width, juce::jmax (0, bounds.getY() + bounds.getHeight() - splitY));
    }

    // Reads the pane's position, so it must follow the pane's setBounds: 272 − 50 = 222 at the
    // default split.
    if (trackView != nullptr)
        trackView->setBounds (0, trackViewTop, width, lowerPane != nullptr ? lowerPane->getY() - trackViewTop : 0);
}

void ArrangeComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Accepts only drags that began on a direct child of the pane; drags deeper in its content
    // must not move the split.
    if (lowerPane == nullptr || trackView == nullptr || event.originalComponent == nullptr
        || event.originalComponent->getParentComponent() != lowerPane.get())
        return;

    // With the pane's top at 300 the height is 300 − 55 + 10 = 255, so the track view ends at 305,
    // just beneath the pane's top edge.
    const auto height = juce::jmax (0, lowerPane->getY() - headerImage.getBottom() + 10);
    trackView->setBounds (trackView->getX(), trackView->getY(), trackView->getWidth(), height);
}

// The trailing layout also returns the split to its default, so creating or deleting a track and
// loading an arrangement all reset it.
void ArrangeComponent::rebuildAndLayOut()
{
    if (trackView != nullptr)
        trackView->rebuild();

    resized();
}

void ArrangeComponent::onTrackCreated (Sequencer::Arrangement&, unsigned int)
{
    rebuildAndLayOut();
}

void ArrangeComponent::onTrackDeleted (Sequencer::Arrangement&, unsigned int trackUid)
{
    // The selection is dropped before the rebuild, so the new track rows are not built with a
    // deleted track still selected.
    if (const auto& track = selectedTrack.getItem(); track != nullptr && track->getUid() == trackUid)
        selectedTrack.setSelectedItem ({});

    rebuildAndLayOut();
}

void ArrangeComponent::onClipCreated (Sequencer::Arrangement&, unsigned int) {}

void ArrangeComponent::onClipDeleted (Sequencer::Arrangement&, unsigned int clipUid)
{
    // The arrangement no longer holds the clip: find it in the selection by its uid.
    std::shared_ptr<Sequencer::Clip> deleted;

    // Copies the pointer out of the loop, so the selection is not changed while it is being
    // walked.
    for (const auto& clip : selectedClips.getItems())
        if (clip->getUid() == clipUid)
            deleted = clip;

    selectedClips.removeItem (deleted, true);
}

void ArrangeComponent::onArrangementLoaded (Sequencer::Arrangement&)
{
    rebuildAndLayOut();
}

void ArrangeComponent::onSelectedItemChanged (const std::shared_ptr<Sequencer::Track>& track)
{
    if (lowerPane != nullptr)
        lowerPane->onSelectedItemChanged (track);

    repaint();
}

void ArrangeComponent::onSelectedItemsChanged (const std::shared_ptr<Sequencer::Clip>& clip, bool added)
{
    if (lowerPane != nullptr)
        lowerPane->onSelectedItemsChanged (clip, added);

    repaint();
}

void ArrangeComponent::readPanelAllowance()
{
    // The parameter arrives as a float, hence the rounding before it is read as on or off.
    panelAllowance = juce::roundToInt (processor.getParameterManager().getValue (keyFretModeID)) != 0 ? taller : 0;
}

void ArrangeComponent::parameterChanged (const juce::String&, float)
{
    // Layout belongs to the message thread. Elsewhere the update is queued, and several triggers
    // before it runs collapse into one. The arguments are not needed, because handleAsyncUpdate()
    // reads the current value itself.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ArrangeComponent::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    parameterChanged (keyFretModeID, value);
}

void ArrangeComponent::handleAsyncUpdate()
{
    readPanelAllowance();
    resized();
}
} // namespace Tonvia::UI::Layout
