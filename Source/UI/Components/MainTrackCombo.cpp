/*
 * Shows the master track's instrument and lets the user step, edit or replace it. The arrows, the
 * dial and a click on the combo each look up the engine afresh and do nothing without one.
 * Stepping changes only the engine's instrument id; the label is set in onInstrumentChanged, which
 * the constructor also calls once for the initial state. That callback keeps isInternalSound,
 * which decides whether hovering reveals the arrows.
 */
#include "UI/Components/MainTrackCombo.h"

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

MainTrackCombo::MainTrackCombo (Tonvia::Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse),
      previous (IconButton::makeIconSet (Images::arrow_left_off_icon_png, Images::arrow_left_off_icon_pngSize, Images::arrow_left_on_icon_png,
                                         Images::arrow_left_on_icon_pngSize, 7, 11)),
      next (IconButton::makeIconSet (Images::arrow_right_off_icon_png, Images::arrow_right_off_icon_pngSize, Images::arrow_right_on_icon_png,
                                     Images::arrow_right_on_icon_pngSize, 7, 11)),
      dial (IconButton::makeIconSet (Images::dial_off_icon_png, Images::dial_off_icon_pngSize, Images::dial_on_icon_png, Images::dial_on_icon_pngSize, 24, 27))
{
    auto* mainEngine = engine();
    // Without an engine here, no observer is made and the label keeps the placeholder set below.
    if (mainEngine != nullptr)
        engineObserver = std::make_unique<decltype (engineObserver)::element_type> (*this, *mainEngine);

    background.setImage (juce::ImageCache::getFromMemory (Images::header_alt_combo_bg_png, Images::header_alt_combo_bg_pngSize),
                         juce::RectanglePlacement::stretchToFit);
    // Lets presses on the pill reach the combo itself, as mouseDown accepts no other event
    // component.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    setUpHeaderLabel (label, Tonvia::Plugin::Constants::NO_PLUGIN_STRING, 12.0f, Stylesheet::Colours::LabelActive);
    addAndMakeVisible (label);

    for (auto* arrow : { &previous, &next })
    {
        // Added hidden, as mouseEnter reveals them. Listening to each arrow lets mouseExit run
        // here even when the mouse leaves the combo straight from an arrow.
        addChildComponent (arrow);
        arrow->addMouseListener (this, false);
    }
    dial.setTooltip (Tooltips::MainTrackInstEditor);
    addAndMakeVisible (dial);
    dial.addMouseListener (this, false);

    previous.onClick = [this] { stepSound (false); };
    next.onClick = [this] { stepSound (true); };
    dial.onClick = [this] { openDial(); };

    if (mainEngine != nullptr)
        onInstrumentChanged (*mainEngine, mainEngine->getInstrumentId(), mainEngine->getInstrumentName());
}

MainTrackCombo::~MainTrackCombo()
{
    for (auto* child : { &previous, &next, &dial })
        child->removeMouseListener (this);
}

// Null when the manager has expired or the arrangement or its master track is absent. The raw
// pointer does not keep the engine alive, so callers fetch it again for each action instead of
// storing it.
PlaybackEngine* MainTrackCombo::engine() const
{
    const auto manager = processor.getPlaybackEngine().lock();
    const auto track = processor.getArrangement() != nullptr ? processor.getArrangement()->getMasterTrack() : nullptr;
    return manager != nullptr && track != nullptr ? manager->getEngineForTrack (track->getUid()) : nullptr;
}

// Works from the id alone and ignores the name passed in. Empty and unavailable slots both show
// the placeholder and leave isInternalSound as it was; only a hosted or built-in instrument sets
// it.
void MainTrackCombo::onInstrumentChanged (PlaybackEngine&, const juce::String& id, const juce::String&)
{
    const auto slot = SlotName::of (processor, id);

    switch (slot.kind)
    {
        case SlotName::empty:
            label.setText (Tonvia::Plugin::Constants::NO_PLUGIN_STRING, juce::dontSendNotification);
            return;
        case SlotName::hosted:
            isInternalSound = false;
            break;
        case SlotName::builtIn:
            isInternalSound = true;
            break;
        case SlotName::unavailable:
            break;
    }

    label.setText (slot.kind == SlotName::unavailable ? Tonvia::Plugin::Constants::NO_PLUGIN_STRING : slot.name, juce::sendNotification);
}

void MainTrackCombo::stepSound (bool forward)
{
    auto* mainEngine = engine();
    if (mainEngine == nullptr)
        return;

    // Zero is treated as "no built-in sound", both here and for `chosen` below, where it leaves
    // the instrument unchanged.
    const auto uid = Sampler::SoundManager::getUidFromInternalUidStr (mainEngine->getInstrumentId().toStdString());
    if (uid == 0)
        return;

    auto& sounds = processor.getSoundManager();
    const auto category = sounds.getCategoryForSoundUid (uid);
    const auto list = sounds.getCategory (category);
    // Equals the list's size when the uid is not in it; both in-list branches below then fail and
    // the step goes to the neighbouring category.
    const auto position = static_cast<int> (std::find_if (list.begin(), list.end(), [uid] (const auto& sound) { return sound.second == uid; }) - list.begin());

    // The stepping order of categories comes from this constant list, not from the manager's
    // indices, so the current category is located by name.
    const auto& order = Tonvia::Plugin::Constants::CATEGORY_SOUNDS;
    const auto neighbourCategory = [&]
    {
        const auto here = order.indexOf (sounds.getCategoryNames()[category]);
        // Adding size − 1 steps back without a negative remainder: with 5 categories, back from 0
        // gives (0 + 4) % 5 = 4, and forward from 4 gives 5 % 5 = 0.
        const auto there = (here + (forward ? 1 : order.size() - 1)) % order.size();
        return sounds.getCategory (Tonvia::Plugin::Constants::CATEGORY_SOUNDS_MAP.at (order[there]));
    };

    // A step past either end enters the neighbouring category at its near end. Forward from
    // position 2 of 3 sounds, 2 + 1 < 3 fails, so the next category's first sound is taken; back
    // from position 0 takes the previous category's last. An empty neighbour leaves 0.
    int chosen = 0;
    if (forward && position + 1 < static_cast<int> (list.size()))
        chosen = list[static_cast<size_t> (position + 1)].second;
    else if (! forward && position > 0 && position < static_cast<int> (list.size()))
        chosen = list[static_cast<size_t> (position - 1)].second;
    else if (const auto other = neighbourCategory(); ! other.empty())
        chosen = forward ? other.front().second : other.back().second;

    if (chosen != 0)
        mainEngine->setInstrumentId (Sampler::SoundManager::getIdStrForInternalUid (chosen));
}

void MainTrackCombo::openDial()
{
    // A non-null engine means engine() found both the arrangement and its master track, so neither
    // is checked again.
    if (auto* mainEngine = engine())
        SlotName::openInstrumentEditor (processor, *mainEngine, processor.getArrangement()->getMasterTrack()->getUid());
}

void MainTrackCombo::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    // Stored because mouseEnter narrows the label and mouseExit must restore it.
    labelRestingBounds = { bounds.getX() + 12, bounds.getY() + (bounds.getHeight() - 14) / 2, juce::jmax (0, bounds.getWidth() - 12), 12 };
    label.setBounds (labelRestingBounds);
    previous.setBounds (103, 4, 24, 24);
    next.setBounds (127, 4, 24, 24);
    dial.setBounds (151, 2, 24, 27);
}

void MainTrackCombo::mouseEnter (const juce::MouseEvent&)
{
    if (! isInternalSound)
        return;

    previous.setVisible (true);
    next.setVisible (true);
    // Starting at x = 12, a width of 84 ends the label at 96, clear of the left arrow at 103.
    label.setBounds (labelRestingBounds.withWidth (84));
}

// Also hears exits from the arrows and the dial, whose event positions are relative to the child;
// hence the conversion before testing against the combo's bounds.
void MainTrackCombo::mouseExit (const juce::MouseEvent& e)
{
    // Moving onto an arrow or the dial keeps the arrows.
    if (! isInternalSound || getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;

    previous.setVisible (false);
    next.setVisible (false);
    label.setBounds (labelRestingBounds);
}

void MainTrackCombo::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the arrows and the dial arrive here too, through the mouse listeners, and must
    // not open the pop-up.
    if (e.eventComponent != this)
        return;

    auto* mainEngine = engine();
    auto* opener = PopUpOpener::find (processor);
    if (mainEngine == nullptr || opener == nullptr)
        return;

    PopupSettings settings;
    settings.isInstrument = true;
    settings.engineUid = static_cast<int> (mainEngine->getUid());
    settings.insertIndex = -1;
    opener->openPopUp (PopUpOpener::plugins, settings);
}
} // namespace Tonvia::UI::Components
