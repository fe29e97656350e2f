#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::MusicTheory
{
class Scale;

/** Whether a typed search finds the scale: its name, with the root under any of its spellings
    ("F#/Gb", "F#" or "Gb Minor scale"), contains the text ignoring case, or the text names the root
    as a chord names it, for a minor ("F#m", "Gbmin") or major ("Cmaj", "CM") scale.
*/
bool scaleMatchesSearch (const Scale& scale, const juce::String& text);
} // namespace Tonvia::MusicTheory
