#pragma once

#include "Bind/Mode.h"
#include "Parameters/KeysLockType.h"
#include "Playback/SequenceInfo.h"
#include "Plugin/ParameterManager.h"
#include "Sequencer/NoteSequence.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Track.h"
#include "State/Browse.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

namespace Tonvia::Playback
{
class LiveHost;
}

namespace Tonvia::Bind
{
/** Binds the clips of one track (the zone) to keyboard keys laid out from a base key along a
    key pattern, and with live suggestions the first chords of the suggestion row to keys above
    them. Playing a bound key plays its clip's MIDI, prepared here ahead of time.

    The setters are called by the parameter reactions on the audio thread: they only store the
    value and raise a flag. A message-thread timer (`handlePendingChanges`) resolves the zone,
    exports the clips and lays out the keys, all outside the lock, and swaps the results in
    under it, so the audio thread, which only tries the lock, never finds it held for long.
    Each entry keeps two ready copies of its MIDI that the audio thread takes away, so a key
    press moves a sequence and never copies one; a copy that has played comes back through
    `takeBack`, and the timer refills the ones that did not. */
class Model : public Sequencer::ISubject,
              public Sequencer::Track::Observer,
              public Sequencer::NoteSequence::Observer,
              public State::Browse::Listener,
              public ParameterManager::Listener,
              private juce::Timer
{
public:
    /** Hears of every new list of bound keys, on the message thread. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** The keys in the order of the bound clips, then the suggestion keys; a key that would
            lie past 255 is 255. The list is valid during the call only. */
        virtual void onBoundKeysChanged (const std::vector<std::uint8_t>& keys) { juce::ignoreUnused (keys); }
    };

    /** Nothing bound, octave 2, white keys; listens to the Browse model and starts the timer. */
    explicit Model (Playback::LiveHost& host);
    ~Model() override;

    /** Re-announces the keys when the editor page ("main_tabs") or Create view ("create_mode")
        changes; the parameter manager tells it on the message thread. */
    void listenToParameterManager();

    /** Any thread: the zone to bind (a "bind_zone" choice index). */
    void setBoundZone (int zone) noexcept;

    /** Any thread: the key pattern. */
    void setMode (Mode mode) noexcept;

    /** Any thread: the octave of the base key (0 to 7). */
    void setOctave (int octave) noexcept;

    /** Any thread: the semitones added to the base key (-12 to 12). */
    void setSemitones (int semitones) noexcept;

    /** Any thread: the keys-lock type; the chord types lay the keys out on black keys. */
    void setKeysLockType (Parameters::KeysLockType type) noexcept;

    /** Message thread: turns the suggestion keys on or off, from the next audio block on;
        ignored on any other thread. */
    void setLiveSuggestMode (bool on);

    /** Whether the suggestion keys are on. */
    bool isLiveSuggestMode() const noexcept { return liveSuggest.load(); }

    /** Audio thread, every block: a pending rebuild becomes due for the timer. */
    void update() noexcept;

    /** Message thread: the row whose master track the suggestions come from. */
    void setSuggestArrangement (const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    /** Audio thread: the entry of that index with one of its ready sequences, moved out, and the
        main arrangement's track whose engine plays it (0 for the block's MIDI); nothing when the
        lock is busy, the index is outside the list or no copy is ready. */
    std::optional<Playback::SequenceInfo> getBoundSequence (int index) noexcept;

    /** Audio thread: takes back a sequence that `getBoundSequence` handed out for the item
        `played` names, once it has played, with the velocities of the entry's own sequence again,
        so that the next press of the key finds it ready without waiting for the timer. Leaves the
        sequence with the caller when the lock is busy, the entry is gone or changed, or none of
        its copies is missing. */
    void takeBack (const Playback::ClipInfo& played, std::unique_ptr<juce::MidiMessageSequence>& sequence) noexcept;

    /** The current keys. */
    std::vector<std::uint8_t> getBoundKeys() const;

    /** Message thread: applies what the setters and `update` raised, and refills the ready
        copies; the timer calls it. */
    void handlePendingChanges();

    void onClipAttached (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipDetached (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipMoved (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onClipResized (Sequencer::Track&, unsigned int) override { rebuild(); }
    void onNoteSequenceChanged (Sequencer::NoteSequence& sequence) override;
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** How many ready copies each entry holds. */
    static constexpr int readyCopies = 2;

private:
    struct Entry
    {
        Playback::SequenceInfo clip;
        std::array<std::unique_ptr<juce::MidiMessageSequence>, readyCopies> ready;
    };

    struct Binding
    {
        unsigned int arrangementUid = 0;
        unsigned int trackUid = 0;
    };

    void timerCallback() override { handlePendingChanges(); }

    void resolveZone (int zone);
    void attachTrack();
    void rebuild();
    std::vector<unsigned int> getSuggestionClips() const;
    Entry makeEntry (unsigned int arrangementUid, unsigned int trackUid, unsigned int clipUid) const;
    void prepare (Entry& entry) const;
    void refillReadyCopies();
    void updateKeys();
    std::vector<std::uint8_t> makeKeys (int boundCount, int suggestionCount) const;
    Mode getEffectiveMode() const noexcept;
    void announce (const std::vector<std::uint8_t>& keys);

    Playback::LiveHost& host;
    juce::CriticalSection lock;

    // Written by the setters on any thread, read by the timer.
    std::atomic<int> pendingZone { -1 };
    std::atomic<int> mode { 0 };
    std::atomic<int> octave { 2 };
    std::atomic<int> semitones { 0 };
    std::atomic<int> keysLockType { 0 };
    std::atomic<bool> keysChanged { false };
    std::atomic<bool> dirty { true };
    std::atomic<bool> rebuildDue { false };
    std::atomic<bool> copiesTaken { false };
    std::atomic<bool> liveSuggest { false };

    // Message thread.
    Binding binding;
    int boundClipCount = -1;
    std::shared_ptr<MusicTheory::Scale> scale;
    std::unique_ptr<Sequencer::ScopedObserver<Model, Sequencer::Track>> trackObserver;
    std::unique_ptr<Sequencer::ScopedObserver<Model, Sequencer::Track>> suggestionObserver;
    std::list<Sequencer::ScopedObserver<Model, Sequencer::NoteSequence>> sequenceObservers;
    std::weak_ptr<Sequencer::Arrangement> suggestArrangement;
    bool listensToParameters = false;

    // Under the lock.
    std::vector<Entry> entries;
    std::vector<std::uint8_t> boundKeys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Model)
};
} // namespace Tonvia::Bind
