/*
 * Checks how a ChordSet turns its voicings into chords at an octave, and how a transposed copy is
 * made. Both tests build their sets in memory from lists of intervals.
 */
#include "Data/ChordSet.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

namespace Tonvia::Data
{
namespace
{
// Takes the lists by value so that each can be moved into its voicing. The descriptive fields are
// fixed and differ from JUCE's defaults where the copy test compares them.
std::shared_ptr<const ChordSet> makeSet (std::vector<std::vector<int>> chords)
{
    ChordSet::Voicings voicings;

    for (auto& intervals : chords)
        voicings.push_back (std::make_shared<MusicTheory::Voicing> (std::move (intervals), "song", 0, 0));

    return std::make_shared<const ChordSet> ("Night Drive", std::move (voicings), "Song Sets", "Synthwave", juce::Uuid(), 7, "song",
                                             "Synthwave", "Tonvia Music", juce::String());
}

TEST (ChordSet, ChordsFollowTheVoicingsAtTheOctave)
{
    const auto set = makeSet ({ { 0, 4, 7 }, { -3, 0, 4 }, { 5, 9, 12 } });
    const auto chords = set->getChords (3);

    ASSERT_EQ (chords.size(), 3u);
    // Interval 0 at octave 3 is MIDI note 60 and each octave adds 12. So -3 gives 57, and 5 at
    // octave 4 gives 72 + 5 = 77.
    EXPECT_EQ (chords[0]->getMidiNotes(), std::vector<int> ({ 60, 64, 67 }));
    EXPECT_EQ (chords[1]->getMidiNotes(), std::vector<int> ({ 57, 60, 64 }));
    EXPECT_EQ (set->getChords (4)[2]->getMidiNotes(), std::vector<int> ({ 77, 81, 84 }));

    // The inner brackets keep the commas within the braces from splitting the macro's arguments.
    for (const auto& chord : chords)
        EXPECT_EQ ((std::pair { chord->getOctave(), chord->getInversionIdx() }), (std::pair { 3, 0 }));

    EXPECT_TRUE (makeSet ({})->getChords (3).empty());
}

TEST (ChordSet, TransposedSetIsASeparateCopy)
{
    EXPECT_EQ (ChordSet::getTransposedSet (nullptr, 2), nullptr);

    const auto set = makeSet ({ { 0, 4, 7 }, { 2, 5, 9 } });

    for (const auto semitones : { 0, 5, -3 })
    {
        // A shift of 0 must also give a new instance. The intervals stay as they are and the shift
        // is only recorded, in the copy and in its own voicings; sharing voicings would transpose
        // the original too.
        const auto copy = ChordSet::getTransposedSet (set, semitones);
        ASSERT_NE (copy, nullptr);
        EXPECT_NE (copy, set);
        EXPECT_EQ (copy->transposition, semitones);
        EXPECT_EQ ((std::tuple { copy->name, copy->category, copy->subfolder, copy->uuid, copy->id, copy->type, copy->source }),
                   (std::tuple { set->name, set->category, set->subfolder, set->uuid, set->id, set->type, set->source }));
        ASSERT_EQ (copy->voicings.size(), 2u);

        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_NE (copy->voicings[i], set->voicings[i]);
            EXPECT_EQ (copy->voicings[i]->intervals, set->voicings[i]->intervals);
            EXPECT_EQ (copy->voicings[i]->transposition, semitones);
            EXPECT_EQ (set->voicings[i]->transposition, 0);
        }
    }
}
} // namespace
} // namespace Tonvia::Data
