#pragma once

#include "UI/Components/AttachmentCombo.h"

#include <functional>
#include <string>

namespace Tonvia::UI::Components
{
/** A plain text combo that shows the value of one attachment and sets it from a pop-up menu of
    its choices (choice and 16-byte values). The text follows every change of the value. */
class PopUpComboBox : public AttachmentCombo
{
public:
    /** The attachment must not be null. */
    explicit PopUpComboBox (std::shared_ptr<IAttachment> attachment);

    /** Bound to a new attachment of the manager's parameter. */
    PopUpComboBox (ParameterManager& manager, juce::String parameterID);

    /** Whether the entry of that name may be chosen; absent: every entry. */
    std::function<bool (const std::string& name)> isItemEnabled;

    /** Told the 0-based index of a chosen entry, after the value was set. */
    std::function<void (int index)> onChange;

    /** The menu for the current value: every choice under its full name, or every 16-byte entry,
        from identifier 1, the current one ticked. Empty for other kinds. */
    juce::PopupMenu getMenu() const;

    /** What item `result` of a menu opened on `description` does; below 1 nothing. */
    void handleMenuResult (int result, const ParameterManager::ParamData& description);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpComboBox)
};
} // namespace Tonvia::UI::Components
