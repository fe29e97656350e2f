/*
 * Shows the name of the scale selected in the Browse state and doubles as a shortcut to tab 0. The
 * state's listener call updates the label directly, and the constructor uses the same method for
 * the starting text.
 */
#include "UI/Components/CurrentScaleCombo.h"

#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

CurrentScaleCombo::CurrentScaleCombo (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
{
    processor.getBrowseState().addListener (this);

    background.setImage (juce::ImageCache::getFromMemory (Images::header_alt_combo_bg_png, Images::header_alt_combo_bg_pngSize),
                         juce::RectanglePlacement::stretchToFit);
    // Clicks on the image fall through to the combo, where mouseDown handles them.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    setUpHeaderLabel (label, "None", 12.0f, Colours::LabelBlue);
    addAndMakeVisible (label);

    // Registering reports later changes, so a scale selected earlier is shown by hand.
    if (const auto scale = processor.getBrowseState().getScale())
        selectedScaleChanged (scale);
}

CurrentScaleCombo::~CurrentScaleCombo()
{
    // The state must not keep a pointer to a destroyed combo.
    processor.getBrowseState().removeListener (this);
}

void CurrentScaleCombo::selectedScaleChanged (State::Browse::ScalePtr scale)
{
    // A missing scale and a scale with an empty name both end up as "None".
    const auto name = scale != nullptr ? scale->getName() : juce::String();
    label.setText (name.isNotEmpty() ? name : juce::String ("None"), juce::dontSendNotification);
}

void CurrentScaleCombo::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    // Bounds of 168 × 32 give a label of 144 × 20 at (12, 5); below a height of 12 the label's
    // height stays 0.
    label.setBounds (bounds.getX() + 12, bounds.getY() + 5, juce::jmax (0, bounds.getWidth() - 24), juce::jmax (bounds.getHeight(), 12) - 12);
}

void CurrentScaleCombo::mouseDown (const juce::MouseEvent&)
{
    auto& manager = processor.getParameterManager();

    // Tab 0 is the target, and the parameter is left untouched when it is already there.
    if (manager.getValue (Plugin::ParameterIDs::mainTabs) != 0.0f)
        manager.setValue (Plugin::ParameterIDs::mainTabs, 0.0f, true);
}
} // namespace Tonvia::UI::Components
