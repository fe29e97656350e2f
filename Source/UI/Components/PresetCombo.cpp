/*
 * Shows the current preset's name and lets the user save, step through or browse presets. Buttons
 * and clicks only send requests to the preset manager or the owner; the displayed name and the
 * star change when the manager calls back through the listener. Hovering swaps between a wide
 * label and a short one with three buttons beside it.
 */
#include "UI/Components/PresetCombo.h"

#include "UI/Components/ArrowComboComponent.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

// The star is built from the name in current, which works because current is declared before
// favourite and members are initialised in declaration order.
PresetCombo::PresetCombo (PresetManager& presetsToShow, FavoritesManager& favourites)
    : presets (presetsToShow), favourite (current.getPresetName().toString(), favourites),
      save (IconButton::makeIconSet (Images::small_save_off_icon_png, Images::small_save_off_icon_pngSize, Images::small_save_on_icon_png,
                                     Images::small_save_on_icon_pngSize, 11, 11)),
      previous (ArrowComboComponent::leftArrowIcons()), next (ArrowComboComponent::rightArrowIcons())
{
    setTooltip (Tooltips::PresetBrowser);
    favourite.setTooltip (Tooltips::PresetFavourite);
    addAndMakeVisible (favourite);
    setUpHeaderLabel (label, current.getPresetName().toString(), 15.0f, Colours::LabelActive);
    addAndMakeVisible (label);

    save.setTooltip (Tooltips::PresetSave);
    previous.setTooltip (Tooltips::PresetPrevious);
    next.setTooltip (Tooltips::PresetNext);
    save.onClick = [this]
    {
        // The save reports back through a callback that may run after this combo is gone; the safe
        // pointer then reads null and the result is dropped.
        presets.savePreset ({}, [combo = juce::Component::SafePointer<PresetCombo> (this)] (const juce::Result& result)
                            {
                                if (combo != nullptr)
                                    combo->saveFinished (result);
                            });
    };
    previous.onClick = [this] { showFailure ("Load Preset", presets.incrementPreset (false)); };
    next.onClick = [this] { showFailure ("Load Preset", presets.incrementPreset (true)); };

    // Added without being made visible: the buttons appear when the mouse enters.
    for (auto* button : std::initializer_list<juce::Component*> { &save, &previous, &next })
        addChildComponent (button);

    // Moving onto a child sends the combo a mouseExit, which hides the buttons. Hearing the
    // child's own mouseEnter shows them again, so they stay reachable.
    for (auto* child : std::initializer_list<juce::Component*> { &favourite, &save, &previous, &next })
        child->addMouseListener (this, false);

    setRepaintsOnMouseActivity (true);

    // Registering tells the combo the current preset at once.
    presets.addListener (this);
}

PresetCombo::~PresetCombo()
{
    // The manager keeps a pointer to this listener, so it must be taken back before the combo is
    // destroyed.
    presets.removeListener (this);
}

void PresetCombo::presetChanged (const PresetManager::Preset& preset)
{
    current = preset;
    const auto name = current.getPresetName().toString();
    label.setText (name, juce::dontSendNotification);
    favourite.setName (name);
    repaint();
}

void PresetCombo::saveFinished (const juce::Result& result)
{
    showFailure ("Save Preset", result);
}

void PresetCombo::showFailure (const juce::String& title, const juce::Result& result)
{
    // A successful result passes silently. The box is asynchronous, so the caller carries on
    // without waiting for the user.
    if (result.failed())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, result.getErrorMessage());
}

void PresetCombo::resized()
{
    const auto bounds = getLocalBounds();
    favourite.setBounds (4, 10, 28, 28);
    // At 240 by 48 this gives x 44, y 10, width 196 and height 28; jmax keeps tiny sizes from
    // going negative.
    restingBounds = { bounds.getX() + 44, bounds.getY() + 10, juce::jmax (0, bounds.getWidth() - 44), juce::jmax (0, bounds.getHeight() - 20) };
    label.setBounds (restingBounds);
    save.setBounds (164, 12, 24, 24);
    previous.setBounds (188, 12, 24, 24);
    next.setBounds (212, 12, 24, 24);
}

void PresetCombo::showButtons (bool shouldShow)
{
    for (auto* button : { &save, &previous, &next })
        button->setVisible (shouldShow);

    // The shortened label runs from 44 to 164, exactly where the save button starts, so a long
    // name cannot run under the buttons.
    label.setBounds (shouldShow ? restingBounds.withWidth (120) : restingBounds);
}

void PresetCombo::mouseEnter (const juce::MouseEvent&) { showButtons (true); }

void PresetCombo::mouseExit (const juce::MouseEvent&) { showButtons (false); }

void PresetCombo::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the listened-to children arrive here too, with positions relative to the child,
    // so they are dropped before the name area is tested.
    if (e.originalComponent != this)
        return;

    const auto bounds = getLocalBounds();
    const auto nameArea = bounds.withWidth (juce::jmax (0, bounds.getWidth() - 44));

    if (nameArea.toFloat().contains (e.position) && onClick)
        onClick();
}
} // namespace Tonvia::UI::Components
