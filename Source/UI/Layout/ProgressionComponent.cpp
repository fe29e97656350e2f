/*
 * Shows three chord rows beside a circle of fifths and turns a key picked on the circle into the
 * Create state's destination scale. The rows are given their tracks once, at construction. A
 * picked key goes through keySelected, which plays its chord, stores the scale's id and refreshes
 * the circle; Browse scale and visibility changes refresh it too. Layout and painting share one
 * vertical offset.
 */
#include "UI/Layout/ProgressionComponent.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "UI/Layout/ViewLabel.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;

/** The master track of a progression row; null when the row is gone. */
std::shared_ptr<Sequencer::Track> getRowTrack (Plugin::PluginAudioProcessor& processor, int type)
{
    // Null at either step is passed on as a null track. The lock holds the arrangement just long
    // enough to fetch its master track.
    const auto manager = processor.getCreateArrangementManager();
    const auto arrangement = manager != nullptr ? manager->getProgressionArrangement (type).lock() : nullptr;
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}
} // namespace

ProgressionComponent::ProgressionComponent (Plugin::PluginAudioProcessor& processorToUse, ClipSelection* selection)
    : processor (processorToUse),
      circle (processorToUse, true),
      mainLink (processorToUse, Bind::Zone::CreateProgMain),
      pathwayLink (processorToUse, Bind::Zone::CreateProgModulationPath),
      scaleChordsLink (processorToUse, Bind::Zone::CreateProgDestinationScale),
      pager (processorToUse.getCreateState()),
      destination (processorToUse),
      mainRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::MainProgression), selection, 0.0f, true),
      pathwayRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::ProgressionModulationPathway), selection, 0.0f, true),
      scaleChordsRow (processorToUse, getRowTrack (processorToUse, State::CreateArrangementManager::ProgressionScaleChords), selection, 0.0f, true),
      soundToggle (Components::IconButton::makeIconSet (Images::sound_off_icon_png, Images::sound_off_icon_pngSize, Images::sound_on_icon_png,
                                                        Images::sound_on_icon_pngSize, 32, 32))
{
    processor.getBrowse().addListener (this);

    pathwayArrow.setImage (juce::ImageCache::getFromMemory (Images::prog_arrow_mod_png, Images::prog_arrow_mod_pngSize));
    addAndMakeVisible (pathwayArrow);
    destinationArrow.setImage (juce::ImageCache::getFromMemory (Images::prog_arrow_dest_png, Images::prog_arrow_dest_pngSize));
    addAndMakeVisible (destinationArrow);
    addAndMakeVisible (circle);
    circle.onKeySelected = [this] (std::shared_ptr<MusicTheory::Note> note, bool isMinor, bool isFlat) { keySelected (note, isMinor, isFlat); };

    addViewLabel (*this, mainLabel, "Main Track Chords");
    addViewLabel (*this, pathwayLabel, "Modulation Pathway");
    addViewLabel (*this, destinationLabel, "Destination Scale", Stylesheet::Colours::SecHighlight);

    mainLink.setTooltip (Tooltips::ProgMainBind);
    pathwayLink.setTooltip (Tooltips::ProgModBind);
    scaleChordsLink.setTooltip (Tooltips::ProgDestBind);
    pager.setTooltip (Tooltips::ProgModPathway);
    destination.setTooltip (Tooltips::ProgDestScale);

    // The list type is spelled out because these pointers differ in type, so a bare braced list
    // could not be deduced; the rows below share one type.
    for (auto* child : std::initializer_list<juce::Component*> { &mainLink, &pathwayLink, &scaleChordsLink, &pager, &destination })
        addAndMakeVisible (child);

    for (auto* row : { &mainRow, &pathwayRow, &scaleChordsRow })
    {
        row->setEdgeGap (false);
        addAndMakeVisible (row);
    }

    soundToggle.setTooltip (Tooltips::ProgPreview);
    addAndMakeVisible (soundToggle);
    // The header declares the attachment after soundToggle, so it is destroyed before the button
    // it refers to. Keep that order.
    soundAttachment = std::make_unique<ButtonAttachment> (processor.getParameterManager(), "co5_sound", soundToggle);
}

ProgressionComponent::~ProgressionComponent()
{
    // Ends the Browse reports before the circle, which selectedScaleChanged uses, is destroyed.
    processor.getBrowse().removeListener (this);
}

void ProgressionComponent::keySelected (const std::shared_ptr<MusicTheory::Note>& note, bool isMinor, bool isFlat)
{
    const auto scale = State::Create::getKeyScale (note, isMinor, isFlat);

    // A key that yields no scale stops here, before any sound or state change.
    if (scale == nullptr)
        return;

    circle.playChord (note, isMinor);
    processor.getCreateState().setSelectedCO5DestinationScale (scale->getScaleId());
    // This view listens to Browse, not to the Create state, so it must refresh the circle itself,
    // after the new id is stored.
    circle.refreshUI (false);
}

void ProgressionComponent::selectedScaleChanged (State::Browse::ScalePtr)
{
    circle.refreshUI (false);
}

// JUCE calls this on hiding as well as on showing.
void ProgressionComponent::visibilityChanged()
{
    circle.refreshUI (false);
}

void ProgressionComponent::paint (juce::Graphics& g)
{
    g.fillAll (Stylesheet::Colours::ContentFill);
    g.setColour (Stylesheet::Colours::SeparatorStrokeBright);
    // A divider 12 pixels right of the sound toggle, whose right edge is at x 112. The toggle
    // moves in resized but this line moves at paint time, so a new offset needs both a layout and
    // a repaint.
    g.fillRect (124, 402 + offset_, 1, 32);
}

// Positions ignore the component's own size; only the offset moves them. With an offset of 20, the
// circle's top goes from 73 to 93.
void ProgressionComponent::resized()
{
    const auto o = offset_;
    pathwayArrow.setBounds (465, 148 + o, 18, 86);
    destinationArrow.setBounds (744, 269 + o, 48, 43);
    circle.setBounds (60, 73 + o, 306, 306);
    mainLabel.setBounds (416, 39 + o, 128, 29);
    mainRow.setBounds (426, 70 + o, 647, 60);
    mainLink.setBounds (1081, 74 + o, 44, 44);
    pathwayLabel.setBounds (497, 161 + o, 138, 29);
    pager.setBounds (637, 163 + o, 86, 28);
    pathwayRow.setBounds (507, 203 + o, 323, 60);
    pathwayLink.setBounds (1081, 207 + o, 44, 44);
    destinationLabel.setBounds (416, 294 + o, 121, 29);
    destination.setBounds (536, 294 + o, 194, 31);
    scaleChordsRow.setBounds (426, 335 + o, 647, 60);
    scaleChordsLink.setBounds (1081, 339 + o, 44, 44);
    soundToggle.setBounds (80, 402 + o, 32, 32);
}
} // namespace Tonvia::UI::Layout
