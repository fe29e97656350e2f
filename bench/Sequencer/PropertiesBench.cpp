/*
 * Times one read and three kinds of write on a single key in a bag of 24 integer properties. The
 * writes differ in whether the value changes and in the action context passed with it.
 */
#include "Sequencer/Properties.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
using namespace Tonvia::Sequencer;

// A bag the size of a transform's, with the key under test among the others.
struct FilledBag
{
    FilledBag()
    {
        for (auto i = 0; i < 24; ++i)
            properties.set ("parameter" + std::to_string (i), i, InvisibleAction);
    }

    // Must stay above properties, which is constructed from it: members are initialised in
    // declaration order.
    UndoManager manager { 30000, 30 };
    Properties properties { manager };
};

void PropertiesGet (benchmark::State& state)
{
    FilledBag bag;

    for (auto _ : state)
        benchmark::DoNotOptimize (bag.properties.getOrDefault ("parameter12", 0));
}

void PropertiesSetEqualValue (benchmark::State& state)
{
    FilledBag bag;
    constexpr ActionContext userEdit { true, true, true, true };

    // FilledBag stored 12 under this key, so no pass changes the value.
    for (auto _ : state)
        bag.properties.set ("parameter12", 12, userEdit);
}

void PropertiesSetNewValueUnrecorded (benchmark::State& state)
{
    FilledBag bag;
    auto value = 0;

    // The first pass replaces 12 with 1, the next 1 with 2, so no pass meets an equal value.
    for (auto _ : state)
        bag.properties.set ("parameter12", ++value, InvisibleAction);
}

void PropertiesSetNewValueRecorded (benchmark::State& state)
{
    FilledBag bag;
    constexpr ActionContext userEdit { true, true, true, true };
    auto value = 0;

    for (auto _ : state)
        bag.properties.set ("parameter12", ++value, userEdit);
}

BENCHMARK (PropertiesGet);
BENCHMARK (PropertiesSetEqualValue);
BENCHMARK (PropertiesSetNewValueUnrecorded);
BENCHMARK (PropertiesSetNewValueRecorded);
} // namespace
