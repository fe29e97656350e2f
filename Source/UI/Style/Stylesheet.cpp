#include "UI/Style/Stylesheet.h"

#include <FontsData.h>

namespace Tonvia::UI
{
juce::Font Stylesheet::getInterMedium()
{
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        Tonvia::Assets::Fonts::InterMedium_ttf, static_cast<size_t> (Tonvia::Assets::Fonts::InterMedium_ttfSize));
    return juce::Font (typeface);
}
} // namespace Tonvia::UI
