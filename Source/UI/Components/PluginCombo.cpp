/*
 * Shows one instrument or insert slot of a playback engine and lets the user power it, open its
 * editor or pick another sound. The constructor registers with the engine, then passes the slot's
 * present id and name through the same handlers that later changes use, so showSlot decides the
 * label and the missing mark in both cases. The dial looks the engine up by uid again at each
 * click and does nothing when it is gone.
 */
#include "UI/Components/PluginCombo.h"

#include "Playback/PlaybackEngineManager.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Components/SlotName.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"
#include "Utilities/Constants.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;
using Tonvia::Playback::PlaybackEngine;

PluginCombo::PluginCombo (Tonvia::Plugin::PluginAudioProcessor& processorToUse, unsigned int uid, bool isInstrument, int index, bool outline)
    : processor (processorToUse), engineUid (uid), instrumentCombo (isInstrument), insertIndex (index), drawOutline (outline),
      power (IconButton::makeIconSet (Images::power_off_icon_png, Images::power_off_icon_pngSize, Images::power_on_icon_png,
                                      Images::power_on_icon_pngSize, 12, 12)),
      dial (IconButton::makeIconSet (Images::dial_off_icon_png, Images::dial_off_icon_pngSize, Images::dial_on_icon_png, Images::dial_on_icon_pngSize, 24, 27))
{
    setUpHeaderLabel (label, Tonvia::Plugin::Constants::NO_PLUGIN_STRING, 12.0f, Stylesheet::Colours::LabelActive);
    addAndMakeVisible (label);
    setTooltip (instrumentCombo ? Tooltips::ArrangeTrackInstSelect : Tooltips::ArrangeTrackFxSelect);

    // Without an engine the combo stays a bare label: no observer, no power button and no dial.
    auto* slotEngine = engine();
    if (slotEngine == nullptr)
        return;

    engineObserver = std::make_unique<decltype (engineObserver)::element_type> (*this, *slotEngine);

    power.setTooltip (instrumentCombo ? Tooltips::ArrangeTrackInstEnable : Tooltips::ArrangeTrackFxEnable);
    addAndMakeVisible (power);
    const auto poweredId = instrumentCombo ? PlaybackEngine::getIdForParam (PlaybackEngine::Powered)
                                           : PlaybackEngine::getIdForParam (PlaybackEngine::InsertPowered, insertIndex);
    powerAttachment = std::make_unique<ButtonAttachment> (slotEngine->getAttachmentForParameter (poweredId), power);
    power.onStateChange = [this] { label.setEnabled (power.getToggleState()); };
    // Run once by hand: the attachment was created before the handler was installed, so a state it
    // had already set would not have reached the label.
    power.onStateChange();

    dial.setTooltip (instrumentCombo ? Tooltips::ArrangeTrackInstEdit : Tooltips::ArrangeTrackFxEdit);
    dial.onClick = [this] { openDial(); };
    addAndMakeVisible (dial);

    if (instrumentCombo)
        onInstrumentChanged (*slotEngine, slotEngine->getInstrumentId(), slotEngine->getInstrumentName());
    else
        onInsertChanged (*slotEngine, slotEngine->getInsertId (insertIndex), insertIndex, slotEngine->getInsertName (insertIndex));
}

PluginCombo::~PluginCombo() = default;

PlaybackEngine* PluginCombo::engine() const
{
    // The locked manager is released on return, so the engine pointer is meant for immediate use,
    // and callers test it for null.
    const auto manager = processor.getPlaybackEngine().lock();
    return manager != nullptr ? manager->getEngine (engineUid) : nullptr;
}

// The id decides what the slot shows; the stored name is used only for an unavailable sound. An
// insert whose id names a built-in sound is treated that way too, so it shows its stored name
// under the warning icon.
void PluginCombo::showSlot (const juce::String& id, const juce::String& storedName)
{
    auto slot = SlotName::of (processor, id);

    // A built-in sound is never an insert.
    if (! instrumentCombo && slot.kind == SlotName::builtIn)
        slot.kind = SlotName::unavailable;

    if (slot.kind == SlotName::empty)
    {
        label.setText (Tonvia::Plugin::Constants::NO_PLUGIN_STRING, juce::dontSendNotification);
    }
    else
    {
        // A plug-in that is gone keeps the name stored in the slot, marked as missing.
        isMissing = slot.kind == SlotName::unavailable;
        label.setText (isMissing ? storedName : slot.name, juce::sendNotification);
    }

    repaint();
}

void PluginCombo::onInstrumentChanged (PlaybackEngine&, const juce::String& id, const juce::String& name)
{
    if (instrumentCombo)
        showSlot (id, name);
}

void PluginCombo::onInsertChanged (PlaybackEngine&, const juce::String& id, int slot, const juce::String& name)
{
    // Reports carry the slot number: a combo for insert 1 ignores a change of insert 2.
    if (! instrumentCombo && slot == insertIndex)
        showSlot (id, name);
}

void PluginCombo::openDial()
{
    auto* slotEngine = engine();
    if (slotEngine == nullptr)
        return;

    if (instrumentCombo)
        SlotName::openInstrumentEditor (processor, *slotEngine, slotEngine->getAttachedTrackUid());
    else
        slotEngine->showExternalPluginWindow (insertIndex);
}

void PluginCombo::paint (juce::Graphics& g)
{
    if (! drawOutline)
        return;

    // The outline is inset by 1 pixel on each side to keep its stroke within the component, and a
    // radius of half the height gives round ends. At 120 by 27 it measures 118 by 25 with radius
    // 13.5; the lower limit of 0 guards sizes below 2 pixels.
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Stylesheet::Colours::LabelDefaultDisabled);
    g.drawRoundedRectangle (bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (0.0f, bounds.getWidth() - 2.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 2.0f), bounds.getHeight() / 2.0f, 1.0f);
}

// Painted after the children, so the 16 by 16 icon lies on top of the label that fills the middle.
void PluginCombo::paintOverChildren (juce::Graphics& g)
{
    if (! isMissing)
        return;

    const auto icon = juce::ImageCache::getFromMemory (Images::missing_plugin_icon_png, Images::missing_plugin_icon_pngSize);
    g.drawImage (icon, juce::Rectangle<int> ((getWidth() - 16) / 2, (getHeight() - 16) / 2, 16, 16).toFloat(), juce::RectanglePlacement::stretchToFit);
}

void PluginCombo::resized()
{
    // At 150 by 27 the label gets x 30, y 7 and width 90, and the dial starts at 120. Between 30
    // and 60 pixels wide the label has no width and the dial stays at x 30, clear of the power
    // button, which ends at 29.
    const auto w = getWidth(), h = getHeight();
    label.setBounds (30, (h - 12) / 2, juce::jmax (0, w - 60), 12);
    power.setBounds (5, 0, 24, 27);
    dial.setBounds (w - juce::jmin (juce::jmax (0, w - 30), 30), 0, 24, 27);
}

void PluginCombo::mouseUp (const juce::MouseEvent& e)
{
    // Only a plain click on the combo counts: events of other components passed on to this handler
    // and releases after a drag are ignored.
    if (e.eventComponent != this || e.mouseWasDraggedSinceMouseDown())
        return;

    if (auto* opener = PopUpOpener::find (processor))
    {
        PopupSettings settings;
        settings.isInstrument = instrumentCombo;
        settings.engineUid = static_cast<int> (engineUid);
        settings.insertIndex = insertIndex;
        opener->openPopUp (PopUpOpener::plugins, settings);
    }
}
} // namespace Tonvia::UI::Components
