#include "Analyser/NoteChanges.h"

#include <gtest/gtest.h>

#include <vector>

using Tonvia::ChromaPeaks;
using Tonvia::NoteChanges;

namespace
{
// Profile bins (0 = A) of A, C, E and G.
constexpr size_t a = 0, c = 3, e = 7, g = 10;

// The changes after a second of C E G at full level, then `count` frames in which `bin` is set
// to `start` and scaled by `ratio` each frame, the rest held.
NoteChanges changesAfter (size_t bin, float start, float ratio, int count)
{
    NoteChanges changes;
    ChromaPeaks::Profile profile {};
    profile[c] = profile[e] = profile[g] = 1.0f;

    for (int frame = 0; frame < 22; ++frame)
        changes.follow (profile, {});

    profile[bin] = start;

    for (int frame = 0; frame < count; ++frame, profile[bin] *= ratio)
        changes.follow (profile, {});

    return changes;
}
} // namespace

TEST (NoteChangesTest, NotesStartAndStopButDoNotFadeOrBeat)
{
    struct Case
    {
        const char* name;
        size_t bin;
        float start, ratio;
        int count;
        bool changes, startsOrIsCut; // within the `count` frames
    };

    const std::vector<Case> cases {
        { "held", c, 1.0f, 1.0f, 8, false, false },
        // A note decaying under the others, to a fifth of its level in 0.7 s.
        { "fading", c, 1.0f, 0.9f, 16, false, false },
        // A cello's Eb4 fading out under the others, to a tenth of its level in 0.5 s.
        { "fading out", c, 1.0f, 0.8f, 11, true, false },
        // Two partials beating in one pitch class: a frame's dip, then back.
        { "dipping for a frame", e, 0.02f, 50.0f, 2, false, false },
        { "stopping", g, 0.0f, 1.0f, 3, true, true },
        // A pad's attack, rising 1.5 times a frame from nothing much.
        { "starting slowly", a, 0.05f, 1.5f, 7, true, true },
    };

    NoteChanges fresh;
    fresh.follow ({}, {});
    EXPECT_EQ (fresh.framesSinceAChange(), 0) << "too few frames to tell";
    EXPECT_EQ (fresh.framesSinceAStartOrCut(), 0) << "too few frames to tell";

    for (const auto& [name, bin, start, ratio, count, changes, startsOrIsCut] : cases)
    {
        SCOPED_TRACE (name);
        const auto after = changesAfter (bin, start, ratio, count);
        EXPECT_EQ (after.framesSinceAChange() < count, changes);
        EXPECT_EQ (after.framesSinceAStartOrCut() < count, startsOrIsCut);
    }
}

// A2 under C4 E4 G4 held on: the treble band starts at A2, so only the bass band shows the note.
TEST (NoteChangesTest, ABassNoteComingInUnderHeldNotesIsAChange)
{
    NoteChanges changes;
    ChromaPeaks::Profile treble {}, bass {};
    treble[c] = treble[e] = treble[g] = 1.0f;

    for (int frame = 0; frame < 22; ++frame)
        changes.follow (treble, bass);

    ASSERT_GT (changes.framesSinceAChange(), 8);
    bass[a] = 1.0f;
    changes.follow (treble, bass);
    changes.follow (treble, bass);
    EXPECT_LE (changes.framesSinceAChange(), 1);
}
