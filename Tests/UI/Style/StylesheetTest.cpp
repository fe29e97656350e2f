/*
 * Checks that the stylesheet hands out its embedded fonts and its tool cursors from objects made
 * once, by comparing the results of repeated calls.
 */
#include "UI/Style/Stylesheet.h"

#include <gtest/gtest.h>

namespace Tonvia::UI
{
namespace
{
struct FontCase
{
    // A plain function pointer, so one loop can call each getter twice and compare what comes
    // back.
    juce::Font (*get)();
    const char* name;
    const char* style;
};

TEST (Stylesheet, FontsAreTheEmbeddedFacesMadeOnce)
{
    for (const auto& [get, name, style] : { FontCase { Stylesheet::getInterRegular, "Inter", "Regular" },
                                            FontCase { Stylesheet::getInterMedium, "Inter", "Medium" },
                                            FontCase { Stylesheet::getInterSemiBold, "Inter", "Semi Bold" },
                                            FontCase { Stylesheet::getNotoMusicRegular, "Noto Music", "Regular" } })
    {
        const auto font = get();

        EXPECT_EQ (font.getTypefaceName(), name);
        EXPECT_EQ (font.getTypefaceStyle(), style);
        // The getters leave the height at the framework's default, and callers choose their own
        // with withHeight().
        EXPECT_FLOAT_EQ (font.getHeight(), juce::Font().getHeight());
        // Two separate calls must lead to the same typeface object. Equal names alone would not
        // show that the face was loaded just once.
        EXPECT_EQ (font.getTypefacePtr().get(), get().getTypefacePtr().get());
        EXPECT_FLOAT_EQ (font.withHeight (7.0f).getHeight(), 7.0f);
    }
}

TEST (Stylesheet, EachCursorIsMadeOnceUntilShutdown)
{
    for (auto* get : { Stylesheet::getCutCursor, Stylesheet::getGlueCursor, Stylesheet::getPencilCursor,
                       Stylesheet::getEraseCursor })
    {
        // The getters return references, so equal addresses mean that the second call made no new
        // cursor.
        EXPECT_EQ (&get(), &get());
        EXPECT_NE (get(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }
    EXPECT_NE (Stylesheet::getCutCursor(), Stylesheet::getGlueCursor());
}
} // namespace
} // namespace Tonvia::UI
