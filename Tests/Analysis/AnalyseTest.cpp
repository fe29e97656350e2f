/*
 * Checks how Analyse ranks scales for a set of notes or chords. A test hands over its input, calls
 * one of the runs and then fetches the published list, in which a result that compares less stands
 * nearer the front. The quick run and the single-result run are held against each other, and
 * AnalyseResult is also built by hand so that its counts and ordering can be checked apart from a
 * run. The last test keeps an old list alive and reads from a second thread while later runs
 * publish new ones.
 */
#include "Analysis/Analyse.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"
#include "../MusicTheory/ScaleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace Tonvia::MusicTheory
{
namespace
{
using namespace Testing;

// Takes at most `count` names from the front; a shorter result list gives fewer names instead of
// reading past its end.
std::vector<juce::String> scaleNames (const Analyse::Results& results, size_t count)
{
    std::vector<juce::String> names;

    for (size_t i = 0; i < count && i < results.size(); ++i)
        names.push_back (results[i].getScale()->getName());

    return names;
}

// The analyser dies on return, but the shared pointer keeps its result list alive for the caller.
std::shared_ptr<const Analyse::Results> runOn (std::initializer_list<const char*> noteNames)
{
    Analyse analyse;
    analyse.setNotes (notes (noteNames));
    analyse.run();
    return analyse.getResults();
}

// The list has three states: null before a run and after clear, empty after a run that had no
// notes, and filled otherwise. Callers have to tell null from empty.
TEST (Analyse, ResultListLifecycle)
{
    Analyse analyse;
    EXPECT_EQ (analyse.getResults(), nullptr);

    analyse.run();
    ASSERT_NE (analyse.getResults(), nullptr);
    EXPECT_TRUE (analyse.getResults()->empty());

    analyse.setNotes (notes ({ "C" }));
    analyse.quickRunSingleResult();
    EXPECT_EQ (analyse.getResults()->size(), 1u);

    analyse.clear();
    EXPECT_EQ (analyse.getResults(), nullptr);
    EXPECT_TRUE (analyse.getNotes().empty());
    EXPECT_TRUE (analyse.getChords().empty());
}

TEST (Analyse, ChordsGiveTheirVoicingNotesOnce)
{
    Analyse analyse;
    analyse.setNotes (notes ({ "B" }));
    // The chords' notes replace the B set before. C major gives C, E, G; A minor is A, C, E, of
    // which only A is new, so it goes last.
    analyse.setChords ({ chord ("C", "maj"), chord ("A", "min") });
    EXPECT_EQ (namesOf (analyse.getNotes()), juce::StringArray ({ "C", "E", "G", "A" }));
    EXPECT_EQ (analyse.getChords().size(), 2u);

    analyse.setChords ({ chord ("D", "min") });
    EXPECT_EQ (namesOf (analyse.getNotes()), juce::StringArray ({ "D", "F", "A" }));

    // Semitones 4, 7 and 12 become E, G and C: the 12 wraps to pitch class C, and the order of the
    // voicing is kept, not sorted.
    analyse.setChords ({ std::make_shared<Chord> (std::make_shared<Voicing> (std::vector<int> { 4, 7, 12 }, "song", 0, 0)) });
    EXPECT_EQ (namesOf (analyse.getNotes()), juce::StringArray ({ "E", "G", "C" }));

    // Chords without notes add nothing.
    analyse.setChords ({ std::make_shared<Chord> (std::make_shared<Voicing> (std::vector<int> {}, "song", 0, 0)) });
    EXPECT_TRUE (analyse.getNotes().empty());
}

TEST (Analyse, RanksScalesForCEG)
{
    const auto results = runOn ({ "C", "E", "G" });

    ASSERT_EQ (results->size(), 820u);
    EXPECT_EQ (scaleNames (*results, 8), (std::vector<juce::String> { "C Major scale", "E Minor scale", "G Major scale", "A Minor scale",
                                                                      "F Major scale", "D Minor scale", "C Harmonic Major scale",
                                                                      "E Harmonic Minor scale" }));

    const auto& best = results->front();
    // C major holds all three notes. C is its tonic and G its fifth, so each of those counts is 1,
    // while E adds to neither.
    EXPECT_EQ (best.getNotes().size(), 3u);
    EXPECT_EQ (best.getTonicNoteCount(), 1);
    EXPECT_EQ (best.getFifthNoteCount(), 1);
    EXPECT_EQ (best.getRecordedData()->notes.size(), 3u);

    // Checks neighbours only: no result may rank before the one ahead of it. Ties pass, since
    // equal results are not less than each other either way.
    for (size_t i = 1; i < results->size(); ++i)
        EXPECT_FALSE ((*results)[i] < (*results)[i - 1]) << i;
}

TEST (Analyse, QuickRunsKeepTheCommonFamilies)
{
    Analyse analyse;
    analyse.setNotes (notes ({ "C", "E", "G" }));
    analyse.quickRun();
    const auto results = analyse.getResults();

    ASSERT_FALSE (results->empty());
    EXPECT_LT (results->size(), 336u);
    EXPECT_EQ (results->front().getScale(), scale ("C Major scale"));

    for (const auto& result : *results)
    {
        const auto& family = result.getScale()->getType()->parentScaleName;
        EXPECT_TRUE (family == "major" || family == "harmonic major" || family == "harmonic minor" || family == "melodic minor") << family;
    }

    analyse.quickRunSingleResult();
    ASSERT_EQ (analyse.getResults()->size(), 1u);
    EXPECT_EQ (analyse.getResults()->front().getScale(), scale ("C Major scale"));

    // Without notes the single-result run still publishes a list, an empty one, so the result of
    // the run before does not linger.
    analyse.setNotes ({});
    analyse.quickRunSingleResult();
    EXPECT_TRUE (analyse.getResults()->empty());
}

TEST (Analyse, SingleResultRanksLikeTheFirstOfTheQuickRun)
{
    // The single-result run skips scales that cannot win; it must still agree with the full ranking.
    const std::vector<std::vector<std::shared_ptr<Chord>>> progressions {
        { chord ("C", "maj"), chord ("F", "maj"), chord ("G", "maj"), chord ("C", "maj") },
        { chord ("A", "min"), chord ("D", "min"), chord ("E", "maj"), chord ("A", "min") },
        { chord ("D", "min7"), chord ("G", "7"), chord ("C", "maj7"), chord ("F#/Gb", "dim") },
        { chord ("E", "min"), chord ("C", "maj"), chord ("B", "maj"), chord ("D#/Eb", "aug") },
        { chord ("C", "maj") },
    };
    const std::vector<std::vector<std::shared_ptr<Note>>> noteSets { notes ({ "C", "E", "G", "C" }), notes ({ "A", "C", "E", "G#/Ab" }),
                                                                     notes ({ "D" }), notes ({ "C#/Db", "F", "B" }) };

    // Runs both kinds on the same input and compares their first results. Neither may rank before
    // the other, which is weaker than naming the same scale: scales that tie on every key may be
    // picked differently by the two runs. A failing ASSERT leaves only this lambda, so the loops
    // below go on with their next input.
    const auto agree = [] (Analyse& analyse)
    {
        analyse.quickRun();
        const auto all = analyse.getResults();
        analyse.quickRunSingleResult();
        const auto single = analyse.getResults();
        ASSERT_EQ (single->size(), all->empty() ? 0u : 1u);
        if (! all->empty())
        {
            EXPECT_FALSE (all->front() < single->front());
            EXPECT_FALSE (single->front() < all->front());
        }
    };

    Analyse analyse;
    for (const auto& progression : progressions)
    {
        analyse.setChords (progression);
        agree (analyse);
    }
    for (const auto& noteSet : noteSets)
    {
        // Clearing drops the chords of the last progression, so that the note sets are ranked on
        // their notes alone.
        analyse.clear();
        analyse.setNotes (noteSet);
        agree (analyse);
    }
}

TEST (Analyse, SingleNoteRanksItsRootFirst)
{
    // With one note every scale containing it is a result, so the expected size is counted from
    // the scale data and not written down as a number.
    const auto results = runOn ({ "D" });
    const auto& scales = ScalesData::get().getScales();
    const auto holdingD = std::count_if (scales.begin(), scales.end(), [] (const auto& each) { return each->containsNote (note ("D")); });
    ASSERT_EQ (results->size(), static_cast<size_t> (holdingD));

    // The two tie, as the end of the test shows, so they are compared as a set and their order is
    // left open.
    const std::set<juce::String> topTwo { (*results)[0].getScale()->getName(), (*results)[1].getScale()->getName() };
    EXPECT_EQ (topTwo, (std::set<juce::String> { "D Major scale", "D Minor scale" }));

    // The first 77 places all belong to scales rooted on D, ahead of scales that merely contain
    // it.
    for (size_t i = 0; i < 77; ++i)
        EXPECT_EQ ((*results)[i].getScale()->getNote(), note ("D")) << i;

    // Past the D roots, higher priority comes first and equal priority goes by root name. The loop
    // starts at 78 because it looks back one place: the pair 76 and 77 crosses from the D roots to
    // the others, where priority may jump up again.
    for (size_t i = 78; i < results->size(); ++i)
    {
        const auto& before = *(*results)[i - 1].getScale();
        const auto& after = *(*results)[i].getScale();
        ASSERT_TRUE (before.getType()->priority > after.getType()->priority
                     || (before.getType()->priority == after.getType()->priority && before.getNote()->getName() <= after.getNote()->getName()))
            << before.getName() << " / " << after.getName();
    }

    // Same root and priority: neither ranks first.
    EXPECT_FALSE ((*results)[0] < (*results)[1]);
    EXPECT_FALSE ((*results)[1] < (*results)[0]);
}

TEST (Analyse, ChordCountsOnlyForChordsInTheScale)
{
    // C minor needs D#/Eb, which C major lacks, so of the four chords three count: C on the tonic,
    // G and G7 on the fifth.
    const auto recorded = std::make_shared<const AnalyseResult::RecordedData> (
        AnalyseResult::RecordedData { notes ({ "C", "E", "G", "D#/Eb" }),
                                      { chord ("C", "min"), chord ("C", "maj"), chord ("G", "maj"), chord ("G", "7") } });
    const AnalyseResult cMajor (scale ("C Major scale"), notes ({ "C", "E", "G" }), recorded);

    EXPECT_EQ (cMajor.getChords().size(), 3u);
    EXPECT_EQ (cMajor.getTonicChordCount(), 1);
    EXPECT_EQ (cMajor.getFifthChordCount(), 2);
    EXPECT_FALSE (cMajor.isFirstChordOnTonic());   // C min is first but not in the scale
    EXPECT_EQ (cMajor.getTonicNoteCount(), 1);
    EXPECT_EQ (cMajor.getFifthNoteCount(), 1);

    const auto onTonic = std::make_shared<const AnalyseResult::RecordedData> (
        AnalyseResult::RecordedData { notes ({ "C", "E", "G" }), { chord ("C", "maj") } });
    EXPECT_TRUE (AnalyseResult (scale ("C Major scale"), notes ({ "C", "E", "G" }), onTonic).isFirstChordOnTonic());

    // Equal on every key: neither ranks first.
    const auto twoNotes = std::make_shared<const AnalyseResult::RecordedData> (AnalyseResult::RecordedData { notes ({ "C", "G" }), {} });
    const AnalyseResult major (scale ("C Major scale"), notes ({ "C", "G" }), twoNotes);
    const AnalyseResult minor (scale ("C Minor scale"), notes ({ "C", "G" }), twoNotes);
    EXPECT_FALSE (major < minor);
    EXPECT_FALSE (minor < major);

    // A copy is moved, so cMajor itself stays intact. The move must also reset the source: its
    // counts drop to 0 and its first-chord flag to false, instead of keeping the old numbers
    // beside emptied lists.
    auto moved = cMajor;
    const auto target = std::move (moved);
    EXPECT_EQ (target.getFifthChordCount(), 2);
    EXPECT_EQ (moved.getFifthChordCount(), 0);
    EXPECT_EQ (moved.getTonicNoteCount(), 0);
    EXPECT_FALSE (moved.isFirstChordOnTonic());
}

TEST (Analyse, ChordsRankScales)
{
    Analyse analyse;
    analyse.setChords ({ chord ("C", "maj7"), chord ("D", "min7"), chord ("G", "7") });
    analyse.run();
    const auto results = analyse.getResults();

    ASSERT_FALSE (results->empty());
    EXPECT_EQ (results->front().getScale(), scale ("C Major scale"));
    EXPECT_EQ (results->front().getChords().size(), 3u);
    EXPECT_TRUE (results->front().isFirstChordOnTonic());
    // The other modes of the same notes follow; the one on the first chord's root would lead without it.
    EXPECT_EQ (results->front().getNotes().size(), (*results)[1].getNotes().size());
}

TEST (Analyse, PublishedListsOutliveLaterRuns)
{
    Analyse analyse;
    analyse.setNotes (notes ({ "C", "E", "G" }));
    analyse.run();
    // Holding this pointer keeps the first list alive through the later runs. Its address cannot
    // be reused meanwhile, so the pointer comparison at the end really shows that a new list was
    // published.
    const auto first = analyse.getResults();

    std::atomic<bool> done { false };
    std::thread reader ([&] {
        while (! done.load())
        {
            // The reader keeps its own reference while it iterates, so a run that publishes a new
            // list cannot free the one being read.
            if (const auto current = analyse.getResults())
            {
                for (const auto& result : *current)
                    ASSERT_NE (result.getScale(), nullptr);
            }
        }
    });

    for (const char* root : { "D", "F#/Gb", "A", "C" })
    {
        analyse.setNotes (notes ({ root }));
        analyse.run();
    }

    // The reader leaves its loop only on this flag, so it has to be set before the join or the
    // test would never end.
    done = true;
    reader.join();

    ASSERT_EQ (first->size(), 820u);
    EXPECT_EQ (first->front().getScale(), scale ("C Major scale"));
    EXPECT_NE (analyse.getResults(), first);
    EXPECT_EQ (analyse.getResults()->front().getRecordedData()->notes.size(), 1u);
}
} // namespace
} // namespace Tonvia::MusicTheory
