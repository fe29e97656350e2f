/*
 * Checks how a voicing is taken from one chord and laid over another. Extraction stores, for each
 * interval from the root, the octaves in which it sounds, along with a note range; applying it
 * moves those intervals to the new root and shifts them to the nearest tones of the new chord. The
 * last two tests cover the saved form, including entries with wrong types and data that is absent.
 */
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "Sequencer/Transforms/Voicing/VoicingData.h"

#include <gtest/gtest.h>

namespace Tonvia::Sequencer::Voicing
{
namespace
{
using Keys = std::vector<uint8_t>;
using Octaves = std::map<uint8_t, std::vector<int32_t>>;

std::shared_ptr<const MusicTheory::Chord> chordOf (const std::vector<int>& midiNotes)
{
    return MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midiNotes);
}

// Gives the catalogue's root-position notes, while chordOf keeps the notes it was handed.
std::shared_ptr<const MusicTheory::Chord> chordNamed (const char* root, const char* type)
{
    return MusicTheory::ChordsData::get().getChordFromName (root, type);
}

TEST (VoicingDataTest, ExtractionKeepsIntervalsAndOctavesFromTheRoot)
{
    struct Case
    {
        std::vector<int> midiNotes;
        Octaves expected;
        int lowest, highest;
    };

    // Octaves are counted from the root, not from C. For the A chord, 61 gives (61 - 9) / 12 = 4,
    // less 2 is octave 2, the same as for 57. A span below 12 is widened: 64 to 72 becomes 64 to
    // 76, but 120 to 132 would pass the keyboard's end, so the range becomes 115 to 127.
    const std::vector<Case> cases {
        { { 64, 67, 72 }, { { 0, { 4 } }, { 4, { 3 } }, { 7, { 3 } } }, 64, 76 },         // C major, widened upwards
        { { 57, 61, 64 }, { { 0, { 2 } }, { 4, { 2 } }, { 7, { 2 } } }, 57, 69 },         // below A in its MIDI octave
        { { 48, 60, 64, 67 }, { { 0, { 2, 3 } }, { 4, { 3 } }, { 7, { 3 } } }, 48, 67 }, // an octave or more stays
        { { 120, 124, 127 }, { { 0, { 8 } }, { 4, { 8 } }, { 7, { 8 } } }, 115, 127 },   // widened downwards near the top
    };

    for (const auto& [midiNotes, expected, lowest, highest] : cases)
    {
        const auto data = extractVoicing (chordOf (midiNotes));
        EXPECT_EQ (data.pitchToOctaves, expected) << midiNotes.front();
        EXPECT_EQ (data.lowestNote, lowest) << midiNotes.front();
        EXPECT_EQ (data.highestNote, highest) << midiNotes.front();
    }

    // Without notes there is no downward widening, so highestNote may exceed 127; code that reads
    // the range cannot take it for a valid key.
    const auto empty = extractVoicing (MusicTheory::ChordsData::get().getRestChord());
    EXPECT_TRUE (empty.pitchToOctaves.empty());
    EXPECT_EQ (empty.lowestNote, 127);
    EXPECT_EQ (empty.highestNote, 139) << "127 widened by an octave";
}

TEST (VoicingDataTest, TranspositionMovesPitchClassesAndCarriesOctaves)
{
    Data data;
    // The last interval has no octaves. It would land on pitch class 6 but leaves no entry in the
    // result.
    data.pitchToOctaves = { { 0, { 3 } }, { 4, { 3, 4 } }, { 9, {} } };

    // On A (9) the third lands on C sharp, past B, so one octave higher.
    EXPECT_EQ (getPitchToOctavesForRoot (data, 9), (std::map<uint8_t, std::vector<uint8_t>> { { 1, { 4, 5 } }, { 9, { 3 } } }));
}

TEST (VoicingDataTest, ApplyingFollowsTheNearestChordTones)
{
    struct Case
    {
        const char* what;
        Data voicing;
        std::shared_ptr<const MusicTheory::Chord> chord;
        Keys expected;
    };

    // Results come in ascending pitch class of the moved voicing, not by height. In the first case
    // interval 4 lands on F sharp, 66, and moves to the chord's F, 65; the root in octave 4 gives
    // 74. The B major case puts the tones at 131, 135 and 138, so nothing remains.
    const std::vector<Case> cases {
        { "C major voicing on D minor: the major third moves down to F", extractVoicing (chordOf ({ 64, 67, 72 })), chordOf ({ 62, 65, 69 }), { 74, 65, 69 } },
        { "a chord's own voicing gives it back", extractVoicing (chordOf ({ 57, 61, 64 })), chordOf ({ 57, 61, 64 }), { 61, 64, 57 } },
        { "the empty voicing keeps each pitch class once", Data {}, chordOf ({ 48, 60, 64, 67 }), { 48, 64, 67 } },
        { "a chord without notes gives none", extractVoicing (chordOf ({ 64, 67, 72 })), MusicTheory::ChordsData::get().getRestChord(), {} },
        { "notes beyond the keyboard are left out", extractVoicing (chordOf ({ 120, 124, 127 })), chordNamed ("B", "maj"), {} },
        { "chord tones without a voicing place follow at their own notes", extractVoicing (chordOf ({ 60, 64 })), chordNamed ("C", "7"), { 60, 64, 67, 70 } },
    };

    for (const auto& [what, voicing, chord, expected] : cases)
        EXPECT_EQ (applyVoicingData (chord, voicing), expected) << what;
}

TEST (VoicingDataTest, TheSavedFormRestoresEveryEntryInOrder)
{
    Data source;
    // The octaves are unsorted and include a negative one, so sorting them or storing them
    // unsigned would show up.
    source.pitchToOctaves = { { 0, { 2, 4, 3 } }, { 7, { -1 } } };
    source.lowestNote = 36;
    source.highestNote = 91;

    Data restored;
    restored.deserialize (source.serialize());
    EXPECT_EQ (restored.pitchToOctaves, source.pitchToOctaves);
    EXPECT_EQ (restored.lowestNote, 36);
    EXPECT_EQ (restored.highestNote, 91);
}

TEST (VoicingDataTest, ReadingSkipsWhatIsMalformedAndKeepsWhatIsAbsent)
{
    // Takes the general value type for both fields, so that a case can supply the wrong one on
    // purpose.
    const auto entry = [] (SerializableTypes pitch, SerializableTypes octaves)
    {
        SerializedData tree;
        tree.set ("pitch", pitch);
        tree.set ("octaves", octaves);
        return tree;
    };

    Data data;
    // These starting values reveal what is kept. Pitch 5 vanishes below because a list that is
    // present replaces the map instead of adding to it.
    data.pitchToOctaves = { { 5, { 1 } } };
    data.lowestNote = 40;

    SerializedData tree;
    tree.set ("lowestNote", 50); // a signed int, not the stored type
    // The second entry has an int as its pitch and the third has octaves of the wrong element
    // type. The first and last share pitch 4, and the later octaves replace the earlier ones
    // rather than joining them.
    tree.set ("pitchToOctaves", std::vector<SerializedData> { entry ((unsigned char) 4, std::vector<int> { 1 }),
                                                              entry (4, std::vector<int> { 9 }),
                                                              entry ((unsigned char) 7, std::vector<unsigned char> { 9 }),
                                                              entry ((unsigned char) 4, std::vector<int> { 2, 3 }) });
    data.deserialize (tree);
    EXPECT_EQ (data.pitchToOctaves, (Octaves { { 4, { 2, 3 } } })) << "malformed entries skipped, the later pitch wins";
    EXPECT_EQ (data.lowestNote, 40);

    data.deserialize (SerializedData {});
    EXPECT_EQ (data.pitchToOctaves, (Octaves { { 4, { 2, 3 } } })) << "no list leaves the map";

    // A list that is present but empty clears the map, in contrast to the missing list above.
    SerializedData emptyList;
    emptyList.set ("pitchToOctaves", std::vector<SerializedData> {});
    data.deserialize (emptyList);
    EXPECT_TRUE (data.pitchToOctaves.empty());
}
} // namespace
} // namespace Tonvia::Sequencer::Voicing
