/*
 * Shows a text on a coloured pill and turns mouse presses into callbacks. It keeps no list or
 * index: the owner handles a callback and hands back the new text through setText. The arrows are
 * constructed in either case but become children, and get handlers, only when they are asked for.
 */
#include "UI/Components/HighlightCombo.h"

#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

HighlightCombo::HighlightCombo (bool isAlt, bool hasArrows)
    : leftArrow (IconButton::makeIconSet (Images::arrow_left_off_icon_png, Images::arrow_left_off_icon_pngSize, Images::arrow_left_on_icon_png,
                                          Images::arrow_left_on_icon_pngSize, 7, 11)),
      rightArrow (IconButton::makeIconSet (Images::arrow_right_off_icon_png, Images::arrow_right_off_icon_pngSize, Images::arrow_right_on_icon_png,
                                           Images::arrow_right_on_icon_pngSize, 7, 11)),
      alt (isAlt), withArrows (hasArrows)
{
    background.setImage (isAlt ? juce::ImageCache::getFromMemory (Images::highlight_alt_combo_bg_png, Images::highlight_alt_combo_bg_pngSize)
                               : juce::ImageCache::getFromMemory (Images::highlight_combo_bg_png, Images::highlight_combo_bg_pngSize),
                         juce::RectanglePlacement::stretchToFit);
    // Otherwise the background, which covers the whole combo, would take the press and mouseDown
    // here would not run.
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    setUpHeaderLabel (label, "Lorem Ipsum", 12.0f, Stylesheet::Colours::SecHighlight);
    addAndMakeVisible (label);

    if (withArrows)
    {
        addAndMakeVisible (leftArrow);
        addAndMakeVisible (rightArrow);
        leftArrow.onClick = [this]
        {
            // The callback is looked up at click time, so the owner may assign it after
            // construction or leave it empty.
            if (onPrevious)
                onPrevious();
        };
        rightArrow.onClick = [this]
        {
            if (onNext)
                onNext();
        };
    }
}

HighlightCombo::~HighlightCombo() = default;

void HighlightCombo::setText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
}

juce::String HighlightCombo::getText() const
{
    return label.getText();
}

// A press on an arrow goes to that arrow, so it does not also run onClick.
void HighlightCombo::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

// Space is handed out from the right, each part taking at most what is left, so no width turns
// negative. With arrows and a width of 150, 10 px stay free at the right, the right arrow spans
// 120 to 140, the left one 98 to 118 after a 2 px gap, and the label gets 98 - 12 = 86 px. At a
// width of 30 the right arrow takes the remaining 20 px and the left arrow and label get none.
void HighlightCombo::resized()
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    background.setBounds (bounds);

    auto free = w;
    if (withArrows)
    {
        free = w - juce::jmin (w, 10);
        const auto right = juce::jmin (free, 20);
        rightArrow.setBounds (x + free - right, y - 2, right, h);
        free -= right;
        free -= juce::jmin (free, 2);
        const auto left = juce::jmin (free, 20);
        leftArrow.setBounds (x + free - left, y - 2, left, h);
        free -= left;
    }

    label.setBounds (x + 12, y, juce::jmax (0, free - 12), juce::jmax (h, 3) - 3);
}
} // namespace Tonvia::UI::Components
