/*
 * Times one subject notifying 1, 10 or 100 observers, and marks the run as failed if the
 * allocation count moves during the loop. beat() hands notify a lambda that calls onBeat on an
 * observer, and each BeatCounter ties itself to the metronome through its ScopedObserver member.
 */
#include "Support/AllocationCounter.h"

#include "Sequencer/ScopedObserver.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Tonvia::Sequencer;

class Metronome : public ISubject
{
public:
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        virtual void onBeat (const Metronome&, int beat) = 0;
    };

    void beat (int number)
    {
        notify<Observer> ([this, number] (Observer* observer) { observer->onBeat (*this, number); });
    }
};

class BeatCounter : public Metronome::Observer
{
public:
    explicit BeatCounter (Metronome& metronome) : scope (*this, metronome) {}

    void onBeat (const Metronome&, int beat) override { benchmark::DoNotOptimize (sum += beat); }

private:
    long sum = 0;
    // Declared after sum, so sum is already initialised when *this is handed over.
    ScopedObserver<BeatCounter, Metronome> scope;
};

void ISubjectNotify (benchmark::State& state)
{
    // Must outlive the counters, which hold a scope on it; locals are destroyed in reverse order.
    Metronome metronome;
    std::vector<std::unique_ptr<BeatCounter>> counters;

    for (auto i = 0; i < state.range (0); ++i)
        counters.push_back (std::make_unique<BeatCounter> (metronome));

    // Read after the setup, to leave out the allocations made by make_unique and the vector's
    // growth.
    const auto allocationsBefore = Tonvia::Test::getAllocationCount();
    auto beat = 0;

    for (auto _ : state)
        metronome.beat (++beat);

    const auto allocations = Tonvia::Test::getAllocationCount() - allocationsBefore;
    state.counters["allocations"] = static_cast<double> (allocations);

    if (allocations != 0)
        state.SkipWithError ("a notification allocated");
}

BENCHMARK (ISubjectNotify)->Arg (1)->Arg (10)->Arg (100);
} // namespace
