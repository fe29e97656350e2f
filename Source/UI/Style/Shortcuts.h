#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Shortcuts
{
/** The standalone application's transport keys: space starts or stops, return rewinds. */
inline const int PlaybackStartStop = juce::KeyPress::spaceKey;
inline const int PlaybackRewind = juce::KeyPress::returnKey;
} // namespace Tonvia::UI::Shortcuts
