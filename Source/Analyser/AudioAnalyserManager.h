#pragma once

#include "Analyser/AudioAnalyser.h"

namespace Tonvia::Sequencer
{
class Arrangement;
}

namespace Tonvia
{
/** The processor's audio chord recorder: every detected chord becomes a one-bar chord clip
    on the master track of the target arrangement, each edit an undo step of its own. */
class AudioAnalyserManager : public AudioAnalyser
{
public:
    AudioAnalyserManager() = default;
    ~AudioAnalyserManager() override;

    /** Sets the arrangement that receives the clips (the processor's "analyse" arrangement). */
    void setTargetArrangement (std::weak_ptr<Sequencer::Arrangement> arrangement) { targetArrangement = std::move (arrangement); }

    /** Appends a clip per chord, after emptying the target when `clear` is set; nothing when
        the target has gone. */
    void recordingUpdated (bool clear, const Chords& chords) override;

private:
    std::weak_ptr<Sequencer::Arrangement> targetArrangement;
};
} // namespace Tonvia
