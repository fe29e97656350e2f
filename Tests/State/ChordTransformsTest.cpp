/*
 * Exercises three families of chord transform: the row of third-related triads, the reduction of a
 * chord to a plain major or minor triad, and the P, L, R, N and S moves. The moves treat a seventh
 * chord as the triad it reduces to, so the reduction tests underpin the move tests. Expected rows
 * fix the order of the results as well as their content, while octave, inversion and sounding
 * notes are checked apart from the names. A null source has to give an empty list or a null chord.
 */
#include "HarmonyTestSupport.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Voicing.h"

#include <gtest/gtest.h>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::chord;

TEST (Mediants, AreTheEightThirdRelatedTriadsOfTheRoot)
{
    struct Case
    {
        const char* root;
        juce::StringArray mediants;
        std::vector<int> octaves;
    };

    // The rows list roots 8, 9, 3 and 4 semitones above the source root, each as minor and then
    // major. The octave rises by one where the new root passes B: from F# (6), D (2) lands in
    // octave 4, while A (9) stays in octave 3.
    for (const auto& [root, mediants, octaves] :
         { Case { "C", chordNames ({ "Ab min", "Ab maj", "A min", "A maj", "Eb min", "Eb maj", "E min", "E maj" }), { 3, 3, 3, 3, 3, 3, 3, 3 } },
           Case { "A", chordNames ({ "F min", "F maj", "F# min", "F# maj", "C min", "C maj", "C# min", "C# maj" }), { 4, 4, 4, 4, 4, 4, 4, 4 } },
           Case { "F#", chordNames ({ "D min", "D maj", "Eb min", "Eb maj", "A min", "A maj", "Bb min", "Bb maj" }), { 4, 4, 4, 4, 3, 3, 3, 3 } } })
    {
        // Only the root counts: a seventh chord in inversion at another octave gives the same row.
        auto source = chord (root, "min7");
        // Octave 5 differs from the 3 passed below, so a result built on the source's own octave
        // would fail.
        source->setOctave (5);
        source->setInversionIdx (2);
        const auto result = Utils::getAllMediantsChords (source, 3);
        EXPECT_EQ (namesOf (result), mediants) << root;
        // A fatal check, because the loop below indexes both lists by the same position.
        ASSERT_EQ (result.size(), octaves.size());

        for (size_t i = 0; i < result.size(); ++i)
        {
            EXPECT_EQ (result[i]->getOctave(), octaves[i]) << root << " " << i;
            EXPECT_EQ (result[i]->getInversionIdx(), 0);
        }
    }

    EXPECT_TRUE (Utils::getAllMediantsChords (nullptr, 3).empty());
}

TEST (BasicTriads, KeepRootThirdAndFifthAndFillInWhatIsMissing)
{
    struct Case
    {
        Utils::ConstChordPtr chord;
        const char* triad;
        std::vector<int> intervals;
    };

    // Builds a chord from any list of degrees, so the cases can use orders and gaps chosen for the
    // test instead of types from the catalogue.
    const auto adHoc = [] (const char* root, std::vector<juce::String> formula)
    {
        const auto type = std::make_shared<MusicTheory::ChordType> (900, juce::Uuid(), "test", formula, std::vector<int>(), false, "");
        return std::make_shared<const MusicTheory::Chord> (MusicTheory::Testing::note (root), type, 3, 0);
    };

    // Degrees that are kept stay in formula order, and a missing one is added at the end: sus4 has
    // root and fifth, so its major third follows as 0, 7, 4. An altered fifth becomes 7, as in dim
    // and aug. A "#9" acts as the minor third only when there is no real third, so C with 1, #9, 5
    // is minor while maj7 #9 stays major.
    for (const auto& [source, triad, intervals] : { Case { chord ("C", "7"), "C maj", { 0, 4, 7 } },
                                                    Case { chord ("F#", "maj13"), "F# maj", { 0, 4, 7 } },
                                                    Case { chord ("C", "dim"), "C min", { 0, 3, 7 } },
                                                    Case { chord ("Bb", "min7(b5)"), "Bb min", { 0, 3, 7 } },
                                                    Case { chord ("C", "sus4"), "C maj", { 0, 7, 4 } },
                                                    Case { chord ("E", "aug"), "E maj", { 0, 4, 7 } },
                                                    Case { adHoc ("C", { "1", "#9", "5" }), "C min", { 0, 7, 3 } },
                                                    Case { adHoc ("D", { "1", "5", "#9" }), "D min", { 0, 7, 3 } },
                                                    Case { chord ("C", "maj7 #9"), "C maj", { 0, 4, 7 } },
                                                    Case { adHoc ("A", { "5", "b3", "1" }), "A min", { 7, 3, 0 } } })
    {
        const auto result = Utils::getMajorOrMinorBasicTriad (source);
        ASSERT_NE (result, nullptr);
        EXPECT_EQ (nameOf (result), chordNames ({ triad })[0]) << nameOf (source);
        EXPECT_EQ (result->getVoicing()->intervals, intervals) << nameOf (source);
    }

    // Octave and inversion carry over although the seventh is gone: G2 B2 D3 in first inversion is
    // B2 D3 G3, or 59, 62, 67.
    auto inverted = chord ("G", "7");
    inverted->setOctave (2);
    inverted->setInversionIdx (1);
    const auto triad = Utils::getMajorOrMinorBasicTriad (inverted);
    EXPECT_EQ (triad->getOctave(), 2);
    EXPECT_EQ (triad->getInversionIdx(), 1);
    EXPECT_EQ (triad->getMidiNotes(), (std::vector<int> { 59, 62, 67 }));
    EXPECT_EQ (Utils::getMajorOrMinorBasicTriad (nullptr), nullptr);
}

TEST (NeoRiemannian, TransformsMajorAndMinorTriadsInSeveralKeys)
{
    struct Case
    {
        const char* root;
        const char* type;
        juce::StringArray plrns;
    };

    // The columns are P, L, R, N and S. From a major triad the roots move by 0, +4, -3, +5 and +1
    // semitones, and from a minor one by the same distances the other way: A min gives A, F, C, E
    // and Ab. The quality flips each time. The Eb 7 row equals the Eb maj row because the seventh
    // is dropped first.
    for (const auto& [root, type, plrns] : { Case { "C", "maj", chordNames ({ "C min", "E min", "A min", "F min", "C# min" }) },
                                             Case { "A", "min", chordNames ({ "A maj", "F maj", "C maj", "E maj", "Ab maj" }) },
                                             Case { "E", "maj", chordNames ({ "E min", "G# min", "C# min", "A min", "F min" }) },
                                             Case { "F#", "min", chordNames ({ "F# maj", "D maj", "A maj", "C# maj", "F maj" }) },
                                             Case { "Eb", "maj", chordNames ({ "Eb min", "G min", "C min", "Ab min", "E min" }) },
                                             Case { "Eb", "7", chordNames ({ "Eb min", "G min", "C min", "Ab min", "E min" }) } })
    {
        const auto source = chord (root, type);
        EXPECT_EQ (namesOf (Utils::getAllNeoRiemannianChords (source)), plrns) << root << " " << type;
        // The single functions have to agree with the combined list, position by position.
        EXPECT_EQ (juce::StringArray (std::initializer_list<juce::String> { nameOf (Utils::getPTransformationChord (source)), nameOf (Utils::getLTransformationChord (source)),
                                        nameOf (Utils::getRTransformationChord (source)), nameOf (Utils::getNTransformationChord (source)),
                                        nameOf (Utils::getSTransformationChord (source)) }),
                   plrns);

        // Names are exact: lower case gives the basic triad.
        for (const auto* name : { "p", "l", "r", "n", "s", "" })
            EXPECT_EQ (nameOf (Utils::neoRiemannianTransformChord (source, name)), nameOf (Utils::getMajorOrMinorBasicTriad (source)));
    }

    EXPECT_TRUE (Utils::getAllNeoRiemannianChords (nullptr).empty());

    // The braced list compiles only while these functions share one signature and have no
    // overloads.
    for (const auto& transform : { Utils::getPTransformationChord, Utils::getLTransformationChord, Utils::getRTransformationChord,
                                   Utils::getNTransformationChord, Utils::getSTransformationChord })
        EXPECT_EQ (transform (nullptr), nullptr);
}

TEST (NeoRiemannian, ParallelKeepsOctaveAndInversionAndLeadingToneMovesOneVoice)
{
    auto source = chord ("D", "maj");
    source->setOctave (4);
    source->setInversionIdx (1);

    const auto parallel = Utils::getPTransformationChord (source);
    EXPECT_EQ (parallel->getOctave(), 4);
    EXPECT_EQ (parallel->getInversionIdx(), 1);

    // D4 F#4 A4 in first inversion is F#4 A4 D5; L lowers the D to C#: F#4 A4 C#5.
    const auto leadingTone = Utils::getLTransformationChord (source);
    // The F# in the bass of the inverted D maj is the root of F# min, so the result is in root
    // position even though the source was not.
    EXPECT_EQ (nameOf (leadingTone), chordNames ({ "F# min" })[0]);
    EXPECT_EQ (leadingTone->getMidiNotes(), (std::vector<int> { 78, 81, 85 }));
}
} // namespace Tonvia::State
