/*
 * Ties five clickable entries to one choice parameter. A release only writes the entry's index to
 * the manager; the selection moves once the attachment reports the change and readParameter
 * fetches the value again.
 */
#include "UI/Components/ParameterTabMenu.h"

namespace Tonvia::UI::Components
{
ParameterTabMenu::ParameterTabMenu (ParameterManager& managerToUse, juce::String identifier)
    : manager (managerToUse), parameterID (std::move (identifier))
{
    if (parameterID.isEmpty())
        return;

    attachment.emplace (manager, parameterID);
    observer.emplace (*this, *attachment);
}

ParameterTabMenu::~ParameterTabMenu()
{
    observer.reset();
}

void ParameterTabMenu::onAttachmentParameterChanged (IAttachment&, float, bool) { readParameter(); }

void ParameterTabMenu::readParameter()
{
    if (parameterID.isEmpty())
        return;

    const auto value = static_cast<int> (manager.getValue (parameterID));

    // The selection starts at 0, so a first read of 0 calls neither selectionChanged nor repaint:
    // a derived menu has to show entry 0 by itself.
    if (value != selected)
    {
        selected = value;
        selectionChanged();
        repaint();
    }
}

void ParameterTabMenu::mouseUp (const juce::MouseEvent& e)
{
    if (parameterID.isEmpty())
        return;

    for (auto i = 0; i < numEntries; ++i)
    {
        if (entries[static_cast<size_t> (i)].toFloat().contains (e.position))
        {
            manager.setValue (parameterID, i, false);
            return;
        }
    }
}
} // namespace Tonvia::UI::Components
