#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Tonvia::UI
{
// Fonts made once from the embedded typefaces and shared by every view.
class Stylesheet
{
public:
    Stylesheet() = delete;

    // Inter Medium at the framework's default height; callers size it themselves.
    static juce::Font getInterMedium();
};
} // namespace Tonvia::UI
