#pragma once

#include "UI/Utility/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Base
{
/** Draws up to `maxSlots` empty chord slots, one bar of the timeline wide each, from the left of a
    row `width` pixels wide: faint rounded boxes the row's chords are drawn over. Nothing when a
    slot would be narrower than a pixel (or not a number), which would never reach the end. */
inline void paintEmptyChordSlots (juce::Graphics& g, const Utility::ITimeline& timeline, int width, int maxSlots)
{
    const auto slotWidth = timeline.seqTimeToXFloat (timeline.getBarLength());

    if (! (slotWidth >= 1.0f))
        return;

    g.setColour (juce::Colours::white.withAlpha (0.05f));
    auto x = 0.0f;

    for (int slot = 0; slot < maxSlots && x < static_cast<float> (width); ++slot, x += slotWidth)
        g.fillRoundedRectangle (x + 1.0f, 1.0f, juce::jmax (0.0f, slotWidth - 2.0f), 50.0f, 4.0f);
}
} // namespace Tonvia::UI::Base
