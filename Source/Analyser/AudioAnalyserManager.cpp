/*
 * Carries detected chords into the target arrangement: a clear deletes the clips already there,
 * then the chords are appended in order. Nothing happens once the arrangement is gone.
 */
#include "Analyser/AudioAnalyserManager.h"

#include "Analyser/DetectedChordClips.h"
#include "Sequencer/Arrangement.h"

namespace Tonvia
{
AudioAnalyserManager::~AudioAnalyserManager()
{
    shutDownAnalysis();
}

void AudioAnalyserManager::recordingUpdated (bool clear, const Chords& chords)
{
    const auto arrangement = targetArrangement.lock();

    if (arrangement == nullptr)
        return;

    if (clear)
        Analysis::DetectedChordClips::deleteAll (*arrangement);

    for (const auto& chord : chords)
        Analysis::DetectedChordClips::append (*arrangement, chord);
}
} // namespace Tonvia
