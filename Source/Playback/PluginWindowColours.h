#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of a hosted plug-in's editor window. */
namespace Tonvia::Playback::Stylesheet
{
/** Background of the window. */
inline const juce::Colour PLUGIN_TITLEBAR_COLOR { 0xff1e2127 };

/** Title text of the window. */
inline const juce::Colour CHAIN_HEADER_COLOR { 0xffd7dae0 };
} // namespace Tonvia::Playback::Stylesheet
