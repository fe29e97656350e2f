/*
 * Draws two thin horizontal bars, left level on top and right level below, from a source polled 60
 * times a second. The timer callback stores the levels and repaints only when one of them differs;
 * resized prepares the bar rectangles, and paint turns levels into filled widths.
 */
#include "UI/Components/OutputMeterComponent.h"

#include "UI/Components/LevelMeterScale.h"
#include "UI/Style/Colours.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

OutputMeterComponent::OutputMeterComponent (LevelSource source) : getOutputLevels (std::move (source))
{
    setPaintingIsUnclipped (true);
    startTimerHz (60);
}

OutputMeterComponent::~OutputMeterComponent() { stopTimer(); }

void OutputMeterComponent::timerCallback()
{
    auto newLeft = 0.0f, newRight = 0.0f;
    getOutputLevels (newLeft, newRight);

    if (! levelsDiffer (newLeft, left) && ! levelsDiffer (newRight, right))
        return;

    left = newLeft;
    right = newRight;
    repaint();
}

void OutputMeterComponent::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // Leaves 3 pixels above and below. The top bar takes its height first: in 10 pixels, h is 4,
    // so it gets 3 and the bottom bar 1.
    const auto h = juce::jmax (0.0f, bounds.getHeight() - 6.0f);
    topBar = { bounds.getX(), bounds.getY() + 3.0f, bounds.getWidth(), juce::jmin (h, 3.0f) };
    const auto bottomHeight = juce::jmin (h - topBar.getHeight(), 3.0f);
    bottomBar = { bounds.getX(), bounds.getY() + 3.0f + h - bottomHeight, bounds.getWidth(), bottomHeight };
}

void OutputMeterComponent::paint (juce::Graphics& g)
{
    const auto enabled = isEnabled();

    for (const auto& [bar, level] : { std::pair { topBar, enabled ? left : 0.0f }, std::pair { bottomBar, enabled ? right : 0.0f } })
    {
        g.setColour (Colours::OutputMeterBgFill);
        g.fillRoundedRectangle (bar, 1.0f);

        const juce::Graphics::ScopedSaveState saved (g);
        // Clipping a full-width fill, instead of drawing a narrower one, keeps the bar's rounded
        // shape at every level. The saved state lifts the clip before the next bar.
        g.reduceClipRegion (bar.withWidth (levelToBarProportion (level) * bar.getWidth()).toNearestInt());
        g.setColour (Colours::OutputMeterValueFill);
        g.fillRoundedRectangle (bar, 1.0f);
    }
}
} // namespace Tonvia::UI::Components
