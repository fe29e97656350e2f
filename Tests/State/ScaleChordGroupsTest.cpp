/*
 * Checks the chord lists derived from one scale or from a pair: mode groups, secondary chords,
 * transposed and common chords, and the pathways that lead from one key to another. Most
 * expectations are tables of names, which cover root and chord type but not octave, so octaves are
 * tested separately. Names written through chordNames may use any spelling, while the pathway
 * tables use the catalogue's own, such as "G#/Ab". Null scales are expected to give empty lists.
 */
#include "HarmonyTestSupport.h"

#include "../MusicTheory/ScaleTestSupport.h"
#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

#include <set>

namespace Tonvia::State
{
using namespace Testing;
using MusicTheory::Testing::scale;

namespace
{
    // The order is the rule: each entry is the mode that starts one degree higher in the same
    // major scale, so an index here is also a mode number.
    const juce::StringArray majorFamily { "Major scale", "Dorian mode", "Phrygian mode", "Lydian mode",
                                          "Mixolydian mode", "Minor scale", "Locrian mode" };

    // Starts at the given mode and wraps round: 5 gives Minor, Locrian, Major, Dorian and so on up
    // to Lydian.
    juce::StringArray rotated (int first)
    {
        juce::StringArray result;

        for (int i = 0; i < majorFamily.size(); ++i)
            result.add (majorFamily[(first + i) % majorFamily.size()]);

        return result;
    }

    // One string for each pathway, so a failure shows whole progressions, and the order of the
    // chords counts as well as that of the pathways.
    juce::StringArray pathwayNames (const std::vector<Utils::ChordList>& pathways)
    {
        juce::StringArray result;

        for (const auto& pathway : pathways)
            result.add (namesOf (pathway).joinIntoString (", "));

        return result;
    }
} // namespace

TEST (ModeGroups, StartWithTheScalesOwnModeAndHoldEachModesChords)
{
    struct Case
    {
        const char* scaleName;
        int ownMode;
    };

    // ownMode is the scale's place in majorFamily, for example 5 for a Minor scale.
    for (const auto& [scaleName, ownMode] : { Case { "C Major scale", 0 }, Case { "C Locrian mode", 6 }, Case { "A Minor scale", 5 },
                                              Case { "D Dorian mode", 1 }, Case { "F#/Gb Minor scale", 5 } })
    {
        const auto key = scale (scaleName);
        const auto groups = Utils::fetchChordsGroupFromMusicData (key, 3);
        const auto modes = rotated (ownMode);
        // Later lines index modes and the groups together, so a wrong count has to end the test
        // here.
        ASSERT_EQ (groups.size(), 7u) << scaleName;

        for (size_t g = 0; g < groups.size(); ++g)
        {
            // All groups keep the scale's own tonic and change only the mode: for A Minor, group 0
            // is A Minor and group 1 is A Locrian.
            const auto mode = scale (key->getNote()->getName() + " " + modes[static_cast<int> (g)]);
            EXPECT_EQ (namesOf (groups[g]), namesOf (mode->getDiatonicChords (2))) << scaleName << " group " << g;

            for (const auto& chord : groups[g])
                EXPECT_TRUE (mode->containsChord (chord)) << scaleName << " group " << g << ": " << nameOf (chord);
        }
    }

    // Group 1 of C Major is C Dorian, hence the chords on Eb and Bb, which C Major itself does not
    // have.
    EXPECT_EQ (namesOf (Utils::fetchChordsGroupFromMusicData (scale ("C Major scale"), 3)[1]),
               chordNames ({ "C min", "D min", "Eb maj", "F maj", "G min", "A dim", "Bb maj" }));
    EXPECT_EQ (namesOf (Utils::fetchChordsGroupFromMusicData (scale ("C Major scale"), 7)[0]).size(), 7);
    EXPECT_TRUE (Utils::fetchChordsGroupFromMusicData (nullptr, 3).empty());
}

TEST (SecondaryChords, TwosOfTheKeyAndDominantSeventhsAFifthAboveEachDegree)
{
    struct Case
    {
        Utils::ScalePtr key;
        juce::StringArray twos, fives;
    };

    for (const auto& [key, twos, fives] :
         { Case { majorKey ("C"), chordNames ({ "D min", "E min", "F# min", "G min", "A min", "B min", "C# min" }),
                  chordNames ({ "G 7", "A 7", "B 7", "C 7", "D 7", "E 7", "F# 7" }) },
           Case { minorKey ("A"), chordNames ({ "B dim", "C# dim", "D dim", "E dim", "F# dim", "G dim", "A dim" }),
                  chordNames ({ "E 7", "F# 7", "G 7", "A 7", "B 7", "C 7", "D 7" }) },
           Case { majorKey ("Eb"), chordNames ({ "F min", "G min", "A min", "Bb min", "C min", "D min", "E min" }),
                  chordNames ({ "Bb 7", "C 7", "D 7", "Eb 7", "F 7", "G 7", "A 7" }) } })
    {
        // Each two stands a whole tone above its degree, even where that leaves the key: in C
        // Major the degree B gives C# min. The chords are minor in the major keys and diminished
        // in the minor one.
        EXPECT_EQ (namesOf (Utils::getAllTwoChords (key, 3, 3)), twos) << key->getName();
        EXPECT_EQ (namesOf (Utils::getAllFiveChords (key, 3)), fives) << key->getName();
    }

    // A fifth above a degree goes up an octave where it lies below the degree's note (C7 of F, in
    // F major), and again where the degree's note lies below the key's root.
    std::vector<int> octaves;

    for (const auto& five : Utils::getAllFiveChords (majorKey ("C"), 3))
        octaves.push_back (five->getOctave());

    // From C to B the roots are G, A, B, C, D, E and F#. The first three lie above their degree
    // within the octave; from C, the chord for F, onwards they have wrapped past it and go up to
    // 4.
    EXPECT_EQ (octaves, (std::vector<int> { 3, 3, 3, 4, 4, 4, 4 }));
    // The third degree of A Minor is C, which lies below A within the octave, so its G 7 moves
    // from 3 to 4 although G is above C.
    EXPECT_EQ (Utils::getAllFiveChords (minorKey ("A"), 3)[2]->getOctave(), 4);
    // Asking for four notes instead of three turns the B dim of the table above into its seventh
    // chord.
    EXPECT_EQ (Utils::getAllTwoChords (minorKey ("A"), 4, 3)[0]->getChordType()->name, "min7(b5)");
}

TEST (SecondaryChords, ASecondScaleLiesWithinATritoneOfTheFirst)
{
    struct Case
    {
        Utils::ScalePtr first, second;
        int octave;
    };

    // With the first scale in octave 3, the second takes the nearer side. A is nine semitones
    // above C, so it drops to octave 2, three below. From A, the nearest C is three above, in
    // octave 4. At exactly six semitones it stays above: C to F# gives 3, F# to C gives 4.
    for (const auto& [first, second, octave] : { Case { majorKey ("C"), majorKey ("A"), 2 }, Case { majorKey ("A"), majorKey ("C"), 4 },
                                                 Case { majorKey ("C"), majorKey ("F#"), 3 }, Case { majorKey ("G"), minorKey ("C"), 4 },
                                                 Case { majorKey ("F#"), majorKey ("C"), 4 }, Case { majorKey ("C"), majorKey ("G"), 2 },
                                                 Case { majorKey ("C"), minorKey ("Ab"), 2 }, Case { majorKey ("B"), majorKey ("F"), 4 } })
    {
        const auto chords = Utils::getSecondaryScaleChords (first, second, 3, 3);
        ASSERT_FALSE (chords.empty());
        EXPECT_EQ (chords.front()->getOctave(), octave) << first->getName() << " to " << second->getName();
        EXPECT_EQ (chords.front()->getRoot(), second->getNote());
    }

    EXPECT_TRUE (Utils::getSecondaryScaleChords (majorKey ("C"), nullptr, 3, 3).empty());
}

TEST (SecondaryChords, TransposedChordsMoveByDegreeAndCommonChordsAreShared)
{
    // In C Major these are the first, sixth and fifth degrees, the last with a seventh.
    const Utils::ChordList progression { MusicTheory::Testing::chord ("C", "maj"), MusicTheory::Testing::chord ("A", "min"),
                                         MusicTheory::Testing::chord ("G", "7") };
    EXPECT_EQ (namesOf (Utils::getTransposedChords (progression, majorKey ("C"), majorKey ("D"))), chordNames ({ "D maj", "B min", "A 7" }));
    // The degree and the number of notes are kept, but the chord type comes from the new key: the
    // fifth degree of A Minor with a seventh is E min7, not a dominant seventh.
    EXPECT_EQ (namesOf (Utils::getTransposedChords (progression, majorKey ("C"), minorKey ("A"))), chordNames ({ "A min", "F maj", "E min7" }));
    EXPECT_TRUE (Utils::getTransposedChords (progression, nullptr, majorKey ("D")).empty());

    // C and G Major differ only in F and F#, so the triads without either note are shared, listed
    // in the order of the first key's degrees.
    EXPECT_EQ (namesOf (Utils::getCommonChords (majorKey ("C"), majorKey ("G"), 3)), chordNames ({ "C maj", "E min", "G maj", "A min" }));
    EXPECT_EQ (namesOf (Utils::getCommonChords (majorKey ("C"), majorKey ("D"), 3)), chordNames ({ "E min", "G maj" }));
    // Relative keys have the same notes and so share all seven triads, while C Major and C Minor
    // have no triad in common.
    EXPECT_EQ (Utils::getCommonChords (majorKey ("C"), minorKey ("A"), 3).size(), 7u);
    EXPECT_TRUE (Utils::getCommonChords (majorKey ("C"), minorKey ("C"), 3).empty());
}

TEST (ModulationPathways, FollowTheRulesOfSharedAndDistantKeys)
{
    struct Case
    {
        Utils::ScalePtr source, destination;
        juce::StringArray pathways;
    };

    // Which rule applies depends on how the keys are related. C and D Major share only G maj and E
    // min, so both orders of these two appear, each closed by A maj, the fifth degree of D. C and
    // A Major share no triad, and there E min leads over to A maj. D Dorian as destination is
    // expected to give no pathway.
    for (const auto& [source, destination, pathways] :
         { Case { majorKey ("C"), minorKey ("A"),
                  { "A min, D min, B dim, E min", "A min, F maj, D min, E min", "A min, B dim, D min, G maj",
                    "A min, D min, F maj, G maj", "A min, D min, E min, D min", "A min, F maj, G maj, D min" } },
           Case { majorKey ("C"), minorKey ("C"), { "A min, G#/Ab maj, A#/Bb maj, G min", "G#/Ab maj, D#/Eb maj, F min, G min7" } },
           Case { majorKey ("C"), majorKey ("A"), { "E min, A maj, D maj, E 7", "E min, A maj, B maj, E 7" } },
           Case { majorKey ("C"), majorKey ("D"), { "G maj, E min, A maj", "E min, G maj, A maj" } },
           Case { majorKey ("F"), majorKey ("D"), { "A min, D maj, G maj, A 7", "A min, D maj, E maj, A 7" } },
           Case { minorKey ("A"), minorKey ("C"), { "D min, D#/Eb maj, F min, G min" } },
           Case { majorKey ("A"), majorKey ("C"), { "C#/Db min, C maj, F maj, G 7", "C#/Db min, C maj, D maj, G 7" } },
           Case { majorKey ("C"), scale ("D Dorian mode"), {} } })
        EXPECT_EQ (pathwayNames (Utils::getAllSuggestedChords (source, destination, 3)), pathways)
            << source->getName() << " to " << destination->getName();

    const auto relative = Utils::getAllSuggestedChords (majorKey ("G"), minorKey ("E"), 3);
    ASSERT_FALSE (relative.empty());
    // The first pathway from C Major to A Minor moved up a fifth: A min, D min, B dim, E min
    // becomes these four, so the relative-key rule does not depend on the tonic.
    EXPECT_EQ (namesOf (relative.front()), chordNames ({ "E min", "A min", "F# dim", "B min" }));

    EXPECT_TRUE (Utils::getAllSuggestedChords (majorKey ("C"), nullptr, 3).empty());
}

TEST (ModulationPathways, EveryOrderingOfFourSharedChordsEndsOnTheCadence)
{
    struct Case
    {
        Utils::ScalePtr destination;
        const char* cadence;
    };

    // Both destinations share four triads with C Major. The closing chord differs in function: D
    // maj is the fifth degree of G, while A#/Bb maj is the fourth degree of F.
    for (const auto& [destination, cadence] : { Case { majorKey ("G"), "D maj" }, Case { majorKey ("F"), "A#/Bb maj" } })
    {
        const auto pathways = Utils::getAllSuggestedChords (majorKey ("C"), destination, 3);
        // Four shared chords can be ordered in 4 x 3 x 2 x 1 = 24 ways.
        ASSERT_EQ (pathways.size(), 24u) << destination->getName();
        auto common = namesOf (Utils::getCommonChords (majorKey ("C"), destination, 3));
        common.sort (false);
        std::set<juce::String> orderings;

        for (const auto& pathway : pathways)
        {
            // Guards the lines below, which take the last chord as the cadence and remove index 4
            // as that same chord.
            ASSERT_EQ (pathway.size(), 5u);
            EXPECT_EQ (nameOf (pathway.back()), cadence);
            auto shared = namesOf (pathway);
            shared.remove (4);
            // Must come before the sort, which would make all orderings look alike. The set drops
            // repeats, so 24 entries from 24 pathways prove that no ordering occurs twice.
            orderings.insert (shared.joinIntoString (","));
            shared.sort (false);
            EXPECT_EQ (shared, common);
        }

        EXPECT_EQ (orderings.size(), 24u);
    }

    // A lies more than six semitones above C, so its chords sit an octave lower.
    const auto toA = Utils::getAllSuggestedChords (majorKey ("C"), majorKey ("A"), 3);
    ASSERT_FALSE (toA.empty());
    // Index 1 is the A maj that follows the opening E min, so it is the first chord belonging to
    // the new key.
    EXPECT_EQ (toA.front()[1]->getOctave(), 2);
}

TEST (ModulationPathways, ScalesWithDegreesTheyCannotNameGiveWholePathwaysOrNone)
{
    // Pentatonic and other short or unusual scales leave degrees without a triad: a pathway that needs
    // one is left out rather than read beyond the scale's chords.
    for (const auto& source : { majorKey ("C"), minorKey ("A"), scale ("C Major Pentatonic scale") })
    {
        for (const auto& destination : MusicTheory::ScalesData::get().getScales())
        {
            // An empty result passes, since a scale may have no pathway at all; only the pathways
            // that are returned get checked.
            for (const auto& pathway : Utils::getAllSuggestedChords (source, destination, 3))
            {
                // Three is the length of the shortest complete pathway in the tables above, such
                // as G maj, E min, A maj, so anything shorter has been cut off.
                EXPECT_GE (pathway.size(), 3u) << source->getName() << " to " << destination->getName();

                for (const auto& chord : pathway)
                    EXPECT_NE (chord, nullptr) << source->getName() << " to " << destination->getName();
            }
        }
    }
}
} // namespace Tonvia::State
