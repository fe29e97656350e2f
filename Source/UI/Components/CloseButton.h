#pragma once

#include "UI/Components/IconButton.h"

namespace Tonvia::UI::Components
{
/** The close cross of pop-up frames and panels, drawn at 16 × 16; named "Close". */
class CloseButton : public IconButton
{
public:
    CloseButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseButton)
};
} // namespace Tonvia::UI::Components
