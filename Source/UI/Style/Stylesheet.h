#pragma once

#include "UI/Style/Colours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's typefaces and tool cursors, each made once from the embedded resources. */
namespace Tonvia::UI::Stylesheet
{
/** Inter Regular at the framework's default height; callers size it themselves. */
juce::Font getInterRegular();

/** Inter Medium, the editor's default face, at the framework's default height. */
juce::Font getInterMedium();

/** Inter SemiBold at the framework's default height. */
juce::Font getInterSemiBold();

/** Noto Music: Inter has no sharp, flat or natural signs and the framework does no fallback. */
juce::Font getNotoMusicRegular();

/** The scissors cursor, hot spot at the image's centre. */
const juce::MouseCursor& getCutCursor();

/** The glue cursor. */
const juce::MouseCursor& getGlueCursor();

/** The pencil cursor. */
const juce::MouseCursor& getPencilCursor();

/** The eraser cursor. */
const juce::MouseCursor& getEraseCursor();

/** The images are drawn this many times the cursor's on-screen size. */
inline constexpr float cursorImageScale = 1.25f;
} // namespace Tonvia::UI::Stylesheet
