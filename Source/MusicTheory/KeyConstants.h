#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Tables shared by the music-theory code and the views.
namespace Tonvia::Plugin::Constants
{
// The separator in sub-menu paths.
inline const juce::String subMenuSeparator { "/" };

// Pitch classes of the keyboard's white keys, black keys and all keys.
inline const std::vector<int> WHITE_KEYS { 0, 2, 4, 5, 7, 9, 11 };
inline const std::vector<int> BLACK_KEYS { 1, 3, 6, 8, 10 };
inline const std::vector<int> ALL_KEYS { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
} // namespace Tonvia::Plugin::Constants
