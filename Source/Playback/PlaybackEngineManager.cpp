/*
 * Keeps the playback engines and mixes them block by block. Track creation and deletion move a
 * track's engine in and out of a map that processBlock walks on the audio thread; the engine of a
 * deleted track waits in a second map, which processBlock does not read. A spin lock guards
 * changes to the first map, so a new engine is built and prepared before it enters. The master
 * track's engine is remembered by id, because it alone receives the block's full MIDI.
 */
#include "Playback/PlaybackEngineManager.h"

#include "KeyState/KeyboardStateManager.h"
#include "Playback/EngineHost.h"
#include "Sequencer/SortedKeys.h"
#include "Sequencer/UndoManager.h"
#include "Utilities/Constants.h"

namespace Tonvia::Playback
{
namespace
{
// Matches controller 123 on any channel. All sound off, controller 120, is a separate message and
// does not match.
bool isMidiAllNotesOff (const juce::MidiMessage& message)
{
    return message.isAllNotesOff();
}
} // namespace

PlaybackEngineManager::PlaybackEngineManager (EngineHost& engineHost, Sequencer::UndoManager& undo,
                                              std::shared_ptr<Sequencer::Arrangement> mainArrangement, Start start)
    : host (engineHost),
      undoManager (undo),
      sampleRate (Constants::UNPREPARED_SAMPLE_RATE),
      arrangement (std::move (mainArrangement))
{
    arrangementObserver = std::make_unique<Sequencer::ScopedObserver<PlaybackEngineManager, Sequencer::Arrangement>> (*this, *arrangement);
    const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);

    // Room made up front spares insertEngine from growing the table while the engines stay within
    // reservedEngines, and lets processBlock fill the MIDI buffers without allocating while they
    // stay within midiBufferBytes.
    engines.reserve (reservedEngines);
    allNotesOffMidi.ensureSize (midiBufferBytes);
    forwardingMidi.ensureSize (midiBufferBytes);

    if (start == Start::empty)
        return;

    // The master bus goes in before the tracks, because onTrackCreated looks for it to set a new
    // engine's outputBus.
    insertEngine (std::make_unique<PlaybackEngine> (Sequencer::UidOwner<unsigned int>::takeNextUid (nextEngineId), PlaybackEngine::MasterBus,
                                                    nullptr, host, getSoloCheckFunction(), undoManager));

    for (const auto& track : arrangement->getTracks())
        onTrackCreated (*arrangement, track->getUid());
}

PlaybackEngineManager::~PlaybackEngineManager()
{
    // The observer was made on *arrangement, so it has to go while the arrangement is still held
    // here.
    arrangementObserver.reset();
    arrangement.reset();
    engines.clear();
    setAside.clear();
}

// Takes ownership of the engine and puts it in the mix. The engine's id must not be in the map
// yet, or the insertion fails and the engine is destroyed; deserialize checks this first. The
// caller must not hold engineLock, which is taken here and is not re-entrant.
void PlaybackEngineManager::insertEngine (std::unique_ptr<PlaybackEngine> engine)
{
    const auto id = engine->getUid();

    // Both the node and, when the map must grow, the larger bucket table are made here, so
    // that the lock only relinks nodes.
    EngineMap staging;
    staging.emplace (id, std::move (engine));
    auto node = staging.extract (id);

    EngineMap grown;
    // Counts the new engine in. With 13 engines in 13 buckets and a load factor of 1, 14 > 13
    // holds and a table for 28 is reserved.
    const auto mustGrow = static_cast<float> (engines.size() + 1) > static_cast<float> (engines.bucket_count()) * engines.max_load_factor();

    if (mustGrow)
        grown.reserve (2 * (engines.size() + 1));

    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        if (mustGrow)
        {
            while (! engines.empty())
                grown.insert (engines.extract (engines.begin()));

            // Moving nodes leaves the engines at their addresses, so pointers to them stay valid.
            // After the swap, grown holds the old table, which is freed only once the lock is
            // released.
            std::swap (engines, grown);
        }

        engines.insert (std::move (node));
    }
}

void PlaybackEngineManager::onTrackCreated (Sequencer::Arrangement& arrangementWithTrack, unsigned int trackUid)
{
    // Setting up the engine is part of the track's creation, never an undo step of its own.
    const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);

    if (auto returning = takeSetAsideEngine (trackUid))
    {
        // The manager's prepareToPlay walks only the engines in the mix, so a returning engine may
        // have missed a format change. It is prepared again before it goes back in, under its old
        // id.
        returning->prepareToPlay (sampleRate, blockSize, numChannels);
        returning->updateMidiSequence();
        noteMasterTrackEngine (arrangementWithTrack, trackUid, returning->getUid());
        insertEngine (std::move (returning));
        return;
    }

    auto track = arrangementWithTrack.getTrack (trackUid);
    auto engine = std::make_unique<PlaybackEngine> (Sequencer::UidOwner<unsigned int>::takeNextUid (nextEngineId), PlaybackEngine::TrackEngine,
                                                    track, host, getSoloCheckFunction(), undoManager);
    engine->prepareToPlay (sampleRate, blockSize, numChannels);
    engine->updateMidiSequence();

    for (const auto& [id, other] : engines)
        if (other->getType() == PlaybackEngine::MasterBus)
        {
            engine->getProperties().set<unsigned int> ("outputBus", id, Sequencer::InvisibleAction);
            break;
        }

    // Noted before the insertion, so that the master track's engine already gets the full MIDI in
    // its first block.
    noteMasterTrackEngine (arrangementWithTrack, trackUid, engine->getUid());
    insertEngine (std::move (engine));
}

void PlaybackEngineManager::noteMasterTrackEngine (const Sequencer::Arrangement& arrangementWithTrack, unsigned int trackUid,
                                                   unsigned int engineId)
{
    if (const auto master = arrangementWithTrack.getMasterTrack(); master != nullptr && master->getUid() == trackUid)
        masterTrackEngineId = engineId;
}

// Hands the engine over to the caller, or returns null when no engine was set aside for the track.
// Erasing inside the loop is sound only because the function returns at once.
std::unique_ptr<PlaybackEngine> PlaybackEngineManager::takeSetAsideEngine (unsigned int trackUid)
{
    for (auto entry = setAside.begin(); entry != setAside.end(); ++entry)
        if (entry->second->getAttachedTrackUid() == trackUid)
        {
            auto engine = std::move (entry->second);
            setAside.erase (entry);
            return engine;
        }

    return nullptr;
}

void PlaybackEngineManager::onTrackDeleted (Sequencer::Arrangement&, unsigned int trackUid)
{
    EngineMap::node_type node;
    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        for (auto entry = engines.begin(); entry != engines.end(); ++entry)
            if (entry->second->getType() == PlaybackEngine::TrackEngine && entry->second->getAttachedTrackUid() == trackUid)
            {
                // Extracting only unlinks the node, so nothing is destroyed under the lock.
                // Closing windows and inserting into setAside, which may allocate, wait until it
                // is released.
                node = engines.extract (entry);
                break;
            }
    }

    // Kept whole rather than destroyed: undoing the deletion brings the track back with its
    // sound, and the engine's own earlier undo steps still find it.
    if (! node.empty())
    {
        node.mapped()->closeEditorWindows();
        setAside.insert (std::move (node));
    }
}

void PlaybackEngineManager::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::SpinLock::ScopedLockType lock (engineLock);
    // Cleared before the early return, so that an empty map does not leave the previous block's
    // MIDI to be forwarded again.
    forwardingMidi.clear();
    allNotesOffMidi.clear();

    if (engines.empty())
        return;

    // Gathered before an engine runs, because the master track's engine receives midi by non-const
    // reference. The other engines get just these messages, so their notes can still be ended.
    for (const auto metadata : midi)
        if (isMidiAllNotesOff (metadata.getMessage()))
            allNotesOffMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    PlaybackEngine* masterBus = nullptr;

    for (auto& [id, engine] : engines)
    {
        if (engine->getType() == PlaybackEngine::MasterBus)
        {
            // The map has no useful order, so the bus is only remembered here and runs after the
            // loop, once the tracks have added their sound to the buffer it processes in place. If
            // there were several master buses, only the first one met would run.
            if (masterBus == nullptr)
                masterBus = engine.get();

            continue;
        }

        engine->setCurrentPosition (blockPosition);

        if (engine->getType() == PlaybackEngine::TrackEngine)
            engine->processTrack (buffer, id == masterTrackEngineId ? midi : allNotesOffMidi);
        else
            engine->processBus (buffer, allNotesOffMidi);

        forwardingMidi.addEvents (engine->getForwardingMidi(), 0, buffer.getNumSamples(), 0);
    }

    if (masterBus != nullptr)
    {
        masterBus->setCurrentPosition (blockPosition);
        masterBus->processBus (buffer, allNotesOffMidi);
    }

    auto& keyboard = host.getKeyboardState();
    // The playing keys are rebuilt from nothing in each block, so a note that ended needs no
    // release of its own, and an inaudible engine lights no keys.
    keyboard.setAllKeyState (KeyStateBitSet::ArrangementPlaying, false);

    for (const auto& [id, engine] : engines)
        if (engine->isAudible())
            engine->forEachRunningNote ([&keyboard] (int note) { keyboard.setKeyState (note, KeyStateBitSet::ArrangementPlaying, true); });
}

void PlaybackEngineManager::prepareToPlay (double newSampleRate, int newBlockSize, int newNumChannels)
{
    // Stored as well as passed on, because engines created, returned or restored later are
    // prepared with these values.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    numChannels = newNumChannels;

    const juce::SpinLock::ScopedLockType lock (engineLock);

    for (auto& [id, engine] : engines)
        engine->prepareToPlay (newSampleRate, newBlockSize, newNumChannels);
}

PlaybackEngine* PlaybackEngineManager::getEngine (unsigned int engineId) const
{
    const auto entry = engines.find (engineId);
    return entry != engines.end() ? entry->second.get() : nullptr;
}

// Takes no lock, because callers such as injectMidiForTrack already hold engineLock and a second
// attempt on the same thread would spin forever. The same goes for getEngine, which setChordMute
// reaches under the lock. Engines set aside are not found.
PlaybackEngine* PlaybackEngineManager::findTrackEngine (unsigned int trackUid) const
{
    for (const auto& [id, engine] : engines)
        if (engine->getType() == PlaybackEngine::TrackEngine && engine->getAttachedTrackUid() == trackUid)
            return engine.get();

    return nullptr;
}

PlaybackEngine* PlaybackEngineManager::getEngineForTrack (unsigned int trackUid) const
{
    return findTrackEngine (trackUid);
}

PlaybackEngine* PlaybackEngineManager::findMasterTrackEngine() const
{
    return getEngine (masterTrackEngineId);
}

std::vector<PlaybackEngine*> PlaybackEngineManager::getBusEngines() const
{
    std::vector<PlaybackEngine*> buses;

    for (const auto& [id, engine] : engines)
        if (engine->getType() != PlaybackEngine::TrackEngine)
            buses.push_back (engine.get());

    return buses;
}

// Within one engine the insert moves; between two engines the source keeps its insert and the
// target loads its own instance with a copy of the state. With replace unset, an occupied target
// slot is freed by shifting its neighbours where possible.
void PlaybackEngineManager::moveInsert (int from, unsigned int sourceId, int to, unsigned int targetId, bool replace) const
{
    if (from == to && sourceId == targetId)
        return;

    auto* source = getEngine (sourceId);
    auto* target = getEngine (targetId);

    if (source == nullptr || target == nullptr)
        return;

    const auto id = source->getInsertId (from);
    const auto targetHoldsPlugin = ! target->getInsertId (to).equalsIgnoreCase (Plugin::Constants::NO_PLUGIN_ID);

    if (source == target)
    {
        if (! replace && targetHoldsPlugin)
        {
            source->swapInsertIndices (from, to);

            // The swap put the insert in place but left the displaced one at from; these swaps
            // restore the order of the rest. Moving slot 0 to 3 in A B C D gives D B C A, then B D
            // C A, then B C D A.
            if (from < to)
                for (int j = from; j <= to - 2; ++j)
                    source->swapInsertIndices (j, j + 1);
            else
                for (int i = from; i >= to + 2; --i)
                    source->swapInsertIndices (i, i - 1);
        }
        else
        {
            // Clearing the target slot first means that the swap brings the empty slot back to
            // from.
            source->setInsertId (Plugin::Constants::NO_PLUGIN_ID, to);
            source->swapInsertIndices (from, to);
        }

        return;
    }

    // A full target has no slot to shift into, so this is skipped and setInsertId below replaces
    // what the slot holds.
    if (! replace && targetHoldsPlugin && target->getNumInsertsLoaded() < PlaybackEngine::numInserts)
    {
        int empty = 0;

        while (empty < PlaybackEngine::numInserts && target->hasInsertLoaded (empty))
            ++empty;

        // Walks the empty slot to the wanted one; at most one of the two loops runs. With X Y in
        // slots 0 and 1 and to = 0, empty is 2, and the swaps 2-1 and 1-0 leave slot 0 free with X
        // Y in 1 and 2.
        for (int j = empty; j > to; --j)
            target->swapInsertIndices (j, j - 1);

        for (int j = empty; j < to; ++j)
            target->swapInsertIndices (j, j + 1);
    }

    const auto state = source->hasInsertLoaded (from) ? source->getHostedState (from) : juce::MemoryBlock();
    target->setInsertId (id, to);

    if (source->hasInsertLoaded (from) && target->hasInsertLoaded (to))
        target->setHostedState (to, state);
}

void PlaybackEngineManager::copyInstrument (unsigned int sourceId, unsigned int targetId) const
{
    if (sourceId == targetId)
        return;

    auto* source = getEngine (sourceId);
    auto* target = getEngine (targetId);

    if (source == nullptr || target == nullptr)
        return;

    // Slot -1 stands for the instrument. The state is passed on only if the target's plug-in
    // loaded too; a built-in sound is copied by its id alone.
    const auto fromPlugin = source->hasHostedInstrument();
    const auto state = fromPlugin ? source->getHostedState (-1) : juce::MemoryBlock();
    target->setInstrumentId (source->getInstrumentId());

    if (fromPlugin && target->hasHostedInstrument())
        target->setHostedState (-1, state);
}

void PlaybackEngineManager::updateTrackMidiSequences()
{
    for (auto& [id, engine] : engines)
        engine->updateMidiSequence();
}

// Holds the manager weakly, so a deferral that outlives it ends without effect.
PlaybackEngineManager::ScopedSequenceDeferral::ScopedSequenceDeferral (std::weak_ptr<PlaybackEngineManager> managerToDefer)
    : manager (std::move (managerToDefer))
{
    if (const auto deferred = manager.lock())
        deferred->deferSequenceUpdates (true);
}

PlaybackEngineManager::ScopedSequenceDeferral::~ScopedSequenceDeferral()
{
    if (const auto deferred = manager.lock())
        deferred->deferSequenceUpdates (false);
}

void PlaybackEngineManager::deferSequenceUpdates (bool shouldDefer)
{
    // Includes the engines set aside: a track deleted during a deferral moves its engine to
    // setAside, and that engine must hear of the end too, or it would come back still deferred.
    for (auto* map : { &engines, &setAside })
        for (auto& [id, engine] : *map)
            engine->deferSequenceUpdates (shouldDefer);
}

void PlaybackEngineManager::setChordMute (bool shouldMute)
{
    const juce::SpinLock::ScopedLockType lock (engineLock);

    if (auto* engine = findMasterTrackEngine())
        engine->setChordMute (shouldMute);
}

void PlaybackEngineManager::endAllRunningNotes()
{
    const juce::SpinLock::ScopedLockType lock (engineLock);

    for (auto& [id, engine] : engines)
        if (engine->getType() == PlaybackEngine::TrackEngine)
            engine->endRunningNotes();
}

// The result says whether an engine plays the track, not whether a note was sounding. The notes
// end in the engine's next block.
bool PlaybackEngineManager::endRunningNotesForTrack (unsigned int trackUid)
{
    const juce::SpinLock::ScopedLockType lock (engineLock);
    auto* engine = findTrackEngine (trackUid);

    if (engine != nullptr)
        engine->endRunningNotes();

    return engine != nullptr;
}

bool PlaybackEngineManager::injectMidiForTrack (unsigned int trackUid, const juce::MidiBuffer& midi)
{
    const juce::SpinLock::ScopedLockType lock (engineLock);
    auto* engine = findTrackEngine (trackUid);

    if (engine != nullptr)
        engine->injectExtraMidi (midi);

    return engine != nullptr;
}

// Tells an engine whether another one is soloed, leaving out itself and master buses. With only
// engine 3 soloed, the answer is true for engine 2 and false for engine 3. The function captures
// this, so it must not be called after the manager is gone.
std::function<bool (unsigned int)> PlaybackEngineManager::getSoloCheckFunction()
{
    return [this] (unsigned int engineId)
    {
        for (const auto& [id, engine] : engines)
            if (id != engineId && engine->getType() != PlaybackEngine::MasterBus && engine->isTrackSoloed())
                return true;

        return false;
    };
}

Sequencer::SerializedData PlaybackEngineManager::serialize() const
{
    std::vector<Sequencer::SerializedData> list;

    // In id order: a saved state must not depend on hashing.
    for (const auto* entry : Sequencer::getSortedEntries (engines))
        list.push_back (entry->second->serialize());

    Sequencer::SerializedData data;
    data.set ("engines", list);
    return data;
}

// Replaces the whole set of engines, including those set aside. Without a list under "engines" the
// manager ends up with none.
void PlaybackEngineManager::deserialize (const Sequencer::SerializedData& data)
{
    EngineMap old;
    old.reserve (reservedEngines);
    {
        const juce::SpinLock::ScopedLockType lock (engineLock);
        // The old engines leave the map under the lock but are destroyed after it, so the audio
        // thread does not wait for their destruction. The map swapped in already has its reserved
        // table.
        std::swap (engines, old);
    }
    old.clear();
    setAside.clear();

    masterTrackEngineId = 0;
    const auto entry = data.getValues().find ("engines");
    const auto* list = entry != data.getValues().end() ? std::get_if<std::vector<Sequencer::SerializedData>> (&entry->second) : nullptr;

    if (list != nullptr)
    {
        for (const auto& element : *list)
        {
            auto engine = std::make_unique<PlaybackEngine> (host, getSoloCheckFunction(), undoManager);
            engine->deserialize (element);
            engine->prepareToPlay (sampleRate, blockSize, numChannels);

            // When two stored engines share a uid, the first is kept and the later one dropped.
            if (engines.find (engine->getUid()) == engines.end())
                insertEngine (std::move (engine));
        }
    }

    if (const auto master = arrangement->getMasterTrack())
        if (auto* engine = findTrackEngine (master->getUid()))
            masterTrackEngineId = engine->getUid();

    // New ids must not meet restored ones: engines 2 and 5 make the next id 6, and no engines make
    // it 1.
    nextEngineId = 1;

    for (const auto& [id, engine] : engines)
        nextEngineId = std::max (nextEngineId, id + 1);
}
} // namespace Tonvia::Playback
