/*
 * Checks the transform that replaces a slice of chord notes with a phrase, fitted to the scale and
 * root of that chord. Most tests build a phrase, wrap it in an expression set and hand it with a
 * slice and a chord straight to applyMelodicTransform, comparing the resulting keys. The last two
 * go through the library instead: a transform finds its set by uuid, is stored and restored, and
 * plays a clip of two chords. A motion that cannot be played must return false and leave the slice
 * as it was.
 */
#include "Sequencer/Transforms/Melodic.h"
#include "MusicTheory/ScalesData.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"
#include "Utilities/Constants.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tonvia::Sequencer::Expression
{
namespace
{
using Keys = std::vector<int>;
using Tonvia::Test::PhraseFixture;

// Widens the keys to int, so that failed comparisons print numbers instead of characters.
Keys keysOf (const std::vector<TransformedNote>& notes)
{
    Keys keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    return keys;
}

// Keeps the order of registration, which the registry test relies on when it looks at the last
// names.
std::vector<juce::String> parameterNamesOf (const Transform& transform)
{
    std::vector<juce::String> names;

    for (const auto& attachment : transform.getAttachments())
        names.push_back (attachment->getParamData().name);

    return names;
}

// A phrase in C major, one event per note a beat apart.
PhraseFixture phrase (const juce::String& folder, std::vector<int> notes, const juce::String& baseScale = "C Major scale")
{
    // The folder is more than a label: it decides the octave, whether notes ring and which
    // parameters exist.
    return { .name = folder + " line", .folder = folder, .subfolder = "Test", .notes = std::move (notes), .baseScale = baseScale };
}

class MelodicTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    // The phrase played over a slice of the keys whose chord is recognised from chordKeys and
    // judged in chordScale (none for an empty name); empty when the motion declines.
    std::optional<Keys> play (const std::shared_ptr<const Data::ExpressionSet>& set,
                              const std::vector<unsigned char>& sliceKeys,
                              const std::vector<unsigned char>& chordKeys,
                              const juce::String& chordScale,
                              PhrasePlayMode mode,
                              int melodyOctave = 0)
    {
        // Building the slice also replaces the chord member, so it must come before the call that
        // passes chord on.
        auto slice = sliceOver (sliceKeys, chordKeys, chordScale);
        const auto before = slice;

        if (! motion->applyMelodicTransform (slice, set, chord, mode, PhrasePlayStyle::Melody, melodyOctave, 1.0))
        {
            // A declined motion must not leave a half-written slice behind, so the keys are
            // checked on each refusal.
            EXPECT_EQ (keysOf (slice), keysOf (before));
            return std::nullopt;
        }

        return keysOf (slice);
    }

    // Slice keys and chord keys are separate because a slice may hold fewer notes than its chord,
    // or one note where the chord has none. Velocity is 90 throughout and uids count from 1, so a
    // test can tell which slice note a result came from.
    std::vector<TransformedNote> sliceOver (const std::vector<unsigned char>& sliceKeys, const std::vector<unsigned char>& chordKeys, const juce::String& chordScale)
    {
        // The notes refer to the chord weakly; holding it in the fixture keeps it alive after this
        // function returns.
        chord = std::make_shared<Chord> (chordKeys);

        if (chordScale.isNotEmpty())
            chord->setScale (MusicTheory::ScalesData::get().getScaleFromName (chordScale));

        auto slice = Tonvia::Test::inChord (Tonvia::Test::notesWithKeys (sliceKeys, 90), chord);

        for (size_t i = 0; i < slice.size(); ++i)
            slice[i].uid = static_cast<unsigned int> (i + 1);

        return slice;
    }

    std::shared_ptr<Chord> chord;
    // Made without a set of its own, since these tests pass one to each call.
    std::shared_ptr<MelodicTransform> motion = Transform::make_shared<MelodicTransform> (1, project, undoManager, true, State::Constants::INVALID_UUID);
};

TEST_F (MelodicTest, ThePhraseLandsInTheChordScaleAtItsRootAnOctaveByFolder)
{
    struct Case
    {
        const char* folder;
        std::vector<unsigned char> chordKeys;
        const char* chordScale;
        Keys expected;
    };

    // In the scale mode the lowest note goes to the octave at or below the scale root in
    // octave 2 (D: 50); melodies play an octave higher, bass lines an octave lower from F on.
    for (const auto& [folder, chordKeys, chordScale, expected] : {
             // The phrase is degrees 1, 3 and 5 of C major. In D major they become 50, 54, 57 and
             // in D Dorian, with its minor third, 50, 53, 57. Chord keys two octaves higher give
             // the same result, so only the scale root sets the register. In F the bass line drops
             // from 53 to 41, while in D it stays at 50.
             Case { "Phrases", { 62, 66, 69 }, "D Major scale", { 50, 54, 57 } },
             Case { "Phrases", { 86, 90, 93 }, "D Major scale", { 50, 54, 57 } },
             Case { "Melody", { 62, 66, 69 }, "D Major scale", { 62, 66, 69 } },
             Case { "Bass", { 62, 66, 69 }, "D Major scale", { 50, 54, 57 } },
             Case { "Phrases", { 65, 69, 72 }, "F Major scale", { 53, 57, 60 } },
             Case { "Bass", { 65, 69, 72 }, "F Major scale", { 41, 45, 48 } },
             Case { "Bass", { 67, 71, 74 }, "G Major scale", { 43, 47, 50 } },
             Case { "Phrases", { 62, 65, 69 }, "D Dorian mode", { 50, 53, 57 } },
         })
    {
        const auto set = Tonvia::Test::makeExpressionSet (phrase (folder, { 60, 64, 67 }));
        EXPECT_EQ (play (set, chordKeys, chordKeys, chordScale, PhrasePlayMode::Scale), expected) << folder << " in " << chordScale;
    }
}

TEST_F (MelodicTest, NotesTakeTheirTimingFromTheEventsAndTheirSourceFromTheSlice)
{
    auto fixture = phrase ("Phrases", { 60, 64, 67 });
    // Each event holds a note index, a start, a length and a velocity.
    fixture.events = { { 0, 0, 480, 100 }, { 1, 240, 240, 0 }, { 2, 960, 960, 127 }, { 2, 1440, 0, 100 } };
    const auto set = Tonvia::Test::makeExpressionSet (fixture);

    // The output has 960 ticks to a beat, so phrase ticks are doubled and then divided by the
    // speed. The second event starts at 240 * 2 = 480 at speed 1 and at 240 at speed 2.
    for (const auto speed : { 1.0, 2.0 })
    {
        auto slice = sliceOver ({ 60, 64, 67 }, { 60, 64, 67 }, "C Major scale");
        slice[2].noteVelocity = 127;
        ASSERT_TRUE (motion->applyMelodicTransform (slice, set, chord, PhrasePlayMode::Chord, PhrasePlayStyle::Melody, 0, speed));

        // 480 ticks a beat in the phrase; the event without length is left out.
        ASSERT_EQ (slice.size(), 3u);
        EXPECT_EQ (keysOf (slice), (Keys { 60, 64, 67 }));

        for (size_t i = 0; i < slice.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (slice[i].timeStart, (std::vector { 0.0, 480.0, 1920.0 })[i] / speed);
            EXPECT_DOUBLE_EQ (slice[i].timeLength, (std::vector { 960.0, 480.0, 1920.0 })[i] / speed);
            // The results keep the uids 1, 2 and 3, so each event took over the slice note that
            // matches its note index.
            EXPECT_EQ (slice[i].uid, i + 1);
            EXPECT_EQ (slice[i].chord.lock(), chord);
        }

        // The expression velocity of slice note and event: 90 with 100, 90 with 0, 127 with 127.
        EXPECT_EQ (slice[0].noteVelocity, 95);
        EXPECT_EQ (slice[1].noteVelocity, 45);
        EXPECT_EQ (slice[2].noteVelocity, 114);
    }
}

TEST_F (MelodicTest, ASingleNoteIsHeardWithItsFifth)
{
    // A C diminished chord judged in C Locrian, thinned to its root: with the fifth above it the
    // mode search needs a G and takes C Phrygian, so the phrase's G stays G (Locrian makes it Gb).
    const auto set = Tonvia::Test::makeExpressionSet (phrase ("Melody", { 67 }));
    EXPECT_EQ (play (set, { 60 }, { 60, 63, 66 }, "C Locrian mode", PhrasePlayMode::Chord), (Keys { 67 }));
    // A slice of two keys gets no added fifth, so the search stays with Locrian.
    EXPECT_EQ (play (set, { 60, 63 }, { 60, 63, 66 }, "C Locrian mode", PhrasePlayMode::Chord), (Keys { 66 }));
}

TEST_F (MelodicTest, APhraseOfTwoPitchClassesKeepsItsLowestClassWhenItsLowNotesAreAnOctaveApart)
{
    struct Case
    {
        const char* folder;
        std::vector<int> notes;
        Keys expected;
    };

    // The class is dropped only when the phrase has exactly two pitch classes and its two lowest
    // notes are an octave apart. 48, 60, 67 loses its G; 48, 55, 60 starts with a fifth, 48, 60,
    // 64, 67 has three classes and 48, 60, 72 has one, so these stay whole. The Sequences folder
    // is exempt.
    for (const auto& [folder, notes, expected] : {
             Case { "Phrases", { 48, 60, 67 }, { 48, 60 } },
             Case { "Bass", { 48, 60, 67 }, { 48, 60 } },
             Case { "Sequences", { 48, 60, 67 }, { 48, 60, 67 } },
             Case { "Phrases", { 48, 55, 60 }, { 48, 55, 60 } },
             Case { "Phrases", { 48, 60, 64, 67 }, { 48, 60, 64, 67 } },
             Case { "Phrases", { 48, 60, 72 }, { 48, 60, 72 } },
         })
    {
        const auto set = Tonvia::Test::makeExpressionSet (phrase (folder, notes));
        EXPECT_EQ (play (set, { 48, 52, 55 }, { 48, 52, 55 }, "C Major scale", PhrasePlayMode::Scale), expected)
            << folder << " " << testing::PrintToString (notes);
    }
}

TEST_F (MelodicTest, NotesATritoneAboveTheChordScaleMoveIntoItUnlessTheChordIsOnThatTritone)
{
    struct Case
    {
        const char* label;
        std::vector<int> notes;
        const char* baseScale;
        std::vector<unsigned char> chordKeys;
        const char* chordScale;
        Keys expected;
    };

    // In G the tritone is C#, so 73 moves up to D, 74. In C the tritone is F#, but there the chord
    // itself stands on F# and the phrase stays as written. In the rest chord the moved F# lands on
    // 59, above the G at 55, so the order of pitches can change.
    for (const auto& [label, notes, baseScale, chordKeys, chordScale, expected] : {
             // No root (the rest chord): the G major phrase's F# becomes C major's seventh.
             Case { "rest chord", { 62, 66, 67 }, "G Major scale", {}, "C Major scale", { 50, 59, 55 } },
             Case { "F# in C", { 66, 70, 73 }, "F#/Gb Major scale", { 66, 70, 73 }, "C Major scale", { 66, 70, 73 } },
             Case { "F# in G", { 66, 70, 73 }, "F#/Gb Major scale", { 66, 70, 73 }, "G Major scale", { 66, 70, 74 } },
         })
    {
        const auto set = Tonvia::Test::makeExpressionSet (phrase ("Phrases", notes, baseScale));
        // The rest chord has no keys, yet the slice needs a note to be replaced, so 60 stands in.
        const auto sliceKeys = chordKeys.empty() ? std::vector<unsigned char> { 60 } : chordKeys;
        EXPECT_EQ (play (set, sliceKeys, chordKeys, chordScale, PhrasePlayMode::Chord), expected) << label;
    }
}

TEST_F (MelodicTest, AMinorDestinationPlaysTheRelativeMinorTwin)
{
    const auto twin = Tonvia::Test::makeExpressionSet (phrase ("Phrases", { 57, 59, 60 }, "A Minor scale"));
    // The twin travels inside the main set, so the caller passes the same set for either
    // destination.
    const auto set = Tonvia::Test::makeExpressionSet (phrase ("Phrases", { 60, 64, 67 }), twin);

    // Both chords are judged in C major, so the choice of twin follows from the chord, A minor
    // here, and not from the scale name.
    EXPECT_EQ (play (set, { 57, 60, 64 }, { 57, 60, 64 }, "C Major scale", PhrasePlayMode::Chord), (Keys { 57, 59, 60 }));
    EXPECT_EQ (play (set, { 60, 64, 67 }, { 60, 64, 67 }, "C Major scale", PhrasePlayMode::Chord), (Keys { 60, 64, 67 }));
}

TEST_F (MelodicTest, PitchesBeyondTheMidiRangeAreLeftOutNotWrapped)
{
    struct Case
    {
        int melodyOctave;
        int octaveDiff;
        Keys expected;
    };

    // With no shift the phrase lands on 48, 52, 55, 60. The two octave values add up, so 6 + 0 and
    // 4 + 2 both raise it by 72: three notes fit and 132 is left out. Five octaves down only the
    // 60 survives, as 0. At 20 octaves the first note would be 288, which cut to eight bits would
    // sound as key 32.
    for (const auto& [melodyOctave, octaveDiff, expected] : {
             Case { 6, 0, { 120, 124, 127 } },
             Case { 4, 2, { 120, 124, 127 } },
             Case { -4, 0, { 0, 4, 7, 12 } },
             Case { -5, 0, { 0 } },
             Case { 0, -5, { 0 } },
             Case { 20, 0, {} },
         })
    {
        auto fixture = phrase ("Phrases", { 60, 64, 67, 72 });
        fixture.octaveDiff = octaveDiff;
        const auto set = Tonvia::Test::makeExpressionSet (fixture);
        EXPECT_EQ (play (set, { 48, 52, 55 }, { 48, 52, 55 }, "C Major scale", PhrasePlayMode::Scale, melodyOctave), expected)
            << melodyOctave << " " << octaveDiff;
    }
}

TEST_F (MelodicTest, DeclinesUnchangedWithoutAPhraseScaleOrATiming)
{
    const auto unknownScale = Tonvia::Test::makeExpressionSet (phrase ("Phrases", { 60, 64, 67 }, ""));
    EXPECT_EQ (play (unknownScale, { 60, 64, 67 }, { 60, 64, 67 }, "C Major scale", PhrasePlayMode::Chord), std::nullopt);

    auto fixture = phrase ("Phrases", { 60, 64, 67 });
    // A phrase with no ticks to a beat cannot be converted to output time, so it is declined even
    // though its notes and scale are valid.
    fixture.ticksPerBeat = 0;
    fixture.events = { { 0, 0, 480, 100 } };
    EXPECT_EQ (play (Tonvia::Test::makeExpressionSet (fixture), { 60, 64, 67 }, { 60, 64, 67 }, "C Major scale", PhrasePlayMode::Chord), std::nullopt);

    auto slice = sliceOver ({ 60, 64, 67 }, { 60, 64, 67 }, "C Major scale");
    // Called directly because play always passes a speed of 1. Event times are divided by the
    // speed, so zero has to be refused.
    EXPECT_FALSE (motion->applyMelodicTransform (slice, Tonvia::Test::makeExpressionSet (phrase ("Phrases", { 60 })), chord, PhrasePlayMode::Chord,
                                                 PhrasePlayStyle::Melody, 0, 0.0));
    EXPECT_EQ (keysOf (slice), (Keys { 60, 64, 67 }));
}

TEST_F (MelodicTest, TheRegistryBuildsItWithTheParametersOfItsSet)
{
    const std::vector<PhraseFixture> phrases { phrase ("Melody", { 60, 64, 67 }), phrase ("Bass", { 36, 43 }), phrase ("Phrases", { 60, 62 }) };
    // The library must be filled before a transform is created by uuid, since the set decides its
    // parameters.
    Tonvia::Test::buildLibrary (expressionSets, phrases);

    struct Case
    {
        PhraseFixture phrase;
        std::vector<juce::String> extraParameters;
        bool ringing;
    };

    for (const auto& [fixture, extraParameters, ringing] : {
             Case { phrases[0], { "Play Mode", "Play Style" }, true },
             Case { phrases[1], { "Play Mode" }, false },
             Case { phrases[2], { "Play Mode", "Play Style" }, false },
         })
    {
        const auto made = Project::createTransformUnmanaged (project, undoManager, "melodicTransform", 7, Tonvia::Test::fixtureUuid (fixture), true);
        const auto* melodic = dynamic_cast<MelodicTransform*> (made.get());
        ASSERT_NE (melodic, nullptr);
        EXPECT_EQ (melodic->getTypeString(), "melodicTransform");
        EXPECT_EQ (melodic->letNotesRing(), ringing) << fixture.folder;

        const auto names = parameterNamesOf (*melodic);
        // Stops here when names are too few, as the iterator arithmetic below would step before
        // the beginning.
        ASSERT_GE (names.size(), extraParameters.size());
        // Only the tail is compared, so parameters common to all folders may be added in front
        // without breaking this.
        EXPECT_EQ (std::vector (names.end() - static_cast<std::ptrdiff_t> (extraParameters.size()), names.end()), extraParameters) << fixture.folder;

        // A stored motion is made without a set and registers the same once it is read.
        made->properties.set ("phraseStyle", 1, InvisibleAction);
        const auto restored = Project::createTransformUnmanaged (project, undoManager, "melodicTransform", 7, State::Constants::INVALID_UUID, true);
        // The invalid uuid gives the new transform nothing to go on, so the set, and with it the
        // parameter list, has to come from the stored data.
        restored->deserialize (made->serialize());
        EXPECT_EQ (parameterNamesOf (*restored), names) << fixture.folder;
        // The style survives storing even for Bass, which registers no Play Style parameter. A
        // cast to a reference throws if the type is wrong, so no null check is needed.
        EXPECT_TRUE (dynamic_cast<MelodicTransform&> (*restored).shouldPlayChordBelowMotion()) << fixture.folder;
    }
}

TEST_F (MelodicTest, PlaysEachChordOfAClipInItsOwnScale)
{
    Tonvia::Test::buildLibrary (expressionSets, { phrase ("Phrases", { 60, 64, 67 }) });
    // The uuid is worked out from an equal phrase built a second time, so both calls must use the
    // same folder and notes.
    const auto melodic = Transform::make_shared<MelodicTransform> (1, project, undoManager, true, Tonvia::Test::fixtureUuid (phrase ("Phrases", { 60, 64, 67 })));
    melodic->properties.set ("phraseMode", static_cast<int> (PhrasePlayMode::Scale), InvisibleAction);

    Tonvia::Test::ChordSlices slices;
    slices.add ({ 60, 64, 67 }, 0, 3840).add ({ 65, 69, 72 }, 3840, 3840);
    slices.chords[0]->setScale (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"));
    slices.chords[1]->setScale (MusicTheory::ScalesData::get().getScaleFromName ("F Major scale"));
    // The chords stay in slices, which has to outlive apply because the notes refer to them
    // weakly.
    auto notes = slices.take();
    ASSERT_TRUE (melodic->apply (notes, true));

    std::map<bool, Keys> keysBySlice;

    // Grouping by uid, 1 to 3 for the first slice and above for the second, avoids relying on the
    // order in which apply returns the slices.
    for (const auto& note : notes)
        keysBySlice[note.uid > 3].push_back (note.noteKey);

    // One phrase gives two results: it starts on C, 48, under the first chord and on F, 53, under
    // the second.
    EXPECT_EQ (keysBySlice[false], (Keys { 48, 52, 55 }));
    EXPECT_EQ (keysBySlice[true], (Keys { 53, 57, 60 }));
}
} // namespace
} // namespace Tonvia::Sequencer::Expression
