/*
 * Checks how typed search text is matched against scales, and the root spellings a note offers.
 * The text may name a root, a scale type or both, and enharmonic roots must count as equal. The
 * match table runs through scaleMatchesSearch, while the second test asks the notes directly for
 * their spellings.
 */
#include "MusicTheory/ScaleSearch.h"

#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "ScaleTestSupport.h"

#include <gtest/gtest.h>

namespace Tonvia::MusicTheory
{
namespace
{
using Testing::scale;

TEST (ScaleSearch, FindsAScaleUnderEverySpellingOfItsRoot)
{
    // Roots compare by sound: "Cb major" finds B Major, but "Fb major" is E and must not find F
    // Major. "dor" has no root and matches by type alone. Letter case separates "AM", which is
    // major, from "Am", which does not match A Major.
    const struct
    {
        const char* text;
        const char* scaleName;
        bool found;
    } cases[] = {
        { "F# minor", "F#/Gb Minor scale", true },
        { "gb minor", "F#/Gb Minor scale", true },
        { "F#/Gb min", "F#/Gb Minor scale", true },
        { "F# Minor scale", "F#/Gb Minor scale", true },
        { "D# dorian", "D#/Eb Dorian mode", true },
        { "Cb major", "B Major scale", true },
        { "E# lydian", "F Lydian mode", true },
        { "dor", "C Dorian mode", true },
        { "F# minor", "F#/Gb Major scale", false },
        { "F# minor", "G Minor scale", false },
        { "Fb major", "F Major scale", false },
        // The short names a chord takes.
        { "F#m", "F#/Gb Minor scale", true },
        { "Gbm", "F#/Gb Minor scale", true },
        { "ebmin", "D#/Eb Minor scale", true },
        { "Bbm", "A#/Bb Minor scale", true },
        { "bm", "B Minor scale", true },
        { "Cmaj", "C Major scale", true },
        { "AM", "A Major scale", true },
        { "F#m", "F#/Gb Major scale", false },
        { "F#m", "F#/Gb Dorian mode", false },
        { "Bbm", "B Minor scale", false },
        { "Am", "A Major scale", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (scaleMatchesSearch (*scale (c.scaleName), c.text), c.found) << c.text << " / " << c.scaleName;
}

TEST (ScaleSearch, ANoteIsSpelledOnEveryLetterWithOneAccidentalAtMost)
{
    // B# needs one accidental to reach C, whereas Dbb would need two and is left out.
    EXPECT_EQ (Testing::note ("C")->getSpellings(), juce::StringArray ({ "C", "B#" }));
    EXPECT_EQ (Testing::note ("F#/Gb")->getSpellings(), juce::StringArray ({ "F#", "Gb" }));
    EXPECT_EQ (Testing::note ("E")->getSpellings(), juce::StringArray ({ "E", "Fb" }));
    // D has only its own letter, since C## and Ebb both take two accidentals.
    EXPECT_EQ (Testing::note ("D")->getSpellings(), juce::StringArray ({ "D" }));
}
} // namespace
} // namespace Tonvia::MusicTheory
