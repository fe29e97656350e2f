#include "Sequencer/Transforms/Melodic.h"
#include "MusicTheory/ScalesData.h"
#include "Support/ExpressionFixtures.h"
#include "Support/ProjectFixture.h"
#include "Support/TransformedNotes.h"
#include "Utilities/Constants.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Tonvia::Sequencer;
using namespace Tonvia::Sequencer::Expression;

// A line of 64 sixteenths over the eight notes of a C major octave.
std::shared_ptr<const Tonvia::Data::ExpressionSet> sixtyFourEvents (const juce::String& folder)
{
    Tonvia::Test::PhraseFixture phrase { .name = "Bench", .folder = folder, .subfolder = "Bench", .notes = { 60, 62, 64, 65, 67, 69, 71, 72 },
                                         .baseScale = "C Major scale" };

    for (int i = 0; i < 64; ++i)
        phrase.events.push_back ({ (i * 3) % 8, i * 120, 120, 80 + i % 40 });

    return Tonvia::Test::makeExpressionSet (phrase);
}

// One chord slice through the melodic motion; argument 1 takes the mode search (a melody set
// over a major seventh), 0 the key-analysis fallback (a phrase set over a suspended chord).
void MelodicSlice (benchmark::State& state)
{
    const auto modeSearch = state.range (0) != 0;
    Tonvia::Test::ProjectFixture fixture;
    const auto motion = Transform::make_shared<MelodicTransform> (1, fixture.project, fixture.undoManager, true, Tonvia::State::Constants::INVALID_UUID);
    const auto set = sixtyFourEvents (modeSearch ? "Melody" : "Phrases");
    const auto keys = modeSearch ? std::vector<unsigned char> { 48, 52, 55, 59 } : std::vector<unsigned char> { 48, 50, 55 };
    const auto chord = std::make_shared<Chord> (keys);
    chord->setScale (Tonvia::MusicTheory::ScalesData::get().getScaleFromName ("C Major scale"));
    const auto slice = Tonvia::Test::inChord (Tonvia::Test::notesWithKeys (keys), chord);

    for (auto _ : state)
    {
        auto notes = slice;
        benchmark::DoNotOptimize (motion->applyMelodicTransform (notes, set, chord, PhrasePlayMode::Chord, PhrasePlayStyle::Melody, 0, 1.0));
        benchmark::DoNotOptimize (notes.data());
    }
}
BENCHMARK (MelodicSlice)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);
} // namespace
