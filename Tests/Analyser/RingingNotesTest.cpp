#include "Analyser/RingingNotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <vector>

using Tonvia::ChromaPeaks;
using Tonvia::RingingNotes;

namespace
{
// Profile bins (0 = A): E, A, D, F#; and E's pitch class.
constexpr size_t e = 7, a = 0, d = 5, fSharp = 9, pitchClassE = 4;

/** One frame: the absolute level of each sounding bin. */
using Levels = std::vector<std::pair<size_t, float>>;

// Runs the frames through and returns the pitch classes ringing in the last one.
std::bitset<12> lastRinging (const std::vector<Levels>& frames)
{
    RingingNotes ringing;
    std::bitset<12> pitchClasses;

    for (const auto& frame : frames)
    {
        ChromaPeaks::Profile profile {};
        auto loudest = 0.0f;

        for (const auto& [bin, level] : frame)
        {
            profile[bin] = level;
            loudest = std::max (loudest, level);
        }

        for (auto& value : profile)
            value /= loudest;

        pitchClasses = ringing.follow (profile, loudest);
    }

    return pitchClasses;
}

// Frames of E alone at `level`, changing by `ratio` each frame.
std::vector<Levels> eAlone (float level, float ratio, int count)
{
    std::vector<Levels> frames;

    for (int i = 0; i < count; ++i, level *= ratio)
        frames.push_back ({ { e, level } });

    return frames;
}
} // namespace

// E rings from the chord before into A D F#: decaying, it has no attack where the others do.
TEST (RingingNotesTest, ANoteDecayingIntoTheNextChordsAttackRings)
{
    struct Case
    {
        const char* name;
        float ratioBefore; // E's change per frame before the onset
        float eAtTheOnset; // E's level over its last one before the onset
        bool rings;
    };

    const std::vector<Case> cases {
        { "a guitar string ringing on", 0.95f, 1.1f, true },
        // An organ's or pad's note holds its level: it belongs to what is still played.
        { "a steady note", 1.0f, 1.0f, false },
        // Struck again with the new chord, it rises with it.
        { "a note played again", 0.95f, 4.0f, false },
        // Gone in the onset's frames, it was the last chord's partial: a played note comes after.
        { "a partial that drops away", 0.95f, 0.0f, false },
    };

    for (const auto& [name, ratioBefore, eAtTheOnset, rings] : cases)
    {
        SCOPED_TRACE (name);
        auto frames = eAlone (3.0f, ratioBefore, 8);
        const auto eBefore = frames.back().front().second;

        if (eAtTheOnset == 0.0f)
            frames.back() = { { e, 0.0f }, { a, 0.5f } };

        for (int i = 0; i < 6; ++i)
        {
            const auto chord = 19.0f * std::pow (0.9f, static_cast<float> (i));
            frames.push_back ({ { e, eBefore * eAtTheOnset * std::pow (0.98f, static_cast<float> (i)) }, { a, chord }, { d, 0.7f * chord }, { fSharp, 0.6f * chord } });
            const auto ringing = lastRinging (frames);

            EXPECT_EQ (ringing[pitchClassE], rings) << "frame " << i;
            EXPECT_EQ (ringing.count(), rings ? 1u : 0u) << "frame " << i;
        }
    }
}

// Without an onset nothing rings: a held chord's notes never ring however it decays, and a faded
// ringing note that comes back loud is a note again.
TEST (RingingNotesTest, AHeldChordNeverRingsAndANoteStruckAgainStops)
{
    std::vector<Levels> held;

    for (float level = 10.0f; level > 1.0f; level *= 0.9f)
        held.push_back ({ { a, level }, { d, 0.8f * level }, { e, 0.3f * level * (1.0f + 0.01f * level) } });

    EXPECT_TRUE (lastRinging (held).none());

    auto frames = eAlone (3.0f, 0.95f, 8);
    frames.push_back ({ { e, 2.1f }, { a, 19.0f } });
    frames.push_back ({ { e, 2.0f }, { a, 17.0f } });
    ASSERT_TRUE (lastRinging (frames)[pitchClassE]);
    frames.push_back ({ { e, 9.0f }, { a, 15.0f } });
    EXPECT_FALSE (lastRinging (frames)[pitchClassE]);
}

// A ringing note may dip in the onset's frames, where the new chord's partials are taken off it,
// and come back: back to about its level before, it is not played again.
TEST (RingingNotesTest, ARingingNoteThatDipsAtTheOnsetStillRings)
{
    auto frames = eAlone (3.0f, 0.95f, 8);
    const auto eBefore = frames.back().front().second;
    frames.push_back ({ { e, 0.65f * eBefore }, { a, 19.0f } });
    frames.push_back ({ { e, 0.6f * eBefore }, { a, 17.0f } });
    frames.push_back ({ { e, 1.17f * eBefore }, { a, 15.0f } });
    EXPECT_TRUE (lastRinging (frames)[pitchClassE]);
}
