#include "MusicTheory/NotesData.h"
#include "Sequencer/Transforms/Passages.h"
#include "Support/AllocationCounter.h"
#include "Support/ChordSlices.h"
#include "Support/ExpressionFixtures.h"
#include "Support/MotionSnapshots.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Passages
{
namespace
{
using Tonvia::Test::EventFixture;
using Tonvia::Test::PhraseFixture;

// What a listener hears of a note.
using Tonvia::Test::playedOf;
using Played = Tonvia::Test::PlayedNote;

PhraseFixture passage (const juce::String& name, std::vector<int> notes, std::vector<EventFixture> events = {})
{
    PhraseFixture phrase;
    phrase.name = name;
    phrase.folder = "Passages";
    phrase.notes = std::move (notes);
    phrase.events = std::move (events);
    return phrase;
}

class PassagesTest : public testing::Test, protected Tonvia::Test::ProjectFixture
{
protected:
    std::shared_ptr<Transform> make (const juce::Uuid& pattern, int resolution = Normal)
    {
        auto transform = Transform::make_shared<Transform> (1, project, undoManager, true, pattern);
        transform->properties.set ("resolution", resolution, InvisibleAction);
        return transform;
    }

    // The chord's notes with velocities 90, 91, 92 ... so that each can be told apart.
    std::vector<TransformedNote> chord (const std::vector<unsigned char>& keys)
    {
        chords.push_back (std::make_shared<Chord> (keys));
        auto notes = Tonvia::Test::inChord (Tonvia::Test::notesWithKeys (keys), chords.back());

        for (size_t i = 0; i < notes.size(); ++i)
            notes[i].noteVelocity = static_cast<unsigned char> (90 + i);

        return notes;
    }

    bool play (std::vector<TransformedNote>& notes, const PhraseFixture& phrase, int resolution = Normal)
    {
        const auto set = Tonvia::Test::makeExpressionSet (phrase);
        const auto root = notes.front().chord.lock()->getRoot();
        return make ({})->applyPassagesTransform (notes, root, set, getPassageBeats (resolution));
    }

    std::vector<std::shared_ptr<Chord>> chords;
    Tonvia::Test::ChordSlices slices;
};

// A beat of 480 ticks lasts 960 at x1 when the phrase is four beats long.
constexpr int beat = 480;

TEST_F (PassagesTest, StretchesThePhraseOverTheBeatsOfItsResolution)
{
    // Three single tones a beat apart: a three-beat phrase.
    const auto arpeggio = passage ("Broken", { 60, 64, 67 });

    for (const auto& [resolution, end] : { std::pair<int, double> { Double, 1920.0 }, { Normal, 3840.0 }, { Half, 7680.0 }, { 7, 3840.0 } })
    {
        auto notes = chord ({ 60, 64, 67 });
        ASSERT_TRUE (play (notes, arpeggio, resolution));
        ASSERT_EQ (notes.size(), 3u);
        EXPECT_DOUBLE_EQ (notes.back().timeStart + notes.back().timeLength, end) << resolution;
        EXPECT_DOUBLE_EQ (make ({}, resolution)->getQuantization(), end / 4.0);
    }
}

TEST_F (PassagesTest, TemplateBlocksAndTonesBecomeTheChordsNotes)
{
    // The template chord is C E G; the block at 0 plays the whole D minor seventh, the fourth
    // note as long as the block's longest event; the later E is the chord's second note.
    const auto phrase = passage ("Block", { 48, 52, 55, 60 },
                                 { { 0, 0, 480 }, { 1, 0, 960 }, { 2, 0, 720 }, { 1, 2 * beat, 480 }, { 3, 3 * beat, beat } });
    auto notes = chord ({ 62, 65, 69, 72 });
    ASSERT_TRUE (play (notes, phrase));

    // 4 beats over 4 beats: a phrase tick is two ticks.
    ASSERT_GE (notes.size(), 5u);
    notes.resize (5);
    EXPECT_EQ (playedOf (notes), (std::vector<Played> { { 0, 62, 90, 960 }, { 0, 65, 91, 1920 }, { 0, 69, 92, 1440 }, { 0, 72, 93, 1920 }, { 1920, 65, 91, 960 } }));
}

TEST_F (PassagesTest, PassingTonesClimbFromTheTopOfTheChordThroughItsClasses)
{
    // Template C E G, then the passing tones C5 and D5 together; each finds its chord tone by its
    // place among the phrase's classes and climbs to it from the chord's top note: over A minor
    // (tones A C E from the root) from E4 to A4, then C5; over C major from G4 to C5, then E5.
    const auto phrase = passage ("Run", { 60, 64, 67, 72, 74 }, { { 4, 0, beat }, { 3, 0, beat }, { 0, 2 * beat, beat } });

    struct Case
    {
        std::vector<unsigned char> keys;
        std::vector<int> expected;
    };

    // The template tone C4 comes first: it is emitted before the passing tones.
    for (const auto& [keys, expected] : { Case { { 57, 60, 64 }, { 57, 69, 72 } }, Case { { 60, 64, 67 }, { 60, 72, 76 } },
                                          // The top note sits two octaves up: passing tones stay above it.
                                          Case { { 48, 52, 79 }, { 48, 84, 88 } } })
    {
        auto notes = chord (keys);
        ASSERT_TRUE (play (notes, phrase));
        std::vector<int> pitches;

        for (const auto& note : notes)
            pitches.push_back (note.noteKey);

        EXPECT_EQ (pitches, expected);
        EXPECT_EQ (notes[1].noteVelocity, 91) << "passing tones take the chord's average velocity";
    }
}

TEST_F (PassagesTest, ALaterNoteOfTheSamePitchCutsTheEarlierOne)
{
    const auto phrase = passage ("Repeat", { 60, 64, 67 }, { { 0, 0, 2 * beat }, { 0, beat, 2 * beat }, { 2, 2 * beat, 2 * beat } });
    auto notes = chord ({ 60, 64, 67 });
    ASSERT_TRUE (play (notes, phrase));

    // Four beats over four: a phrase tick is two ticks.
    EXPECT_EQ (playedOf (notes), (std::vector<Played> { { 0, 60, 90, 960 }, { 960, 60, 90, 1920 }, { 1920, 67, 92, 1920 } }));
}

TEST_F (PassagesTest, LeavesTheNotesAloneWhereItCannotPlay)
{
    const auto phrase = passage ("Broken", { 60, 64, 67 });
    const auto noNotes = [] { auto empty = passage ("Empty", {}); empty.events = { { 0, 0, beat } }; return empty; }();
    const auto rest = std::make_shared<Chord> (std::vector<unsigned char> {});
    const auto restNotes = Tonvia::Test::inChord (Tonvia::Test::notesWithKeys ({ 60, 64, 67 }), rest);

    struct Case
    {
        const char* what;
        std::vector<TransformedNote> notes;
        PhraseFixture phrase;
        std::shared_ptr<MusicTheory::Note> root;
    };

    const auto& catalogue = MusicTheory::NotesData::get();

    for (auto& [what, notes, set, root] : {
             Case { "two notes", chord ({ 60, 64 }), phrase, catalogue.getNoteFromPitch (0) },
             Case { "a root outside the chord", chord ({ 60, 64, 67 }), phrase, catalogue.getNoteFromPitch (2) },
             Case { "the rest chord", restNotes, phrase, rest->getRoot() },
             Case { "the rest note", chord ({ 60, 64, 67 }), phrase, catalogue.getRestNote() },
             Case { "no root", chord ({ 60, 64, 67 }), phrase, nullptr },
             Case { "a set without notes", chord ({ 60, 64, 67 }), noNotes, catalogue.getNoteFromPitch (0) },
             Case { "no ticks per beat", chord ({ 60, 64, 67 }), [&] { auto bad = phrase; bad.ticksPerBeat = 0; return bad; }(), catalogue.getNoteFromPitch (0) },
             Case { "no length", chord ({ 60, 64, 67 }), [&] { auto bad = phrase; bad.events = { { 0, 0, 0 } }; return bad; }(), catalogue.getNoteFromPitch (0) },
         })
    {
        auto edited = notes;
        EXPECT_FALSE (make ({})->applyPassagesTransform (edited, root, Tonvia::Test::makeExpressionSet (set), 4.0)) << what;
        EXPECT_EQ (playedOf (edited), playedOf (notes)) << what;
    }

    auto notes = chord ({ 60, 64, 67 });
    EXPECT_FALSE (make ({})->applyPassagesTransform (notes, catalogue.getNoteFromPitch (0), nullptr, 4.0));
    EXPECT_FALSE (make ({})->applyPassagesTransform (notes, catalogue.getNoteFromPitch (0), Tonvia::Test::makeExpressionSet (phrase), 0.0));
}

TEST_F (PassagesTest, OddPhrasesEndSanely)
{
    // A passing tone whose class lies above every class of the note list (B over C E G) finds
    // the lowest one, C, as C5 does; the second cuts the first.
    auto odd = *Tonvia::Test::makeExpressionSet (passage ("Odd", { 60, 64, 67, 72 }, { { 3, 0, beat }, { 3, beat, beat } }));
    odd.expressionsData.events[1].noteNumber = 71;
    auto notes = chord ({ 60, 64, 67 });
    ASSERT_TRUE (make ({})->applyPassagesTransform (notes, chords.back()->getRoot(), std::make_shared<const Data::ExpressionSet> (odd), 4.0));
    EXPECT_EQ (playedOf (notes), (std::vector<Played> { { 0, 72, 91, 1920 }, { 1920, 72, 91, 1920 } }));

    // One that lands above MIDI's top is left out instead of wrapping.

    const auto high = passage ("High", { 60, 64, 67, 72, 120 }, { { 4, 0, beat }, { 0, beat, beat } });
    notes = chord ({ 100, 104, 107 });
    ASSERT_TRUE (play (notes, high));
    ASSERT_EQ (notes.size(), 1u) << "the passing tone 112 + 4 octaves is past 127";
    EXPECT_EQ (notes[0].noteKey, 100);
}

TEST_F (PassagesTest, PlaysTheLibrarysPassageOverEveryChordOfAClip)
{
    Tonvia::Test::buildLibrary (expressionSets, { passage ("Broken 1", { 60, 64, 67 }), passage ("Broken 2", { 60, 67, 76 }) });
    ASSERT_EQ (expressionSets.getPassageSets().size(), 2u);
    const auto second = expressionSets.getPassageSets()[1];

    const auto transform = make (second->uuid, Double);
    EXPECT_EQ (transform->getTitle(), "Broken 2");
    EXPECT_EQ (transform->getMainTitle(), "Passages");
    EXPECT_EQ (make (juce::Uuid())->getTitle(), "Broken 1") << "an unknown (random) UUID plays the first set";

    auto notes = slices.add ({ 60, 64, 67 }, 0, 3840, false).add ({ 57, 60, 64 }, 3840, 3840, false).take();
    ASSERT_TRUE (transform->apply (notes, false));

    // Two beats of three notes, twice per bar; each template tone plays the chord note of its place.
    std::vector<int> keys;

    for (const auto& note : notes)
        keys.push_back (note.noteKey);

    EXPECT_EQ (keys, (std::vector<int> { 60, 64, 67, 60, 64, 67, 57, 60, 64, 57, 60, 64 }));
    EXPECT_DOUBLE_EQ (notes[3].timeStart, 1920.0);
}

TEST_F (PassagesTest, WithoutASetOrOnMixedChordsTheSlicesStayAsTheyAre)
{
    const auto lonely = make (juce::Uuid());
    EXPECT_EQ (lonely->getTitle(), "ERROR");

    const auto clip = slices.add ({ 60, 64, 67 }, 0, 3840).take();
    auto notes = clip;
    EXPECT_FALSE (lonely->applyMotionTransform (notes));
    lonely->apply (notes, false);
    EXPECT_EQ (playedOf (notes), playedOf (clip));

    Tonvia::Test::buildLibrary (expressionSets, { passage ("Broken 1", { 60, 64, 67 }) });
    auto mixed = clip;
    mixed[1].chord = slices.add ({ 62, 65, 69 }, 0, 3840).chords.back();
    EXPECT_FALSE (lonely->applyMotionTransform (mixed));
    mixed[1].chord.reset();
    EXPECT_FALSE (lonely->applyMotionTransform (mixed));
    EXPECT_EQ (playedOf (mixed), playedOf (clip));
}

TEST_F (PassagesTest, RegistersItsChoicesAndRestoresThemFromTheProject)
{
    Tonvia::Test::buildLibrary (expressionSets, { passage ("Broken 1", { 60, 64, 67 }), passage ("Broken 2", { 60, 67, 76 }) });
    const auto second = expressionSets.getPassageSets()[1]->uuid;
    const auto transform = make (second, OneAndHalf);
    juce::StringArray identifiers;

    for (const auto& attachment : transform->getAttachments())
        identifiers.add (attachment->getParamData().paramID);

    identifiers.removeRange (0, identifiers.size() - 2);
    EXPECT_EQ (identifiers, (juce::StringArray { "pattern", "resolution" }));

    const auto& pattern = std::prev (transform->getAttachments().end(), 2)->get()->getParamData();
    ASSERT_EQ (pattern.bigChoices.size(), 2u);
    EXPECT_EQ (pattern.bigChoices.begin()->second, "Broken 1");
    EXPECT_EQ (pattern.stringFromValueBig (pattern.defaultBigValue), "Broken 2");

    const auto bare = make (juce::Uuid::null())->getAttachments().size();
    EXPECT_EQ (transform->getAttachments().size(), bare + 2) << "a transform about to be read registers its own later";

    const auto restored = Project::createTransformUnmanaged (project, undoManager, "passageTransform", 2, juce::Uuid::null(), true);
    restored->deserialize (transform->serialize());
    const auto& passages = dynamic_cast<Transform&> (*restored);
    EXPECT_EQ (passages.getTitle(), "Broken 2");
    EXPECT_DOUBLE_EQ (passages.getQuantization(), 640.0);
    EXPECT_EQ (passages.getAttachments().size(), bare + 2);
}

TEST_F (PassagesTest, SortsNotesByTheirDistanceAboveTheRoot)
{
    const auto& catalogue = MusicTheory::NotesData::get();
    std::vector<std::shared_ptr<MusicTheory::Note>> notes;

    for (const auto pitch : { 0, 4, 9, 7, 9 })
        notes.push_back (catalogue.getNoteFromPitch (pitch));

    Transform::sortNotesRelativeToRoot (notes, catalogue.getNoteFromPitch (9));
    std::vector<int> pitches;

    for (const auto& note : notes)
        pitches.push_back (note->getPitch());

    EXPECT_EQ (pitches, (std::vector<int> { 9, 9, 0, 4, 7 }));
}

TEST_F (PassagesTest, ASnapshotPlaysLikeItsTransformWithoutAllocating)
{
    Tonvia::Test::buildLibrary (expressionSets, { passage ("Run 1", { 60, 64, 67, 72, 74 }, { { 0, 0, 1440 }, { 1, 0, 1440 }, { 2, 0, 1440 }, { 4, 1440, 240 }, { 3, 1680, 240 } }) });
    const auto transform = make (expressionSets.getPassageSets().front()->uuid);
    transform->properties.set ("global", true, InvisibleAction);

    const auto clip = slices.add ({ 60, 64, 67, 71 }, 0, 3840).add ({ 57, 60, 64 }, 3840, 3840).take();

    const auto played = Tonvia::Test::compareSnapshotWithMotion (*transform, transform->getSnapshot(), clip);
    ASSERT_FALSE (played.byMotion.empty());
    EXPECT_EQ (played.bySnapshot, played.byMotion);
    EXPECT_EQ (played.byRepeatedSnapshot, played.byMotion);
    EXPECT_EQ (played.repeatAllocations, 0u);
}
} // namespace
} // namespace Tonvia::Sequencer::Passages
