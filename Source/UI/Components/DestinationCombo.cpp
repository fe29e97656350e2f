/*
 * Puts the name of the Create model's destination scale in a field and turns a press into a pop-up
 * of alternatives. The menu and the list of scales behind its item ids are built together and
 * travel together into the asynchronous callback, so a result is resolved against the list that
 * was on show. A choice only updates the model; the label's text changes when the model notifies
 * its observers.
 */
#include "UI/Components/DestinationCombo.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Components/TitleCase.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

#include <map>

namespace Tonvia::UI::Components
{
DestinationCombo::DestinationCombo (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse), createObservation (*this, processor.getCreateState())
{
    // Both children let clicks through, so a press on the picture or the text still reaches this
    // component's mouseDown.
    background.setInterceptsMouseClicks (false, false);
    background.setImage (juce::ImageCache::getFromMemory (Assets::Images::dest_combo_bg_png, Assets::Images::dest_combo_bg_pngSize));
    addAndMakeVisible (background);

    const auto destination = processor.getCreateState().getDestinationScale();
    label.setText (destination != nullptr ? destination->getName() : juce::String ("None"), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    label.setColour (juce::Label::textColourId, Stylesheet::Colours::SecHighlight);
    label.setInterceptsMouseClicks (false, false);
    label.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (label);
}

DestinationCombo::~DestinationCombo() = default;

void DestinationCombo::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    label.setBounds (bounds.getX() + 12, bounds.getY(), juce::jmax (bounds.getWidth() - 24, 0), juce::jmax (bounds.getHeight() - 3, 0));
}

void DestinationCombo::selectedCO5DestinationScaleChanged (State::Create::ScalePtr destination, State::Create::ScalePtr)
{
    if (destination != nullptr)
        label.setText (destination->getName(), juce::dontSendNotification);
}

DestinationCombo::Menu DestinationCombo::createMenu() const
{
    Menu result;
    const auto destination = processor.getCreateState().getDestinationScale();
    if (destination == nullptr)
        return result;

    const auto& catalogue = MusicTheory::ScalesData::get();
    // The position a scale gets here fixes its item id, so the list must not be reordered or
    // trimmed afterwards.
    for (const auto& scale : catalogue.getFilteredScales (destination->getNote()->getName(), {}, {}))
        if (scale->isHeptatonic())
            result.candidates.push_back (scale);

    // The catalogue's family names are lower-case and sorted, so a map keeps their order.
    std::map<juce::String, juce::PopupMenu> families;
    // Indexing creates an empty sub-menu per family; a scale whose family has no entry here gets
    // no item.
    for (const auto& family : catalogue.parentScaleNames)
        families[family];

    // Every candidate takes an id, so ids keep pointing at candidates even where a family is missing.
    for (size_t index = 0; index < result.candidates.size(); ++index)
    {
        const auto& scale = result.candidates[index];
        const auto family = scale->getType()->getParentScaleName().toLowerCase();
        // Ids start at 1 because a pop-up menu returns 0 when dismissed. The current destination
        // is ticked by comparing names.
        if (const auto found = families.find (family); found != families.end())
            found->second.addItem (static_cast<int> (index) + 1, scale->getName(), true, scale->getName() == destination->getName());
    }

    // Families without a candidate are left out, so a menu with no items tells mouseDown there is
    // nothing to show.
    for (auto& [family, subMenu] : families)
        if (subMenu.getNumItems() > 0)
            result.menu.addSubMenu (toTitleCase (family), subMenu, true);

    return result;
}

void DestinationCombo::handleMenuResult (const Menu& shown, int result)
{
    // With three candidates, results 1 to 3 pass and 3 picks index 2, while 0 and 4 change
    // nothing.
    if (result <= 0 || result > static_cast<int> (shown.candidates.size()))
        return;

    processor.getCreateState().setSelectedCO5DestinationScale (shown.candidates[static_cast<size_t> (result - 1)]->getScaleId());
}

void DestinationCombo::mouseDown (const juce::MouseEvent&)
{
    // Shared ownership keeps the candidates alive after this function returns, until the callback
    // has run.
    auto shown = std::make_shared<Menu> (createMenu());
    if (shown->menu.getNumItems() == 0)
        return;

    shown->menu.setLookAndFeel (&getLookAndFeel());
    const auto options = juce::PopupMenu::Options().withMousePosition().withStandardItemHeight (44).withMinimumWidth (254);
    // The component may be deleted while the menu is open, hence the safe pointer check before the
    // result is used.
    shown->menu.showMenuAsync (options, [safe = juce::Component::SafePointer<DestinationCombo> (this), shown] (int result)
                               {
                                   if (safe != nullptr)
                                       safe->handleMenuResult (*shown, result);
                               });
}
} // namespace Tonvia::UI::Components
