/*
 * Fills the shared header with the scale chords' controls and keeps them in step with the Browse
 * state. The colours button only opens the pop-up; its look changes when Browse reports new colour
 * settings, which the constructor imitates once for the settings already there. Octave changes go
 * the other way, through octaveChanged to the Create arrangement manager. The object is a Browse
 * listener from construction to destruction.
 */
#include "UI/Layout/CurrentScaleComponent.h"

#include "Plugin/PluginProcessor.h"
#include "State/CreateArrangementManager.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Images = Assets::Images;

/** Plain triads: the scale chords without a colouring. */
bool isPlain (const State::ColourSettings& settings)
{
    if (settings.category != State::ColourCategory::Extension)
        return false;

    // The subcategory is a variant whose alternatives need not be enums. Only an enum with value 0
    // counts as plain; an enum value of 1 or a non-enum alternative is a colouring.
    return std::visit ([] (auto value)
                       {
                           if constexpr (std::is_enum_v<decltype (value)>)
                               return static_cast<int> (value) == 0;
                           else
                               return false;
                       },
                       settings.subcategory);
}
} // namespace

CurrentScaleComponent::CurrentScaleComponent (Plugin::PluginAudioProcessor& processorToUse)
    : HeaderComponent (processorToUse, Bind::Zone::ScaleSet),
      processor (processorToUse),
      selector (processorToUse),
      coloursButton (Components::IconButton::makeIconSet (Images::colours_off_icon_png, Images::colours_off_icon_pngSize,
                                                          Images::colours_on_icon_png, Images::colours_on_icon_pngSize, 44, 44)),
      octave (processorToUse.getParameterManager(), {})
{
    auto& browse = processor.getBrowse();
    browse.addListener (this);

    setBgImage (juce::ImageCache::getFromMemory (Images::browse_sec_header_png, Images::browse_sec_header_pngSize));
    setLetterImage (juce::ImageCache::getFromMemory (Images::b_icon_png, Images::b_icon_pngSize));
    setTitleLabel ("Current Scale");
    getSmallLabel().setText ("Oct", juce::dontSendNotification);
    getSmallLabel().setTooltip (Tooltips::CurrentScaleOctave);
    getSmallLabel().setInterceptsMouseClicks (true, false);

    selector.setTooltip (Tooltips::CurrentScaleSelect);
    addAndMakeVisible (selector);

    addAndMakeVisible (coloursButton);
    // A click must not flip the button by itself: its state shows the stored colouring, and
    // closing the pop-up without a choice leaves that unchanged.
    coloursButton.setClickingTogglesState (false);
    coloursButton.setTooltip (Tooltips::CurrentScaleVoicing);
    coloursButton.onClick = [this]
    {
        // Without an opener for this processor the click does nothing.
        if (auto* opener = Components::PopUpOpener::find (processor))
        {
            Components::PopupSettings settings;
            settings.trackUid = 0;
            settings.arrangementUid = processor.getScaleChordSetArrangement()->getUid();
            settings.fromScalePanel = true;
            opener->openPopUp (Components::PopUpOpener::colours, settings);
        }
    };

    octave.setTooltip (Tooltips::CurrentScaleOctave);
    addAndMakeVisible (octave);
    // The range is set before the value because a slider limits its value to the range in force.
    octave.setRange (0.0, 6.0, 0.0);
    octave.setValue (browse.getMainScaleOctave(), juce::dontSendNotification);
    octave.onValueChange = [this] { octaveChanged(); };
    // The value is set silently and then passed on by hand, so the manager is told once, even if
    // the octave was already the default.
    octave.onDoubleClick = [this]
    {
        octave.setValue (defaultOctave, juce::dontSendNotification);
        octaveChanged();
    };
    octave.setMouseDragSensitivity (250);
    octave.setValue (browse.getMainScaleOctave(), juce::sendNotificationAsync);

    if (const auto arrangement = processor.getScaleChordSetArrangement())
        if (const auto master = arrangement->getMasterTrack())
        {
            getPlayToggle().setIds (arrangement->getUid(), master->getUid());
            getPlayToggle().setTooltip (Tooltips::CurrentScalePlay);
            getLinkToggle().setTooltip (Tooltips::CurrentScaleBind);
        }

    // The button shows the colouring the scale chords already have.
    mainScaleColourSettingsChanged (browse.getMainScaleColourSettings());
}

CurrentScaleComponent::~CurrentScaleComponent()
{
    // Browse holds a plain listener pointer, so it must be taken out before this object goes.
    processor.getBrowse().removeListener (this);
}

void CurrentScaleComponent::octaveChanged()
{
    // The cast drops any fraction, since the range has no step: 2.9 is passed on as octave 2.
    // Without a manager the change goes nowhere.
    if (const auto manager = processor.getCreateArrangementManager())
        manager->setColorsOctaveForUid (processor.getScaleChordSetArrangement()->getUid(), static_cast<int> (octave.getValue()));
}

void CurrentScaleComponent::mainScaleColourSettingsChanged (State::ColourSettings settings)
{
    const auto plain = isPlain (settings);
    // Set without a notification, as this only mirrors a setting that has already changed.
    coloursButton.setToggleState (! plain, juce::dontSendNotification);
    coloursButton.setAlpha (plain ? 0.75f : 1.0f);
}

void CurrentScaleComponent::resized()
{
    // The base lays out first, so the bounds given to its small label below are the ones that
    // stand.
    HeaderComponent::resized();
    selector.setBounds (184, 22, 180, 34);
    coloursButton.setBounds (1095, 15, 44, 44);
    getSmallLabel().setBounds (1162, 28, 31, 19);
    octave.setBounds (1193, 26, 26, 23);
}
} // namespace Tonvia::UI::Layout
