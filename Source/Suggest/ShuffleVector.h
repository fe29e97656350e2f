#pragma once

#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
}

namespace Tonvia::Suggest
{
/** Puts the chords into a uniformly random order, in place. One Mersenne Twister serves the
    whole process, seeded once from the system's nondeterministic random device, so
    successive calls never repeat a sequence. Message thread only. */
void shuffleVector (std::vector<std::shared_ptr<MusicTheory::Chord>>& chords);
} // namespace Tonvia::Suggest
