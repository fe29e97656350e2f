/*
 * Times what the Browse and Create page models recompute after a click, run against a fake host
 * and without any UI. Each benchmark puts the host's parameters and managers in place first, then
 * calls the setter or update that a click would reach. Several loops alternate between inputs, so
 * that consecutive passes select something different. The managers must outlive the loop, since
 * they are what the selection changes drive.
 */
#include "State/AllScalesFilters.h"
#include "State/CreateArrangementManager.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Arrangement.h"
#include "State/BrowseTrackManager.h"

#include "Support/FakeStateHost.h"

#include <benchmark/benchmark.h>

// Each click's recompute must leave room in a 16 ms frame to paint: a Browse scale change with the
// Create page showing 8 ms, the scale-chords row alone 2 ms, a chord-set pick with the lock 4 ms, a
// destination change over 16 chords 4 ms, a circle-of-fifths scale change 8 ms, one neo-Riemannian
// row with minimised movement 1 ms, filtering all scales after a key click 1 ms.
namespace Tonvia::State
{
namespace
{
using Manager = CreateArrangementManager;

MusicTheory::ScaleId scaleNamed (const char* name)
{
    return MusicTheory::ScalesData::get().getScaleFromName (name)->getScaleId();
}

// The Create page showing, with modal, mediant, a locked Explore row and five coloured Colors rows.
struct CreatePage
{
    // Both parameters are set before makeManager(), so the manager finds them in place when it is
    // built. The Explore lock is a call on the manager itself and has to follow.
    CreatePage()
    {
        host.setParameter ("main_tabs", 1.0f);
        host.setParameter ("neo_riemannian_minimize_movement", 1.0f);
        host.makeManager().exploreLockToggle (true);
    }

    Tonvia::Test::FakeStateHost host;
};

void BM_BrowseScaleChangeWithTheCreatePage (benchmark::State& state)
{
    CreatePage page;
    // Even passes select C major and odd ones E minor, so no pass selects the scale that is
    // already current.
    const std::array scales { scaleNamed ("C Major scale"), scaleNamed ("E Minor scale") };
    size_t index = 0;

    for (auto _ : state)
        page.host.browse.setSelectedScale (scales[index++ % 2]);
}
BENCHMARK (BM_BrowseScaleChangeWithTheCreatePage)->Unit (benchmark::kMillisecond);

void BM_ScaleChordsRow (benchmark::State& state)
{
    CreatePage page;
    BrowseTrackManager row (page.host, page.host.scaleChords->getMasterTrack(), page.host.browse, false);
    // CreatePage left this at 1.0, with the Create page showing. Changing it before the loop keeps
    // that page's work out of a benchmark meant for the row alone.
    page.host.setParameter ("main_tabs", 0.0f);
    const std::array scales { scaleNamed ("D Major scale"), scaleNamed ("B Minor scale") };
    size_t index = 0;

    for (auto _ : state)
        page.host.browse.setSelectedScale (scales[index++ % 2]);
}
BENCHMARK (BM_ScaleChordsRow)->Unit (benchmark::kMillisecond);

void BM_ChordSetPickWithTheLock (benchmark::State& state)
{
    Tonvia::Test::FakeStateHost host;
    // The lock is on before the row manager is built and before the first scale is selected.
    host.setParameter ("chord_set_lock", 1.0f);
    auto chordSetRow = host.project.makeArrangement ({ "", "chord_set", false, true });
    BrowseTrackManager row (host, host.project.makeTrack (*chordSetRow, true), host.browse, true);
    host.browse.setSelectedScale (scaleNamed ("G Major scale"));
    std::vector<juce::Uuid> sets;

    // Keeps just the factory sets that yield eight chords, so each pass handles the same number of
    // chords whichever set is picked.
    for (const auto& [uuid, set] : host.data.chordSets.getCatalogue().factoryChordSetsByUuid)
        if (set->getChords (3).size() == 8)
            sets.push_back (uuid);

    size_t index = 0;

    // Cycles through the collected sets. The modulo needs at least one set to have passed the
    // filter.
    for (auto _ : state)
        host.browse.setChordSet (sets[index++ % sets.size()]);
}
BENCHMARK (BM_ChordSetPickWithTheLock)->Unit (benchmark::kMillisecond);

void BM_DestinationChangeOver16Chords (benchmark::State& state)
{
    CreatePage page;
    auto& manager = *page.host.manager;
    page.host.browse.setSelectedScale (scaleNamed ("C Major scale"));
    const auto diatonic = MusicTheory::ScalesData::get().getScaleFromName ("C Major scale")->getDiatonicChords (3);

    // Fills 16 positions by cycling through the diatonic chords: with seven of them, index 7
    // returns to the first chord and index 15 takes the second.
    for (auto index = 0; index < 16; ++index)
        manager.createAndAttachClip (page.host.main, diatonic[static_cast<size_t> (index) % diatonic.size()], nullptr, index, Manager::batchEnd);

    // A minor has the same notes as the C major source while D major does not, so the loop
    // alternates between a close and a more distant destination.
    const std::array destinations { scaleNamed ("A Minor scale"), scaleNamed ("D Major scale") };
    size_t index = 0;

    for (auto _ : state)
        page.host.create.setSelectedDestinationScale (destinations[index++ % 2]);
}
BENCHMARK (BM_DestinationChangeOver16Chords)->Unit (benchmark::kMillisecond);

void BM_CircleOfFifthsScaleChange (benchmark::State& state)
{
    CreatePage page;
    page.host.browse.setSelectedScale (scaleNamed ("C Major scale"));
    const auto c = scaleNamed ("C Major scale");

    for (auto _ : state)
        page.host.create.setSelectedScale (c);
}
BENCHMARK (BM_CircleOfFifthsScaleChange)->Unit (benchmark::kMillisecond);

void BM_NeoRiemannianRowMinimised (benchmark::State& state)
{
    // Supplies the minimised movement: its constructor turns that parameter on before the manager
    // exists.
    CreatePage page;
    const auto chord = MusicTheory::ChordsData::get().getChordFromName ("E", "maj");

    for (auto _ : state)
        page.host.manager->updateNeoRiemannianArrangement (0, chord);
}
BENCHMARK (BM_NeoRiemannianRowMinimised)->Unit (benchmark::kMillisecond);

void BM_FilterAllScalesAfterAKeyClick (benchmark::State& state)
{
    Tonvia::Test::RegisteredParameters parameters;
    AllScalesFilters filters (parameters.manager);
    // Key 4 stays selected throughout while the loop toggles key 7. The selection therefore
    // alternates between both keys and key 4 alone, and the filter never sees the same selection
    // twice running.
    filters.setParameter (AllScalesFilters::IsKeySelected, 4, 1.0f);
    auto on = true;

    for (auto _ : state)
    {
        filters.setParameter (AllScalesFilters::IsKeySelected, 7, on ? 1.0f : 0.0f);
        on = ! on;
        benchmark::DoNotOptimize (filters.createNewFilteredScales());
    }
}
BENCHMARK (BM_FilterAllScalesAfterAKeyClick)->Unit (benchmark::kMillisecond);
} // namespace
} // namespace Tonvia::State
