#pragma once

#include "Bind/Model.h"
#include "Playback/LiveMotionWorker.h"
#include "Playback/MidiSequencePlayer.h"
#include "Playback/PlayedNotes.h"
#include "Playback/QueuedPlaybackManager.h"
#include "Playback/SequenceInfo.h"
#include "Sequencer/Project.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Transforms/Transform.h"
#include "Utilities/DoubleBuffer.h"
#include "Utilities/ObjectFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace Tonvia::Playback
{
class LiveHost;
class PlaybackEngineManager;

/** Plays music at once, outside the timeline: a clip or track the editor auditions, the chord
    bound to a key, or the notes held on the MIDI input turned into the global motion. One
    sequence plays at a time; it goes into the block's MIDI (which the master track's engine
    plays) or, for a clip of a further track of the main arrangement, into that track's engine.

    The audio thread never allocates, frees or waits here. Sequences reach it finished: queued
    clips from the message thread, bound chords as copies the key-binding model made ahead,
    played notes from the motion worker. What it lets go goes to a queue of retired sequences
    that the timer frees; every step that could retire one first checks that the queue has
    room, and otherwise waits for a later block. */
class LivePlaybackEngine : public Sequencer::ISubject,
                           public Sequencer::Project::Observer,
                           public Bind::Model::Observer,
                           public Sequencer::Transform::Observer,
                           public juce::Timer
{
public:
    /** Hears on the message thread what plays. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** What plays changed; all zeros when playback ended. For a whole track `clipUid` is 0. */
        virtual void playbackStarted (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid, Source source)
        {
            juce::ignoreUnused (arrangementUid, trackUid, clipUid, source);
        }
    };

    /** What plays, as published to the message thread; all zero when nothing plays. */
    struct PlaybackState
    {
        unsigned int arrangementUid = 0;
        unsigned int trackUid = 0;
        unsigned int clipUid = 0;
        bool isHeldChord = false;
        bool isTrack = false;
        Source source = Source::None;

        bool operator== (const PlaybackState&) const = default;
    };

    /** Registers with the key-binding model and the host's project and starts the 20 Hz timer. */
    explicit LivePlaybackEngine (LiveHost& host);
    ~LivePlaybackEngine() override;

    /** Observes the project and takes its global motion; called again after a state restore. */
    void setProject (Sequencer::Project& project);

    /** The sample rate of the host's preparation. */
    void prepareToPlay (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    /** Message thread: queue a whole track, a clip, or a stop request. */
    void addTrackToQueue (unsigned int arrangementUid, unsigned int trackUid) { queue.addTrackToQueue (arrangementUid, trackUid); }
    void addClipToQueue (unsigned int arrangementUid, unsigned int clipUid, bool forceReplay) { queue.addClipToQueue (arrangementUid, clipUid, forceReplay); }
    void stopClip (unsigned int arrangementUid, unsigned int clipUid) { queue.stopClip (arrangementUid, clipUid); }

    /** Stops at the next block when forced or latch is off. */
    void stopPlayback (bool force) noexcept;

    /** Audio thread: the play settings, from the parameter reactions. A change of latch or
        chords-only stops what plays. */
    void setChordDuration (double quarterNotes) noexcept { chordDuration = quarterNotes; }
    void setRetrigger (bool on) noexcept { retrigger = on; }
    void setLatch (bool on) noexcept;
    void setChordsOnly (bool on) noexcept;
    void setPlayQuantize (bool on) noexcept { playQuantize = on; }
    void setQuantizeToChordDuration (bool on) noexcept { quantizeToChordDuration = on; }

    /** Any thread: while on, nothing of the live sequence is heard, but it advances. */
    void setChordMute (bool on) noexcept { chordMute.store (on); }

    /** Any thread: whether the chord mute is on. */
    bool isChordMuted() const noexcept { return chordMute.load(); }

    /** Audio thread: the position of the coming block. */
    void setCurrentPlayhead (const juce::AudioPlayHead::PositionInfo& position) noexcept { playhead = position; }

    /** Audio thread: takes the presses and releases of bound keys out of the block. The block's
        first call: `manager` is the engine manager it renders (null when there is none), taken
        anew because a restore may have replaced the previous block's one. */
    void processBoundKeys (juce::MidiBuffer& midi, PlaybackEngineManager* manager) noexcept;

    /** Audio thread: plays the block. `manager` is the engine manager the block renders next
        (null when there is none): a clip of a further track is injected into its engine. */
    void process (int numSamples, juce::MidiBuffer& midi, PlaybackEngineManager* manager) noexcept;

    /** The elapsed fraction of what plays (0 to 1); -1 when nothing plays. */
    float getNormalizedDurationElapsed() const noexcept { return player.getNormalizedElapsedDuration(); }

    /** What plays, as the timer last saw it. */
    PlaybackState getCurrentlyPlayingClip() const noexcept { return displayedState; }

    /** Message thread: refreshes what plays, frees retired sequences and follows the motion. */
    void timerCallback() override;

    void onBoundKeysChanged (const std::vector<std::uint8_t>& keys) override;
    void onGlobalTransformCreated (Sequencer::Project& project, unsigned int uid) override;
    void onTransformNeedsReapply (Sequencer::Transform& transform) override;
    void onTransformPropertyChanged (Sequencer::Transform& transform, const std::string& key, const std::any& value, const std::optional<std::any>& oldValue) override;

    /** Blocks until the motion worker has answered every request (for tests and benchmarks). */
    void waitForPlayedNotes() const { worker.waitUntilIdle(); }

private:
    // Which bound-key index each note number plays; -1 for none.
    struct BoundKeyTable
    {
        std::array<std::int16_t, 128> indexOfKey;
        bool any = false;

        BoundKeyTable() { indexOfKey.fill (-1); }
    };

    static constexpr int midiBufferBytes = 1024 * 1024;
    static constexpr int retiredCapacity = 1024;
    static constexpr int retiredPerStep = 3; // the next, the current and the player's old sequence

    bool canRetire() const noexcept { return numOverflow == 0 && retired.getFreeSpace() >= retiredPerStep; }
    void flushOverflow() noexcept;
    void drainRetired();
    void retire (std::unique_ptr<juce::MidiMessageSequence> sequence) noexcept;
    void release (std::unique_ptr<juce::MidiMessageSequence> sequence, const std::optional<SequenceInfo>& origin) noexcept;
    void replaceNext (SequenceInfo&& next) noexcept;
    void refreshTimeBase() noexcept;
    void reset() noexcept;
    void resetSequence() noexcept;
    void resetInjection() noexcept;
    void swapSequence() noexcept;
    bool processSequence (int numSamples, juce::MidiBuffer& output) noexcept;
    void processMidiInput (const juce::MidiMessage& message) noexcept;
    void processBoundKey (const juce::MidiMessage& message) noexcept;
    void takeQueuedRequest() noexcept;
    void takePlayedNotes() noexcept;
    void publishState() noexcept;
    void observeMotion (const std::shared_ptr<Sequencer::Transform>& transform);
    void updateMotionCopy();

    LiveHost& host;
    MidiSequencePlayer player;
    std::optional<SequenceInfo> nextSequence;
    std::optional<SequenceInfo> currentSequence;
    juce::MidiBuffer outputBuffer, injectionBuffer, noteOffBuffer;

    double chordDuration = 1.0;
    bool retrigger = false;
    std::atomic<bool> latch { false };
    bool chordsOnly = false;
    bool playQuantize = false;
    bool quantizeToChordDuration = false;
    std::atomic<bool> chordMute { false };
    std::atomic<bool> resetRequested { false };
    bool injecting = false;

    PlaybackState displayedState;
    DoubleBuffer<PlaybackState, false> publishedState;

    PlayedNotes heldNotes, latchedNotes;
    bool playedNotesWanted = false;
    std::uint32_t playedNotesTag = 0;      // of the latest request to the worker
    std::uint32_t firstWantedTag = 1;      // answers to older requests are stale

    juce::AudioPlayHead::PositionInfo playhead;
    double sampleRate = -1.0;
    double bpm = -1.0;
    std::int64_t samplePosition = 0;

    BoundKeyTable boundKeys;
    DoubleBuffer<BoundKeyTable, true> boundKeyTables;
    std::unique_ptr<Sequencer::ScopedObserver<LivePlaybackEngine, Bind::Model>> modelObserver;

    QueuedPlaybackManager queue;
    // The engine manager of the block being rendered; never used after that block.
    PlaybackEngineManager* engineManager = nullptr;
    ObjectFifo<juce::MidiMessageSequence*> retired { retiredCapacity };
    std::array<juce::MidiMessageSequence*, retiredPerStep * 4> overflow {}; // while the queue is full
    size_t numOverflow = 0;

    // The global motion: followed on the message thread, applied by the worker; the audio
    // thread only reads whether it takes the input.
    std::weak_ptr<Sequencer::Transform> motionTransform;
    std::unique_ptr<Sequencer::ScopedObserver<LivePlaybackEngine, Sequencer::Project>> projectObserver;
    std::unique_ptr<Sequencer::ScopedObserver<LivePlaybackEngine, Sequencer::Transform>> motionObserver;
    std::atomic<bool> motionTakesInput { false };
    LiveMotionWorker worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LivePlaybackEngine)
};
} // namespace Tonvia::Playback
