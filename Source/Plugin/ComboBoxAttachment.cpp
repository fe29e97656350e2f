/*
 * Translates between list positions and parameter values. Outgoing, the selected index becomes a
 * fraction of the list and then a value of the range; incoming, the value itself is taken as the
 * index. The two agree when the range counts the choices from 0 in steps of one.
 */
#include "Plugin/ComboBoxAttachment.h"

#include "Plugin/ParameterManagerAttachment.h"
#include "Utilities/SaturatingTruncate.h"

ComboBoxAttachment::ComboBoxAttachment (std::shared_ptr<IAttachment> attachmentToUse, juce::ComboBox& boxToUse)
    : box (boxToUse), attachment (std::move (attachmentToUse)), observer (*this, *attachment)
{
    // Ids start at 1 because a combo box reserves 0 for no selection. The items must exist before
    // the initial update can select one.
    box.addItemList (attachment->getParamData().choices, 1);
    attachment->sendInitialUpdate();
    box.addListener (this);
}

ComboBoxAttachment::ComboBoxAttachment (ParameterManager& manager, const juce::String& paramID, juce::ComboBox& boxToUse)
    : ComboBoxAttachment (std::make_shared<ParameterManagerAttachment> (manager, paramID), boxToUse)
{
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    box.removeListener (this);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    const auto numItems = box.getNumItems();
    const auto index = box.getSelectedItemIndex();

    if (index < 0)
        return;

    // With 5 items, index 2 gives 2 / 4 = 0.5, which a linear range of 0 to 4 turns into 2. A
    // single item would divide by zero, so it takes 0.
    const auto proportion = numItems >= 2 ? static_cast<float> (index) / static_cast<float> (numItems - 1) : 0.0f;
    attachment->setValueAsCompleteGesture (attachment->getParamData().range.convertFrom0to1 (proportion));
}

void ComboBoxAttachment::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    // NaN fails this comparison too. Fractions are cut off: 2.9 selects index 2.
    if (value >= 0.0f)
        box.setSelectedItemIndex (Tonvia::Utilities::saturatingTruncate (value), juce::dontSendNotification);
}

void ComboBoxAttachment::onAttachmentParameterBigValueChanged (IAttachment&, const std::array<uint8_t, 16>& value)
{
    const auto& choices = attachment->getParamData().bigChoices;
    const auto found = choices.find (value);

    if (found == choices.end())
        box.setSelectedId (0, juce::dontSendNotification);
    else
        box.setSelectedItemIndex (static_cast<int> (found - choices.begin()), juce::dontSendNotification);
}
