#pragma once

#include "UI/Style/Colours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <span>

namespace Tonvia::UI::Layout
{
/** Paints the lines under a view's rows across its width, each lowered by the offset: a dark
    line at every y, with a dimmed one just under each but the last. */
inline void paintRowLines (juce::Graphics& g, int width, std::span<const int> lineY, int offset)
{
    g.setColour (Stylesheet::Colours::SeparatorStrokeDark);
    for (const auto y : lineY)
        g.fillRect (0, y + offset, width, 1);

    g.setColour (Stylesheet::Colours::SeparatorStrokeDimmed);
    for (size_t row = 0; row + 1 < lineY.size(); ++row)
        g.fillRect (0, lineY[row] + 1 + offset, width, 1);
}
} // namespace Tonvia::UI::Layout
