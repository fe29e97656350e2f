#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Binds a combo box to an attachment: the items are the description's choices, a selection is one
    complete gesture with the value at the item's proportion of the range, and a value or 16-byte
    value from the attachment selects its item without notification. Message thread only. */
class ComboBoxAttachment : private juce::ComboBox::Listener,
                           public IAttachment::Observer
{
public:
    /** The attachment must not be null. */
    ComboBoxAttachment (std::shared_ptr<IAttachment> attachment, juce::ComboBox& box);

    /** Binds the box to a new attachment of the manager's parameter. */
    ComboBoxAttachment (ParameterManager& manager, const juce::String& paramID, juce::ComboBox& box);

    ~ComboBoxAttachment() override;

    /** Selects item index `value`; negative values and NaN change nothing. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    /** Selects the item at the value's position among `bigChoices`, or none for an unknown value. */
    void onAttachmentParameterBigValueChanged (IAttachment& source, const std::array<uint8_t, 16>& value) override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& box;
    std::shared_ptr<IAttachment> attachment;
    Tonvia::Sequencer::ScopedObserver<ComboBoxAttachment, IAttachment> observer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxAttachment)
};
