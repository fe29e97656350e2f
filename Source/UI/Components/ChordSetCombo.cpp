/*
 * Mirrors the Browse state's chord set and the sectionATrack parameter in one line of text. A
 * change in either source ends in triggerAsyncUpdate, and the later handleAsyncUpdate calls
 * rebuild, which reads both sources afresh and ignores the values that came with the
 * notifications. Hovering switches between a full-width label and a shorter one that makes room
 * for the arrows, whose clicks go to the owner's callbacks.
 */
#include "UI/Components/ChordSetCombo.h"

#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

ChordSetCombo::ChordSetCombo (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse), previous (ArrowComboComponent::leftArrowIcons()), next (ArrowComboComponent::rightArrowIcons()),
      trackType (processorToUse.getParameterManager(), Plugin::ParameterIDs::sectionATrack)
{
    processor.getBrowseState().addListener (this);
    trackTypeObserver.emplace (*this, trackType);

    background.setImage (juce::ImageCache::getFromMemory (Images::header_combo_bg_png, Images::header_combo_bg_pngSize),
                         juce::RectanglePlacement::stretchToFit);
    // The image lets the pointer through, so hovering it still counts as hovering the combo.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    setUpHeaderLabel (label, "None", 12.0f, Colours::LabelActive);
    addAndMakeVisible (label);

    previous.setTooltip (Tooltips::ChordSetPrevious);
    next.setTooltip (Tooltips::ChordSetNext);
    previous.onClick = [this] { if (onPrevious) onPrevious(); };
    next.onClick = [this] { if (onNext) onNext(); };

    for (auto* arrow : { &previous, &next })
    {
        addChildComponent (*arrow);
        // Moving onto an arrow makes the pointer leave the combo; hearing the arrow's own enter
        // event calls mouseEnter again, which keeps both arrows on show.
        arrow->addMouseListener (this, false);
    }

    // Listeners hear of later changes, so a chord set that is already selected needs this first
    // update.
    if (processor.getBrowseState().getChordSet() != nullptr)
        triggerAsyncUpdate();
}

ChordSetCombo::~ChordSetCombo()
{
    // Both sources are cut off before the pending update is cancelled, so neither can post a new
    // one afterwards.
    processor.getBrowseState().removeListener (this);
    trackTypeObserver.reset();
    cancelPendingUpdate();
}

void ChordSetCombo::chordSetChanged (State::Browse::ChordSetPtr) { triggerAsyncUpdate(); }

void ChordSetCombo::onAttachmentParameterChanged (IAttachment&, float, bool) { triggerAsyncUpdate(); }

void ChordSetCombo::handleAsyncUpdate() { rebuild(); }

void ChordSetCombo::rebuild()
{
    // Above 0.5 the parameter means detecting, which takes precedence over a selected chord set.
    const auto detecting = processor.getParameterManager().getValue (Plugin::ParameterIDs::sectionATrack) > 0.5f;
    const auto chordSet = processor.getBrowseState().getChordSet();
    label.setText (detecting                                         ? juce::String ("Detect mode")
                   : chordSet != nullptr && chordSet->name.isNotEmpty() ? chordSet->name
                                                                      : juce::String ("None"),
                   juce::sendNotification);
    previous.setVisible (! detecting);
    next.setVisible (! detecting);
}

void ChordSetCombo::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    // Bounds of 168 × 32 put the label at (12, 9) with a size of 144 × 12.
    restingBounds = { bounds.getX() + 12, bounds.getY() + (bounds.getHeight() - 14) / 2, juce::jmax (0, bounds.getWidth() - 24), 12 };
    label.setBounds (restingBounds);
    previous.setBounds (120, 4, 24, 24);
    next.setBounds (144, 4, 24, 24);
}

void ChordSetCombo::mouseEnter (const juce::MouseEvent&)
{
    previous.setVisible (true);
    next.setVisible (true);
    // A resting width of 144 shrinks to 110 while hovered.
    label.setBounds (restingBounds.withWidth (juce::jmax (0, restingBounds.getWidth() - 34)));
}

void ChordSetCombo::mouseExit (const juce::MouseEvent&)
{
    previous.setVisible (false);
    next.setVisible (false);
    label.setBounds (restingBounds);
}
} // namespace Tonvia::UI::Components
