/*
 * Builds a pop-up menu from the attachment's choices and writes the picked one back to the
 * attachment. A press opens the menu; its result reaches handleMenuResult, which turns the 1-based
 * item identifier into a 0-based index, sets the value and then calls onChange.
 */
#include "UI/Components/PopUpComboBox.h"

#include "Plugin/ParameterManagerAttachment.h"
#include "UI/Components/ComboText.h"
#include "UI/Components/WidgetMenu.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
using ParamData = ParameterManager::ParamData;

PopUpComboBox::PopUpComboBox (std::shared_ptr<IAttachment> attachmentToShow)
    : AttachmentCombo (std::move (attachmentToShow), ChoicePastEnd::keepText)
{
}

PopUpComboBox::PopUpComboBox (ParameterManager& manager, juce::String parameterID)
    : PopUpComboBox (std::make_shared<ParameterManagerAttachment> (manager, parameterID))
{
}

juce::PopupMenu PopUpComboBox::getMenu() const
{
    const auto& description = getAttachment().getParamData();
    const auto enabled = [this] (const juce::String& name) { return ! isItemEnabled || isItemEnabled (name.toStdString()); };
    juce::PopupMenu menu;

    if (description.type == ParamData::Choice)
    {
        const auto current = static_cast<int> (getCachedValue());

        // Identifiers start at 1 because a JUCE menu reports 0 when it is dismissed; choice 3 gets
        // identifier 4.
        for (auto i = 0; i < description.choices.size(); ++i)
            menu.addItem (i + 1, description.choices[i], enabled (description.choices[i]), i == current);
    }
    else if (description.type == ParamData::Big)
    {
        auto id = 1;

        // Identifiers follow the iteration order of bigChoices, and ComboText::bigValueAt has to
        // count the same way to find the picked entry again.
        for (const auto& [entry, name] : description.bigChoices)
            menu.addItem (id++, name, enabled (name), entry == description.bigValue);
    }

    return menu;
}

void PopUpComboBox::handleMenuResult (int result, const ParamData& description)
{
    if (result < 1)
        return;

    // For 16-byte values, a result past the last entry is dropped, with neither a write nor a call
    // of onChange.
    if (description.type == ParamData::Choice)
        getAttachment().setValue (result - 1, true, true);
    else if (description.type == ParamData::Big && result <= static_cast<int> (description.bigChoices.size()))
        getAttachment().setValue (ComboText::bigValueAt (description, result - 1), true, true);
    else
        return;

    if (onChange)
        onChange (result - 1);
}

void PopUpComboBox::paint (juce::Graphics& g)
{
    g.setColour (isEnabled() ? Colours::LabelActive : Colours::LabelDefault);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.drawText (getText(), getLocalBounds().withTrimmedLeft (10), juce::Justification::centredLeft, true);
}

void PopUpComboBox::resized() {}

void PopUpComboBox::mouseDown (const juce::MouseEvent&)
{
    const auto& description = getAttachment().getParamData();

    if (! isEnabled() || (description.type != ParamData::Choice && description.type != ParamData::Big))
        return;

    // The description is captured by value, so the result is matched against the choices the menu
    // was opened with, even if the attachment's own description changes meanwhile.
    showWidgetMenu (getMenu(), *this, [this, description] (int result) { handleMenuResult (result, description); });
}
} // namespace Tonvia::UI::Components
