/*
 * Gathers the chords of the master track's clips on a timer tick and hands their scale ranking to
 * the browser model. Edits and the switch only leave marks; timerCallback collects them and update
 * does the whole run. The arrangement is locked afresh for each run, so a missing arrangement or
 * master track simply ends it.
 */
#include "Suggest/AutoDetectMode.h"

#include "MusicTheory/Chord.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/Chord.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/UndoManager.h"
#include "State/Browse.h"

namespace Tonvia::Suggest
{
AutoDetectMode::AutoDetectMode (std::weak_ptr<Sequencer::Arrangement> arrangementToWatch, State::Browse& browseToTell,
                                Sequencer::UndoManager& undoManagerToUse)
    : undoManager (undoManagerToUse), browse (browseToTell), arrangement (std::move (arrangementToWatch))
{
    if (const auto watched = arrangement.lock())
        if (const auto master = watched->getMasterTrack())
            masterObservation = std::make_unique<Sequencer::ScopedObserver<AutoDetectMode, Sequencer::Track>> (*this, *master);

    startTimer (timerIntervalMs);
}

AutoDetectMode::~AutoDetectMode()
{
    stopTimer();
}

void AutoDetectMode::setAutoDetect (bool shouldDetect) noexcept
{
    enabled = shouldDetect;
    // Stored after enabled, so a tick that sees the request also sees detection on. Switching off
    // withdraws a request still waiting.
    enableRequested = shouldDetect;
}

void AutoDetectMode::timerCallback()
{
    // Cleared before the run, so a request made from another thread while update works is kept for
    // the next tick.
    const auto requested = enableRequested.exchange (false);

    if (requested || updatePending)
    {
        updatePending = false;
        update();
    }
}

void AutoDetectMode::update()
{
    const auto watched = arrangement.lock();

    if (! enabled || watched == nullptr)
        return;

    const auto master = watched->getMasterTrack();

    if (master == nullptr)
        return;

    const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);
    std::vector<std::shared_ptr<MusicTheory::Chord>> chords;

    for (const auto uid : master->getClips())
        if (const auto clip = watched->getClip (uid))
            if (const auto& sequence = clip->getNoteSequence(); sequence != nullptr && sequence->properties.getOrDefault ("isChord", false))
                if (const auto chord = sequence->getChord()->getInternalChord (true))
                    chords.push_back (std::make_shared<MusicTheory::Chord> (chord));

    analyse.setChords (chords);
    analyse.run();
    browse.setNewAnalysis (analyse.getResults(), true);
}
} // namespace Tonvia::Suggest
