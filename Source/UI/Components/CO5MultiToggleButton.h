#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The centre of the circle of fifths: each click moves it on from natural to sharp to flat and
    back, and it shows the symbol of its mode. */
class CO5MultiToggleButton : public juce::Button
{
public:
    CO5MultiToggleButton();

    /** 0 natural, 1 sharp, 2 flat. */
    int getModeIndex() const noexcept { return modeIndex; }

    /** Moves on to the next mode (before `onClick` runs) and repaints. */
    void clicked() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int modeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CO5MultiToggleButton)
};
} // namespace Tonvia::UI::Components
