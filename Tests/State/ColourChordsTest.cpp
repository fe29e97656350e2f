/*
 * Checks the functions that turn a key or a chord into a row of coloured chords: inversions and
 * drop voicings, substitutions, variations on a degree, related types and voicing sets from the
 * content library. Most tests compare names and octaves separately, since a row may have the right
 * chords in the wrong register. Several sources are shared objects owned by a scale or by the
 * chord catalogue, so the tests also check that these keep their own octave after a call. Null
 * keys, indices outside the range and chords without notes give empty rows.
 */
#include "HarmonyTestSupport.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "Data/TonviaData.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::chord;

namespace
{
    // Goes through note recognition, which can yield chords of a single pitch or of no notes at
    // all, and wraps the outcome in a shared pointer of its own.
    Utils::ChordPtr recognised (const std::vector<int>& midiNotes)
    {
        return std::make_shared<MusicTheory::Chord> (MusicTheory::ChordsData::get().getActiveChordFromMidiNotes (midiNotes));
    }

    // Each entry is dereferenced, so the list must hold no null chords.
    std::vector<int> octavesOf (const Utils::ChordList& chords)
    {
        std::vector<int> result;

        for (const auto& each : chords)
            result.push_back (each->getOctave());

        return result;
    }
} // namespace

TEST (InversionChords, InvertOrDropTheVoicesOfEveryDiatonicTriad)
{
    const auto inverted = [] (InversionSubcategory subcategory) { return Utils::getInversionChords (majorKey ("C"), subcategory, 3); };

    // The C triad 60, 64, 67 has its lowest note raised an octave once for the first inversion and
    // twice for the second: 64, 67, 72 and then 67, 72, 76.
    EXPECT_EQ (inverted (InversionSubcategory::FirstInversion).front()->getMidiNotes(), (std::vector<int> { 64, 67, 72 }));
    EXPECT_EQ (inverted (InversionSubcategory::SecondInversion).front()->getMidiNotes(), (std::vector<int> { 67, 72, 76 }));
    EXPECT_EQ (inverted (InversionSubcategory::TriadsInverted).front()->getMidiNotes(), (std::vector<int> { 60, 64, 67 }));

    // Moving voices down must not rename the chord or change the octave it reports, even though
    // the lowest sounding note is now below the root.
    for (const auto subcategory : { InversionSubcategory::Drop2, InversionSubcategory::Drop2And3 })
    {
        const auto dropped = inverted (subcategory);
        EXPECT_EQ (namesOf (dropped), chordNames ({ "C maj", "D min", "E min", "F maj", "G maj", "A min", "B dim" }));
        EXPECT_EQ (octavesOf (dropped), (std::vector<int> (7, 3)));
    }

    // Drop 2 lowers the second voice from the top, drop 2 and 3 the two below the top.
    const auto cMajor = chord ("C", "maj");
    // The three flags lower the second, third and fourth voice from the top by an octave. For 60,
    // 64, 67 the first flag turns 64 into 52, and the second also turns 60 into 48.
    const auto drop2 = Utils::applyDropVoicing (cMajor, true, false, false);
    EXPECT_EQ (drop2->getMidiNotes(), (std::vector<int> { 52, 60, 67 }));
    EXPECT_EQ (nameOf (drop2), "C maj");
    EXPECT_EQ (Utils::applyDropVoicing (cMajor, true, true, false)->getMidiNotes(), (std::vector<int> { 48, 52, 67 }));
    // A min7 is 69, 72, 76, 79. Lowering the second voice from the top gives 64 and the fourth
    // gives 57, so the sorted result is 57, 64, 72, 79.
    EXPECT_EQ (Utils::applyDropVoicing (chord ("A", "min7"), true, false, true)->getMidiNotes(), (std::vector<int> { 57, 64, 72, 79 }));
    // A triad has no fourth voice, so this flag alone changes nothing.
    EXPECT_EQ (Utils::applyDropVoicing (cMajor, false, false, true)->getMidiNotes(), cMajor->getMidiNotes());
    EXPECT_EQ (Utils::applyDropVoicing (nullptr, true, false, false), nullptr);
    // The earlier calls must have worked on a copy, leaving the source as it was.
    EXPECT_EQ (cMajor->getMidiNotes(), (std::vector<int> { 60, 64, 67 }));
}

TEST (SubstitutionChords, DominantsAndSubdominantsAreTheDiatonicTriadsAFifthOrFourthUp)
{
    struct Case
    {
        Utils::ScalePtr key;
        int interval;
        juce::StringArray chords;
        std::vector<int> octaves;
    };

    // The interval is added to each degree in turn, and a root outside the key is dropped, which
    // leaves six chords: in C, B plus 7 is F#, and F plus 5 is Bb. The octave goes up when the sum
    // passes B, so in A minor A (9) plus 7 is 16, an E in octave 4, while C plus 7 remains in
    // octave 3.
    for (const auto& [key, interval, chords, octaves] :
         { Case { majorKey ("C"), 7, chordNames ({ "G maj", "A min", "B dim", "C maj", "D min", "E min" }), { 3, 3, 3, 4, 4, 4 } },
           Case { majorKey ("C"), 5, chordNames ({ "F maj", "G maj", "A min", "C maj", "D min", "E min" }), { 3, 3, 3, 4, 4, 4 } },
           Case { minorKey ("A"), 7, chordNames ({ "E min", "G maj", "A min", "B dim", "C maj", "D min" }), { 4, 3, 3, 3, 4, 4 } },
           Case { majorKey ("Bb"), 7, chordNames ({ "F maj", "G min", "A dim", "Bb maj", "C min", "D min" }), { 4, 3, 3, 3, 4, 4 } } })
    {
        const auto result = interval == 7 ? Utils::getDominantChords (key, 3) : Utils::getSubdominantChords (key, 3);
        EXPECT_EQ (namesOf (result), chords) << key->getName() << " " << interval;
        EXPECT_EQ (octavesOf (result), octaves) << key->getName() << " " << interval;
    }

    EXPECT_TRUE (Utils::getDominantChords (nullptr, 3).empty());
}

TEST (SubstitutionChords, ParallelChordsSwapMajorAndMinor)
{
    // The diminished triad has no direct counterpart and becomes major: B dim in C major gives B
    // maj, and F# dim in E minor gives F# maj.
    EXPECT_EQ (namesOf (Utils::getParallelChords (majorKey ("C"), 3)), chordNames ({ "C min", "D maj", "E maj", "F min", "G min", "A maj", "B maj" }));
    EXPECT_EQ (namesOf (Utils::getParallelChords (minorKey ("E"), 3)), chordNames ({ "E maj", "F# maj", "G min", "A maj", "B maj", "C min", "D min" }));
}

TEST (SubstitutionChords, NegativeHarmonyMirrorsTheKeyAboutItsRootAndFifth)
{
    struct Case
    {
        Utils::ScalePtr key;
        juce::StringArray chords;
    };

    // A pitch p maps to twice the root plus 7 minus p, modulo 12. In C, D min (2, 5, 9) becomes 5,
    // 2, 10, which is Bb maj. The row follows the degrees of the original key, so its roots run
    // downwards.
    for (const auto& [key, chords] : { Case { majorKey ("C"), chordNames ({ "C min", "Bb maj", "Ab maj", "G min", "F min", "Eb maj", "D dim" }) },
                                       Case { minorKey ("A"), chordNames ({ "A maj", "G# dim", "F# min", "E maj", "D maj", "C# min", "B min" }) },
                                       Case { majorKey ("G"), chordNames ({ "G min", "F maj", "Eb maj", "D min", "C min", "Bb maj", "A dim" }) },
                                       Case { minorKey ("E"), chordNames ({ "E maj", "D# dim", "C# min", "B maj", "A maj", "G# min", "F# min" }) },
                                       Case { majorKey ("Eb"), chordNames ({ "Eb min", "Db maj", "B maj", "Bb min", "Ab min", "Gb maj", "F dim" }) } })
    {
        const auto result = Utils::getNegativeHarmonyChords (key, 2);
        EXPECT_EQ (namesOf (result), chords) << key->getName();
        EXPECT_EQ (octavesOf (result), std::vector<int> (7, 2)) << key->getName();
    }

    EXPECT_TRUE (Utils::getNegativeHarmonyChords (nullptr, 3).empty());
}

TEST (SubstitutionChords, ModalChordsAreTheTriadsOfOneParallelMode)
{
    // The index counts from the key's own mode: 1 gives Dorian on C major but Locrian on D minor,
    // and 3 on D major gives Lydian. The accepted range ends at 6, so 7 and -1 give empty rows.
    EXPECT_EQ (namesOf (Utils::getModalChords (majorKey ("C"), 3, 1)), chordNames ({ "C min", "D min", "Eb maj", "F maj", "G min", "A dim", "Bb maj" }));
    EXPECT_EQ (namesOf (Utils::getModalChords (majorKey ("D"), 3, 3)), chordNames ({ "D maj", "E maj", "F# min", "G# dim", "A maj", "B min", "C# min" }));
    EXPECT_EQ (namesOf (Utils::getModalChords (minorKey ("D"), 3, 1)), chordNames ({ "D dim", "Eb maj", "F min", "G min", "Ab maj", "Bb maj", "C min" }));
    EXPECT_EQ (octavesOf (Utils::getModalChords (majorKey ("G"), 4, 6)), std::vector<int> (7, 4));
    EXPECT_TRUE (Utils::getModalChords (majorKey ("C"), 3, 7).empty());
    EXPECT_TRUE (Utils::getModalChords (majorKey ("C"), 3, -1).empty());
}

TEST (VariationChords, AreTheScaleChordsOnOneDegreeAtTheOctave)
{
    struct Case
    {
        Utils::ScalePtr key;
        VariationSubcategory degree;
        const char* root;
    };

    // The numeric value of the degree is the index into the notes of the key. The leading tone of
    // F# major is written F here because it is the same pitch as E#.
    for (const auto& [key, degree, root] : { Case { majorKey ("C"), VariationSubcategory::Dominant, "G" },
                                             Case { minorKey ("A"), VariationSubcategory::Mediant, "C" },
                                             Case { majorKey ("F#"), VariationSubcategory::LeadingTone, "F" } })
    {
        // These chords belong to the scale. Their octave is read again after the call to show that
        // the results are copies.
        const auto cache = key->getChordsForNote (key->getNotes()[static_cast<size_t> (degree)]);
        const auto chords = Utils::getVariationChords (key, degree, 5);
        ASSERT_EQ (chords.size(), cache.size()) << key->getName();
        // Without a minimum size, two empty lists would pass the test with nothing compared.
        ASSERT_GE (chords.size(), 3u);

        for (size_t i = 0; i < chords.size(); ++i)
        {
            EXPECT_EQ (chords[i]->getRoot(), MusicTheory::Testing::note (root));
            EXPECT_EQ (chords[i]->getChordType(), cache[i]->getChordType());
            EXPECT_TRUE (key->containsChord (chords[i]));
            EXPECT_EQ (chords[i]->getOctave(), 5);
            EXPECT_EQ (cache[i]->getOctave(), 3) << "the scale's own chords stay where they are";
        }
    }

    // A pentatonic scale has five notes, so index 6 has no degree to build on.
    EXPECT_TRUE (Utils::getVariationChords (MusicTheory::Testing::scale ("C Major Pentatonic scale"), VariationSubcategory::LeadingTone, 3).empty());
    EXPECT_TRUE (Utils::getVariationChords (majorKey ("C"), static_cast<VariationSubcategory> (-1), 3).empty());
}

TEST (RelatedChords, AreCommonTypesOnTheRootNearTheChordInSize)
{
    struct Case
    {
        Utils::ChordPtr chord;
        juce::StringArray related;
    };

    // The rows fit a window from the chord's own number of notes up to two more, without the
    // source type itself. One pitch, even doubled at the octave, reaches only the triads. C maj
    // has three notes and reaches the ninths, while Eb min7 has four, so it loses the triads and
    // gains the elevenths.
    for (const auto& [source, related] :
         { Case { recognised ({ 60 }), chordNames ({ "C maj", "C min", "C sus2", "C sus4" }) },
           Case { recognised ({ 62, 74 }), chordNames ({ "D maj", "D min", "D sus2", "D sus4" }) },
           Case { chord ("C", "maj"), chordNames ({ "C min", "C sus2", "C sus4", "C maj7", "C min7", "C 7", "C 6", "C maj9", "C min9" }) },
           Case { chord ("Eb", "min7"),
                  chordNames ({ "Eb maj7", "Eb 7", "Eb 6", "Eb maj9", "Eb min9", "Eb min11", "Eb maj11" }) },
           Case { chord ("A", "min maj13"), chordNames ({ "A maj13", "A min13" }) },
           Case { chord ("A", "maj13"), chordNames ({ "A min13" }) } })
    {
        const auto result = Utils::getRelatedChords (source);
        EXPECT_EQ (namesOf (result), related) << nameOf (source);
        EXPECT_EQ (namesOf (Utils::getRelatedChords (source)), namesOf (result)) << "the same row every time";
        EXPECT_EQ (octavesOf (result), std::vector<int> (result.size(), 2));
    }

    EXPECT_TRUE (Utils::getRelatedChords (nullptr).empty());
    // Recognising no notes still yields a chord object, so this covers an empty chord as distinct
    // from a null one.
    EXPECT_TRUE (Utils::getRelatedChords (recognised ({})).empty());

    for (const auto& each : MusicTheory::ChordsData::get().getChords (MusicTheory::Testing::note ("C")))
        EXPECT_EQ (each->getOctave(), 3) << "the catalogue's own chords stay where they are";
}

TEST (RelatedChords, FiltersKeepTheOrderOfWhatTheyKeep)
{
    const Utils::ConstChordList chords { chord ("C", "maj7"), chord ("C", "maj"), nullptr, chord ("C", "maj9"), chord ("D", "min") };
    // The note count is the comparator's first argument and the limit its second. Sizes 4, 3 and 3
    // are below 5, and the null entry is left out instead of counting as zero.
    EXPECT_EQ (Utils::filterChordsBySize (chords, std::less<int>(), 5).size(), 3u);
    EXPECT_EQ (Utils::filterChordsBySize (chords, std::equal_to<int>(), 3)[1], chords[4]);
    // The general filter does hand null entries to the predicate, which therefore has to cope with
    // them.
    EXPECT_EQ (Utils::filterChords (chords, [] (const auto& each) { return each == nullptr; }).size(), 1u);

    auto sorted = chords;
    std::stable_sort (sorted.begin(), sorted.end(), Utils::OrderChordByNumberOfNotesAndPitch());
    // Fewer notes come first, then lower pitch, so C maj precedes D min, and null goes last. The
    // lists hold pointers, so this compares identity and not equal content.
    EXPECT_EQ (sorted, (Utils::ConstChordList { chords[1], chords[4], chords[0], chords[3], nullptr }));
}

TEST (VoicingChords, ComeFromTheContentLibrarysVoicingSetsMovedIntoTheScale)
{
    juce::TemporaryFile folder;
    // The library is given a temporary path of its own, declared first so that it outlives the
    // data object.
    const Data::TonviaData data (folder.getFile());

    const auto [inD, name] = Utils::getVoicingChords (data, majorKey ("D"), 0, 2);
    EXPECT_EQ (name, "Voicing 1");
    EXPECT_EQ (namesOf (inD), chordNames ({ "D maj", "E min", "F# min", "G maj", "A maj", "B min", "C# dim" }));

    for (const auto& each : inD)
    {
        ASSERT_FALSE (each->getMidiNotes().empty()) << nameOf (each);
        // The lowest note of each chord has to lie in the two octaves from 60 to 83 after the move
        // to D.
        EXPECT_GE (each->getMidiNotes().front(), 60) << nameOf (each);
        EXPECT_LT (each->getMidiNotes().front(), 84) << nameOf (each);
    }

    // A null scale skips the move, so the chords stay in C major, the key the set is stored in.
    // Set 13 is the last one, and asking for 14 gives no chords and an empty name.
    const auto [unmoved, unmovedName] = Utils::getVoicingChords (data, nullptr, 13, 2);
    EXPECT_EQ (unmovedName, "Triads Inverted");
    EXPECT_FALSE (unmoved.empty());

    for (const auto& each : unmoved)
        EXPECT_TRUE (majorKey ("C")->containsChord (each)) << nameOf (each);

    const auto [none, noName] = Utils::getVoicingChords (data, majorKey ("C"), 14, 2);
    EXPECT_TRUE (none.empty());
    EXPECT_TRUE (noName.isEmpty());
}
} // namespace Tonvia::State
