#pragma once

#include "UI/Components/IconButton.h"

namespace Tonvia::UI::Components
{
/** The round cross that empties a search field or a selection, drawn at 20 × 20; named "Clear". */
class ClearButton : public IconButton
{
public:
    ClearButton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClearButton)
};
} // namespace Tonvia::UI::Components
