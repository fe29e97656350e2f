#include "Suggest/ShuffleVector.h"

#include <random>
#include <utility>

namespace Tonvia::Suggest
{
namespace
{
std::mt19937& getEngine()
{
    static std::mt19937 engine { std::random_device {}() };
    return engine;
}
} // namespace

void shuffleVector (std::vector<std::shared_ptr<MusicTheory::Chord>>& chords)
{
    if (chords.size() < 2)
        return;

    auto& engine = getEngine();

    // Forward Fisher-Yates: place at i one of the entries not placed yet.
    for (std::size_t i = 0; i + 1 < chords.size(); ++i)
    {
        std::uniform_int_distribution<std::size_t> pick (0, chords.size() - 1 - i);
        std::swap (chords[i], chords[i + pick (engine)]);
    }
}
} // namespace Tonvia::Suggest
