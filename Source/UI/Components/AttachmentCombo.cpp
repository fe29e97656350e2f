/*
 * Turns the current value of one attachment into display text. The observer callbacks store the
 * value and call `updateSoon`, which rebuilds the text at once on the message thread and otherwise
 * posts the work there. `handleAsyncUpdate` then chooses the text by parameter type and repaints.
 */
#include "UI/Components/AttachmentCombo.h"

#include "UI/Components/ComboText.h"

namespace Tonvia::UI::Components
{
using ParamData = ParameterManager::ParamData;

AttachmentCombo::AttachmentCombo (std::shared_ptr<IAttachment> attachmentToShow, ChoicePastEnd pastEndToUse)
    : attachment (std::move (attachmentToShow)), pastEnd (pastEndToUse)
{
    jassert (attachment != nullptr);
    // The observer has to exist before the initial update is requested, or that first value would
    // miss the cache. The direct call afterwards fills the text before the constructor returns.
    observer.emplace (*this, *attachment);
    attachment->sendInitialUpdate();
    handleAsyncUpdate();
}

AttachmentCombo::~AttachmentCombo()
{
    // Stop observing first: a change arriving after the cancel could otherwise post a new update
    // to an object being destroyed.
    observer.reset();
    cancelPendingUpdate();
}

void AttachmentCombo::onAttachmentParameterChanged (IAttachment&, float newValue, bool)
{
    value = newValue;
    updateSoon();
}

void AttachmentCombo::onAttachmentParameterBigValueChanged (IAttachment&, const std::array<uint8_t, 16>& newValue)
{
    bigValue = newValue;
    updateSoon();
}

void AttachmentCombo::updateSoon()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void AttachmentCombo::handleAsyncUpdate()
{
    const auto& description = attachment->getParamData();

    switch (description.type)
    {
        case ParamData::Bool:
        case ParamData::Choice:
        {
            // The cast drops the fraction. With three choices, 2.0 picks the last one, while 3.0
            // or -1.0 fails the check and follows `pastEnd`.
            const auto index = static_cast<int> (value);

            if (juce::isPositiveAndBelow (index, description.choices.size()))
                text = ComboText::shownName (description.choices[index]);
            else if (pastEnd == ChoicePastEnd::noText)
                text = {};

            break;
        }
        case ParamData::Big:
        {
            const auto name = ComboText::bigValueName (description);

            // A value without a name leaves the previous text in place, and no repaint is needed.
            if (! name.has_value())
                return;

            text = *name;
            bigValue = description.bigValue;
            break;
        }
        case ParamData::Int:
        case ParamData::Float:
            break;
    }

    repaint();
}
} // namespace Tonvia::UI::Components
