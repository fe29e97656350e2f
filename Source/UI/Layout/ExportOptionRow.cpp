/*
 * Builds the label and combo of one option and places them for the export pages. The combo writes
 * its selected id into a field owned by the page, which the page reads when it exports.
 */
#include "UI/Layout/ExportOptionRow.h"

#include "UI/Style/Colours.h"
#include "UI/Style/StyleIdentifiers.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Layout
{
ExportOptionRow::ExportOptionRow (juce::Component& page, const juce::String& labelText, const juce::String& labelName,
                                  const juce::String& comboName, const std::vector<Item>& items, int defaultId, int& choice)
    : label (labelName, labelText), combo (comboName)
{
    label.setFont (Stylesheet::getInterRegular().withHeight (15.0f));
    label.setColour (juce::Label::textColourId, Stylesheet::Colours::SettingsTextLabel);
    label.setJustificationType (juce::Justification::centredLeft);
    page.addAndMakeVisible (label);

    for (const auto& item : items)
        combo.addItem (item.text, item.id);
    combo.setJustificationType (juce::Justification::centred);
    combo.setColour (juce::ComboBox::textColourId, Stylesheet::Colours::SettingsTextActive);
    combo.getProperties().set (Style::settingsComboBox, true);
    // The handler keeps this row's address and a reference to the page's field, so the row must
    // stay where it was built and the field must outlive the combo. It is set before the selection
    // below, which triggers it.
    combo.onChange = [this, &choice] { choice = combo.getSelectedId(); };
    combo.setSelectedId (defaultId, juce::sendNotificationAsync);
    page.addAndMakeVisible (combo);
}

void ExportOptionRow::setBounds (juce::Rectangle<int> row)
{
    label.setBounds (row.withWidth (120));
    combo.setBounds (row.removeFromRight (150));
}

juce::Rectangle<int> ExportOptionRow::layOutPage (juce::Rectangle<int> page, int blockHeight, const std::vector<ExportOptionRow*>& rows,
                                                  juce::Component& button)
{
    auto area = page.reduced (30);
    const auto strip = area.removeFromBottom (60);
    button.setBounds (strip.withSizeKeepingCentre (200, 32));

    // For a 600 × 420 page the area is 300 high here, so a block of 180 starts (300 - 180) / 2 =
    // 60 pixels down, at y = 90.
    area.removeFromTop ((area.getHeight() - blockHeight) / 2);
    for (auto* row : rows)
    {
        row->setBounds (area.removeFromTop (30));
        // The gap follows the last row too, so callers count 45 pixels for each row in the block
        // height.
        area.removeFromTop (15);
    }

    return button.getBounds();
}
} // namespace Tonvia::UI::Layout
