/*
 * Sweeps the harmony functions over the major and minor key of each note in the catalogue, testing
 * rules that must hold everywhere instead of single examples. Three tests check musical
 * properties: transforms that undo themselves, secondary dominants, and voice leading that keeps a
 * triad complete. The last one takes a snapshot of the shared chords, runs the generators and
 * compares, because chords are handed around by pointer and a change in place would reach every
 * later user.
 */
#include "HarmonyTestSupport.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Tonvia::State
{
using namespace Testing;

namespace
{
    // Keys come in pairs, major at even indices and minor at odd ones; the pairing in the last
    // test builds on that.
    std::vector<Utils::ScalePtr> allMajorAndMinorKeys()
    {
        std::vector<Utils::ScalePtr> keys;

        for (const auto& root : MusicTheory::NotesData::get().getNotes())
        {
            keys.push_back (majorKey (root->getName()));
            keys.push_back (minorKey (root->getName()));
        }

        return keys;
    }

    using ChordState = std::tuple<int, int, std::vector<int>>;

    // Octave, inversion and MIDI notes of every catalogue chord and of every chord the keys' caches hold.
    std::vector<ChordState> sharedChordStates (const std::vector<Utils::ScalePtr>& keys)
    {
        std::vector<ChordState> result;
        // Stores copies of the values, not the chord pointer, so a chord changed later cannot
        // change the snapshot with it.
        const auto add = [&result] (const Utils::ConstChordPtr& chord)
        { result.emplace_back (chord->getOctave(), chord->getInversionIdx(), chord->getMidiNotes()); };

        for (const auto& [root, chords] : MusicTheory::ChordsData::get().getChordsPerNote())
            for (const auto& chord : chords)
                add (chord);

        for (const auto& key : keys)
            for (const auto& note : key->getNotes())
                for (const auto& chord : key->getChordsForNote (note))
                    add (chord);

        return result;
    }

    // The loop walks a second list from getDiatonicChords, since appending to triads while
    // iterating over it would invalidate the iterators. Duplicates are kept: the relative of C maj
    // is A min, which is already a diatonic triad of C major.
    Utils::ChordList triadsAndTheirTransforms (const Utils::ScalePtr& key)
    {
        auto triads = key->getDiatonicChords (3);

        for (const auto& triad : key->getDiatonicChords (3))
            for (const auto& transform : Utils::getAllNeoRiemannianChords (triad))
                triads.push_back (transform);

        return triads;
    }

    // Results are thrown away on purpose. The calls matter only for what they might do to the
    // chords they were given or looked up.
    void runEveryGenerator (const Utils::ScalePtr& key, const Utils::ScalePtr& other)
    {
        for (int numNotes = 3; numNotes <= 7; ++numNotes)
        {
            Utils::fetchChordsGroupFromMusicData (key, numNotes);
            Utils::getAllTwoChords (key, numNotes, 3);
            Utils::getSecondaryScaleChords (key, other, numNotes, 3);
        }

        Utils::getAllFiveChords (key, 3);
        Utils::getAllSuggestedChords (key, other, 3);
        Utils::getTransposedChords (key->getDiatonicChords (3), key, other);

        // The casts walk the subcategory values 0 to 6, here and in the inversion loop, so a value
        // added beyond 6 is not covered until the bound is raised.
        for (int degree = 0; degree < 7; ++degree)
            for (const auto& chord : Utils::getVariationChords (key, static_cast<VariationSubcategory> (degree), 4))
                Utils::getRelatedChords (chord);

        for (int inversion = 0; inversion < 7; ++inversion)
            Utils::getInversionChords (key, static_cast<InversionSubcategory> (inversion), 4);

        for (int mode = 0; mode < 7; ++mode)
            Utils::getModalChords (key, 4, mode);

        Utils::getParallelChords (key, 4);
        Utils::getNegativeHarmonyChords (key, 4);
        Utils::getDominantChords (key, 4);
        Utils::getSubdominantChords (key, 4);

        for (const auto& chord : key->getChordsForNote (key->getNote()))
        {
            Utils::getAllMediantsChords (chord, 4);

            // preserveVoices2 rewrites its second argument, so a transform that was itself a
            // shared chord would show up as a difference in the snapshot.
            for (const auto& transform : Utils::getAllNeoRiemannianChords (chord))
                Utils::preserveVoices2 (chord, transform);
        }
    }
} // namespace

TEST (HarmonySweep, ParallelLeadingToneAndRelativeAreTheirOwnInverses)
{
    for (const auto& key : allMajorAndMinorKeys())
    {
        for (const auto& triad : triadsAndTheirTransforms (key))
        {
            // Input chords are reduced to their plain triad first, because that is the form in
            // which the double transform is compared.
            const auto basic = nameOf (Utils::getMajorOrMinorBasicTriad (triad));

            // Each transform applied twice must lead back: P takes C maj to C min and back, L goes
            // by way of E min and R by way of A min.
            for (const auto* name : { "P", "L", "R" })
                EXPECT_EQ (nameOf (Utils::neoRiemannianTransformChord (Utils::neoRiemannianTransformChord (triad, name), name)), basic)
                    << key->getName() << ": " << name << " of " << nameOf (triad);
        }
    }
}

TEST (HarmonySweep, TheSecondaryDominantOfEveryDegreeIsADominantSeventhAFifthAbove)
{
    for (const auto& key : allMajorAndMinorKeys())
    {
        const auto fives = Utils::getAllFiveChords (key, 3);
        // Has to stop the test on failure, since the loop uses one index for both lists.
        ASSERT_EQ (fives.size(), key->getNotes().size()) << key->getName();

        for (size_t degree = 0; degree < fives.size(); ++degree)
        {
            EXPECT_EQ (fives[degree]->getChordType()->name, "7") << key->getName() << " degree " << degree + 1;
            // Seven semitones up, wrapped to one octave: for B, pitch 11, the sum 18 becomes 6,
            // which is F#.
            EXPECT_EQ (fives[degree]->getRoot()->getPitch(), (key->getNotes()[degree]->getPitch() + 7) % 12)
                << key->getName() << " degree " << degree + 1;
        }
    }
}

TEST (HarmonySweep, EveryPreservedTriadMoveSoundsAllThreePitchClasses)
{
    for (const auto& key : allMajorAndMinorKeys())
    {
        const auto triads = triadsAndTheirTransforms (key);

        for (const auto& previous : triads)
        {
            for (const auto& target : triads)
            {
                // A new copy for each pair, because the call below revoices it in place while
                // target is still needed for the comparison and for later pairs.
                auto next = std::make_shared<MusicTheory::Chord> (Utils::ConstChordPtr (target));
                Utils::preserveVoices2 (previous, next);
                const auto notes = next->getMidiNotes();

                EXPECT_EQ (pitchClassesOf (notes), pitchClassesOf (target->getMidiNotes()))
                    << key->getName() << ": " << nameOf (previous) << " to " << nameOf (target);
                // Checked apart from the pitch classes, which are reduced to one of each: a triad
                // with a doubled note would pass the check above.
                EXPECT_EQ (notes.size(), 3u) << key->getName() << ": " << nameOf (previous) << " to " << nameOf (target);
            }
        }
    }
}

TEST (HarmonySweep, NoGeneratorChangesACatalogueOrCachedChord)
{
    const auto keys = allMajorAndMinorKeys();
    const auto before = sharedChordStates (keys);

    // The key count is even, so 7i + 5 turns an even index into an odd one and the reverse, also
    // after the modulo. Each major key is thus paired with a minor one and each minor with a
    // major; index 0 goes with 5.
    for (size_t i = 0; i < keys.size(); ++i)
        runEveryGenerator (keys[i], keys[(i * 7 + 5) % keys.size()]);

    // Compared inside EXPECT_TRUE, so a failure does not print both long lists.
    EXPECT_TRUE (sharedChordStates (keys) == before);
}
} // namespace Tonvia::State
