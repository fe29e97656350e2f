#pragma once

#include "Playback/PlaybackEngine.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Tonvia::Playback
{
class EngineHost;

/** Owns the playback engines of the main arrangement: one per track, created with the
    tracks, and the master bus over their mix. Per block it runs every engine, collects the
    MIDI they forward and lights the keys they sound. A deleted track's engine is set aside
    whole, so that undoing the deletion brings back its sound, plug-ins and undo history.

    The engine map changes only on the message thread, under the engine lock, and never
    allocates or frees there: entries move in and out as node handles. The audio thread
    reaches engines only under the same lock, through the operations marked below. */
class PlaybackEngineManager : public Sequencer::Arrangement::Observer,
                              public Sequencer::Serializable
{
public:
    /** What a new manager starts with. */
    enum class Start
    {
        /** The master bus and an engine per track. */
        withEngines,
        /** No engine: for a manager that reads saved engines next, which replace any it has. */
        empty
    };

    /** Creates the master bus (id 1) and one engine per track of the arrangement, in order, or
        no engine as start says. */
    PlaybackEngineManager (EngineHost& host, Sequencer::UndoManager& undoManager, std::shared_ptr<Sequencer::Arrangement> arrangement,
                           Start start = Start::withEngines);

    /** Stops observing and destroys every engine. */
    ~PlaybackEngineManager() override;

    /** A track that returns (undo of its deletion) gets back its set-aside engine; any other
        gets a new engine with the built-in sound. */
    void onTrackCreated (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;

    /** Takes the track's engine out of the block, closes its plug-ins' windows and sets it aside. */
    void onTrackDeleted (Sequencer::Arrangement& arrangement, unsigned int trackUid) override;
    void onTransformCreated (Sequencer::Arrangement&, unsigned int) override {}
    void onTransformDeleted (Sequencer::Arrangement&, unsigned int) override {}

    /** Audio thread: the position of the coming block. */
    void setCurrentPlayhead (const juce::AudioPlayHead::PositionInfo& position) noexcept { blockPosition = position; }

    /** Audio thread: renders every engine into buffer; only the master track's engine hears
        midi, the others its All-Notes-Off messages. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** The MIDI of the last block for the host. */
    const juce::MidiBuffer& getForwardingMidi() const noexcept { return forwardingMidi; }

    /** Stores the format and prepares every engine. */
    void prepareToPlay (double sampleRate, int blockSize, int numChannels);

    /** The engine with the id. Message thread. */
    PlaybackEngine* getEngine (unsigned int engineId) const;

    /** The first track engine attached to the track. Message thread. */
    PlaybackEngine* getEngineForTrack (unsigned int trackUid) const;

    /** Every engine that is not a track engine. Message thread. */
    std::vector<PlaybackEngine*> getBusEngines() const;

    /** Drags an insert from one slot to another of the same or another engine; replace is true
        for a drop onto a slot, false for a drop between slots. */
    void moveInsert (int sourceSlot, unsigned int sourceEngineId, int targetSlot, unsigned int targetEngineId, bool replace) const;

    /** Gives the target the source's instrument, a hosted one with its state. */
    void copyInstrument (unsigned int sourceEngineId, unsigned int targetEngineId) const;

    /** Every engine renders its track again. Message thread. */
    void updateTrackMidiSequences();

    /** Message thread: while it lives, the manager's engines render their tracks once, at its
        end, instead of at every clip change; for a change that reaches many clips at once. */
    class ScopedSequenceDeferral
    {
    public:
        /** Defers the sequence updates of every engine of the manager, if it still exists. */
        explicit ScopedSequenceDeferral (std::weak_ptr<PlaybackEngineManager> manager);

        /** Renders the tracks whose clips changed meanwhile. */
        ~ScopedSequenceDeferral();

    private:
        std::weak_ptr<PlaybackEngineManager> manager;

        JUCE_DECLARE_NON_COPYABLE (ScopedSequenceDeferral)
    };

    /** Audio thread: chord-mutes the master track's engine (or lets it play again). */
    void setChordMute (bool shouldMute);

    /** Audio thread: ends the running notes of every track engine at its next block. */
    void endAllRunningNotes();

    /** Audio thread: ends the running notes of the track's engine at its next block; false
        when the track has no engine. */
    bool endRunningNotesForTrack (unsigned int trackUid);

    /** Audio thread: adds the MIDI to the block of the track's engine; false when the track
        has no engine. */
    bool injectMidiForTrack (unsigned int trackUid, const juce::MidiBuffer& midi);

    /** True for an engine id when another engine that is not the master bus is soloed. Called
        by the engines inside processBlock. */
    std::function<bool (unsigned int)> getSoloCheckFunction();

    /** "engines": one element per engine. */
    Sequencer::SerializedData serialize() const override;

    /** Replaces every engine by those of the data. */
    void deserialize (const Sequencer::SerializedData& data) override;

private:
    using EngineMap = std::unordered_map<unsigned int, std::unique_ptr<PlaybackEngine>>;

    static constexpr size_t reservedEngines = 24;
    static constexpr int midiBufferBytes = 1024 * 1024;

    void insertEngine (std::unique_ptr<PlaybackEngine> engine);
    PlaybackEngine* findTrackEngine (unsigned int trackUid) const;
    PlaybackEngine* findMasterTrackEngine() const;
    void noteMasterTrackEngine (const Sequencer::Arrangement& arrangementWithTrack, unsigned int trackUid, unsigned int engineId);
    std::unique_ptr<PlaybackEngine> takeSetAsideEngine (unsigned int trackUid);
    void deferSequenceUpdates (bool shouldDefer);

    EngineHost& host;
    Sequencer::UndoManager& undoManager;
    double sampleRate;
    int blockSize = 512;
    int numChannels = 2;
    juce::MidiBuffer allNotesOffMidi;
    unsigned int nextEngineId = 1;
    juce::SpinLock engineLock;
    EngineMap engines;
    // The engines of deleted tracks, until their track comes back; never processed.
    EngineMap setAside;
    unsigned int masterTrackEngineId = 0;
    juce::AudioPlayHead::PositionInfo blockPosition;
    juce::MidiBuffer forwardingMidi;
    std::shared_ptr<Sequencer::Arrangement> arrangement;
    std::unique_ptr<Sequencer::ScopedObserver<PlaybackEngineManager, Sequencer::Arrangement>> arrangementObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngineManager)
};
} // namespace Tonvia::Playback
