/*
 * Runs the voicing transform on small chords and checks the keys, velocities, times and chord
 * links it leaves behind, along with what apply returns. The fixture gives the project C major,
 * since Dynamic voices nothing without a scale, and it owns the Chord objects that the notes refer
 * to. A typical case builds notes with chord(), picks a mode through voicing(), applies the
 * transform in place and reads the keys back in list order, which need not be ascending.
 */
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Transforms/Voicing/VoicingTransform.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Voicing
{
namespace
{
using Keys = std::vector<unsigned char>;
using Test::inChord;
using Test::notesWithKeys;

class VoicingTransformTest : public testing::Test, protected Test::ProjectFixture
{
protected:
    VoicingTransformTest()
    {
        project.setScaleId (MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getScaleId());
    }

    // The mode is written as a property with InvisibleAction, so preparing a transform leaves no
    // undo step behind.
    std::shared_ptr<Transform> voicing (Mode mode)
    {
        auto transform = Sequencer::Transform::make_shared<Transform> (1, project, undoManager, true);
        transform->properties.set ("mode", static_cast<int> (mode), InvisibleAction);
        return transform;
    }

    // Notes of a chord recognised from the keys, kept alive by the fixture.
    std::vector<TransformedNote> chord (const Keys& keys, const std::vector<unsigned char>& velocities = {})
    {
        chords.push_back (std::make_shared<Chord> (keys));
        auto notes = inChord (notesWithKeys (keys), chords.back());

        // The list may be shorter than the keys but not longer, because it indexes into the notes.
        // An empty list keeps the velocities that notesWithKeys gave.
        for (size_t i = 0; i < velocities.size(); ++i)
            notes[i].noteVelocity = velocities[i];

        for (auto& note : notes)
        {
            // The count already includes the chord just pushed, so the first chord starts at 960
            // and the second at 1920.
            note.timeStart = 960.0 * static_cast<double> (chords.size());
            note.timeLength = 480.0;
        }

        return notes;
    }

    static std::vector<TransformedNote> joined (std::vector<TransformedNote> first, const std::vector<TransformedNote>& second)
    {
        first.insert (first.end(), second.begin(), second.end());
        return first;
    }

    // Notes reach their chord through a weak reference, so removing an entry here expires the
    // chord for notes already made from it.
    std::vector<std::shared_ptr<Chord>> chords;
};

TEST_F (VoicingTransformTest, NoneLeavesEverythingAlone)
{
    auto notes = chord ({ 60, 64, 67 }, { 100, 90, 80 });
    const auto transform = voicing (Mode::None);

    EXPECT_FALSE (transform->isAppliedImpl());
    EXPECT_TRUE (transform->apply (notes, true));
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 60, 64, 67 }));
    EXPECT_EQ (notes[2].noteVelocity, 80);
}

TEST_F (VoicingTransformTest, EachChordTakesItsVoicingAtItsAverageVelocity)
{
    struct Case
    {
        const char* what;
        Mode mode;
        Keys keys;
        std::vector<unsigned char> velocities;
        Keys expected;
        unsigned char velocity;
    };

    // The velocity is the mean over the input notes: (100 + 90 + 80) / 3 = 90, and (5 * 60 + 90) /
    // 6 = 65 for the six-note chord. In the Drop2 case the second highest key, 70, moves down an
    // octave to 58 and the other four stay.
    const std::vector<Case> cases {
        { "a note added", Mode::Dynamic, { 60, 64, 67 }, { 100, 90, 80 }, { 36, 55, 60, 64 }, 90 },
        { "the full sum of five", Mode::Drop2, { 60, 64, 67, 70, 74 }, { 100, 100, 100, 100, 100 }, { 58, 60, 64, 67, 74 }, 100 },
        { "the surplus removed", Mode::OpenVoicingPlusOneOctave, { 48, 52, 55, 60, 64, 67 }, { 60, 60, 60, 60, 60, 90 }, { 60, 67, 72, 76 }, 65 },
    };

    for (const auto& [what, mode, keys, velocities, expected, velocity] : cases)
    {
        auto notes = chord (keys, velocities);
        // Copied before apply, which rewrites the vector and can change its size, so a reference
        // could dangle.
        const auto first = notes.front();

        EXPECT_TRUE (voicing (mode)->apply (notes, false)) << what;
        EXPECT_EQ (Chord::getMidiNotes (notes), expected) << what;

        for (const auto& note : notes)
        {
            EXPECT_EQ (note.noteVelocity, velocity) << what;
            EXPECT_EQ (note.timeStart, first.timeStart) << what;
            EXPECT_EQ (note.timeLength, first.timeLength) << what;
            EXPECT_EQ (note.chord.lock(), first.chord.lock()) << what;
        }
    }
}

TEST_F (VoicingTransformTest, ChordsItCannotVoiceStayAsTheyAre)
{
    auto cluster = chord ({ 60, 61, 62 });
    auto triad = chord ({ 60, 64, 67 });
    auto notes = joined (cluster, triad);

    // The result is false as soon as one chord fails, yet the call still changes the others. A
    // caller can't take false to mean that the notes are untouched.
    EXPECT_FALSE (voicing (Mode::Dynamic)->apply (notes, false)) << "a chord the catalogue cannot name";
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 60, 61, 62, 36, 55, 60, 64 })) << "the other chord is still voiced";

    auto gone = chord ({ 62, 65, 69 });
    // Drops the only lasting owner, so the three notes in gone now hold an expired chord. The
    // valid triad joined with them below stays unvoiced too, unlike the triad beside the cluster.
    chords.pop_back();
    auto withGone = joined (chord ({ 60, 64, 67 }), gone);
    EXPECT_FALSE (voicing (Mode::Drop2)->apply (withGone, false)) << "a note whose chord is gone: no groups";
    EXPECT_EQ (Chord::getMidiNotes (withGone), (Keys { 60, 64, 67, 62, 65, 69 }));

    auto plain = notesWithKeys ({ 60, 64, 67 });
    EXPECT_FALSE (voicing (Mode::Drop2)->apply (plain, false)) << "notes of no chord";
    EXPECT_EQ (Chord::getMidiNotes (plain), (Keys { 60, 64, 67 }));
}

TEST_F (VoicingTransformTest, WithoutAScaleNothingIsVoiced)
{
    // Clears the scale set by the fixture's constructor; the same triad and mode give four notes
    // when C major is set.
    project.setScaleId ({});
    auto notes = chord ({ 60, 64, 67 });

    EXPECT_FALSE (voicing (Mode::Dynamic)->apply (notes, false));
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 60, 64, 67 }));
}

TEST_F (VoicingTransformTest, ExtractedLaysTheProjectsVoicingOntoTheChord)
{
    // The source is a C major triad with E at the bottom, so its root lies above the other two
    // notes. Laid onto D minor, the root 62 rises an octave to 74 while 65 and 69 stay, and the
    // root keeps its first place in the list.
    project.setExtractedVoicing (extractVoicing (MusicTheory::ChordsData::get().getActiveChordFromMidiNotes ({ 64, 67, 72 })));
    auto notes = chord ({ 62, 65, 69 });

    EXPECT_TRUE (voicing (Mode::Extracted)->apply (notes, false));
    EXPECT_EQ (Chord::getMidiNotes (notes), (Keys { 74, 65, 69 }));
}

TEST_F (VoicingTransformTest, ItIsCreatedByNameAndSavedWithItsMode)
{
    const auto created = Project::createTransformUnmanaged (project, undoManager, "voiceGroupingTransform", 7, {}, true);
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->getType(), std::type_index (typeid (Transform)));
    EXPECT_TRUE (created->modifiesChord());

    created->properties.set ("mode", static_cast<int> (Mode::GuitarVoicing), InvisibleAction);
    // Built with uid 0 so that the 7 read back at the end can only have come from the serialized
    // data.
    const auto restored = Project::createTransformUnmanaged (project, undoManager, "voiceGroupingTransform", 0, {}, true);
    restored->deserialize (created->serialize());
    EXPECT_EQ (restored->properties.getOrDefault ("mode", 0), static_cast<int> (Mode::GuitarVoicing));
    EXPECT_EQ (restored->getUid(), 7u);
}
} // namespace
} // namespace Tonvia::Sequencer::Voicing
