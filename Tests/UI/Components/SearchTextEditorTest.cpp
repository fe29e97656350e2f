/*
 * Renders the search field empty and with one letter typed and compares regions of the two images.
 * A region counts as inked when a pixel's brightness differs clearly from the panel's fill, which
 * therefore has to be opaque and known. The placeholder has to vanish with the first letter, while
 * the outline stays.
 */
#include "UI/Components/SearchTextEditor.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;

// A 240 × 28 search field on a pop-up's content fill.
struct SearchPanel : juce::Component
{
    SearchPanel()
    {
        addAndMakeVisible (field);
        setSize (240, 28);
        field.setBounds (getLocalBounds());
    }

    void paint (juce::Graphics& g) override { g.fillAll (Colours::PopUpContentFill); }

    bool inked (const juce::Image& image, juce::Rectangle<int> area) const
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (std::abs (image.getPixelAt (x, y).getBrightness() - Colours::PopUpContentFill.getBrightness()) > 0.15f)
                    return true;
        return false;
    }

    SearchTextEditor field { "Search presets" };
};

TEST (SearchTextEditor, ShowsThePlaceholderOnlyWhileEmptyAndAlwaysItsOutlineAndIcon)
{
    SearchPanel panel;
    // The tail starts at x 60, well to the right of a single typed letter, so ink there can come
    // only from the placeholder.
    const juce::Rectangle<int> placeholderTail { 60, 6, 40, 16 }, icon { 2, 2, 24, 24 };

    auto image = Tonvia::Test::renderComponent (panel, "search_text_editor");
    EXPECT_TRUE (panel.inked (image, placeholderTail));
    EXPECT_TRUE (panel.inked (image, icon));
    // A point in the middle of the top edge, kept to prove that typing leaves the outline's colour
    // unchanged.
    const auto outline = image.getPixelAt (120, 0);
    EXPECT_NE (outline, Colours::PopUpContentFill);

    panel.field.setText ("m");
    image = Tonvia::Test::renderComponent (panel, "search_text_editor_typed");
    EXPECT_FALSE (panel.inked (image, placeholderTail));
    // The text begins at the left indent of 28, just past the icon's area, which ends at 26.
    EXPECT_TRUE (panel.inked (image, { 28, 6, 12, 16 })) << "the typed text";
    EXPECT_EQ (image.getPixelAt (120, 0), outline);
    EXPECT_EQ (panel.field.getLeftIndent(), 28);
}
} // namespace
} // namespace Tonvia::UI::Components
