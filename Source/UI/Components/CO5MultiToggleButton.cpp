/*
 * Cycles through three modes and draws the symbol of the current one on a filled circle. `clicked`
 * advances `modeIndex`, which `paintButton` uses as an index into its symbol table, so the order
 * of the symbols defines what each mode means. The circle comes from `CO5Button::circleArea`,
 * which gives it the same inset as the keys.
 */
#include "UI/Components/CO5MultiToggleButton.h"

#include "UI/Components/CO5Button.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

CO5MultiToggleButton::CO5MultiToggleButton() : juce::Button ("CO5MultiToggleButton")
{
    setClickingTogglesState (true);
}

void CO5MultiToggleButton::clicked()
{
    // The remainder wraps the last mode to the first: 0, 1, 2, then 0 again.
    if (juce::isPositiveAndBelow (modeIndex, 3))
        modeIndex = (modeIndex + 1) % 3;

    repaint();
}

void CO5MultiToggleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto circle = CO5Button::circleArea (getLocalBounds());
    g.setColour (Colours::CO5ButtonBackgroundSelected);
    g.fillEllipse (circle);
    g.setColour (Colours::CO5ButtonStroke);
    g.drawEllipse (circle, 1.0f);

    // Static, so the strings are built at the first paint and reused after that. Adding a mode
    // means changing this table, both range checks and the remainder in `clicked` together.
    static const juce::String symbols[] { juce::String::fromUTF8 ("\u266E"), juce::String::fromUTF8 ("\u266F"),
                                          juce::String::fromUTF8 ("\u266D") };
    if (! juce::isPositiveAndBelow (modeIndex, 3))
        return;

    // The glyphs sit low in their line box; the flat also leans left.
    const auto area = modeIndex == 2 ? getLocalBounds().translated (2, -12) : getLocalBounds().translated (0, -20);
    g.setColour (Colours::CO5ButtonTextSelected);
    g.setFont (Stylesheet::getNotoMusicRegular().withHeight (100.0f));
    g.drawText (symbols[modeIndex], area, juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
