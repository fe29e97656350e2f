/*
 * Passes toggles between button and attachment, using a flag to keep a value that arrives from the
 * attachment from returning as a new gesture.
 */
#include "Plugin/ButtonAttachment.h"

#include "Plugin/ParameterManagerAttachment.h"

ButtonAttachment::ButtonAttachment (std::shared_ptr<IAttachment> attachmentToUse, juce::Button& buttonToUse)
    : button (buttonToUse), attachment (std::move (attachmentToUse)), observer (*this, *attachment)
{
    // Sent before the button listener is added, so the starting value cannot come back as a click.
    attachment->sendInitialUpdate();
    button.addListener (this);
}

ButtonAttachment::ButtonAttachment (ParameterManager& manager, const juce::String& paramID, juce::Button& buttonToUse)
    : ButtonAttachment (std::make_shared<ParameterManagerAttachment> (manager, paramID), buttonToUse)
{
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

void ButtonAttachment::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    // The synchronous notification runs buttonClicked before it returns; unguarded, a value of 0.7
    // would be written back as 1.
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    button.setToggleState (value > 0.5f, juce::sendNotificationSync);
}
