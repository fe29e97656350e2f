#include "UI/Style/Stylesheet.h"

#include <gtest/gtest.h>

namespace Tonvia::UI
{
namespace
{
TEST (Stylesheet, InterMediumIsTheEmbeddedFaceMadeOnce)
{
    const auto font = Stylesheet::getInterMedium();

    EXPECT_EQ (font.getTypefaceName(), "Inter");
    EXPECT_EQ (font.getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ (font.getHeight(), juce::Font().getHeight());
    EXPECT_EQ (font.getTypefacePtr().get(), Stylesheet::getInterMedium().getTypefacePtr().get());
    EXPECT_FLOAT_EQ (font.withHeight (7.0f).getHeight(), 7.0f);
}
} // namespace
} // namespace Tonvia::UI
