#pragma once

#include "Analysis/Analyse.h"
#include "Bind/Model.h"
#include "Parameters/KeysLockType.h"
#include "Playback/LivePlaybackEngine.h"
#include "Playback/Transport.h"
#include "Sequencer/ScopedObserver.h"
#include "State/Browse.h"
#include "Utilities/DoubleBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace Tonvia::Sequencer
{
class Chord;
}

namespace Tonvia::Playback
{
class LiveHost;

/** Lets any key sound a note that fits: on the audio thread it rewrites the incoming note-ons
    and note-offs by the lock type (moved to or kept within the selected scale, the white keys
    as the scale's degrees, or as the notes, extensions or scale of the chord that plays last),
    and remembers per channel and key which note it sent, so that every release ends exactly
    the note its press started. Other messages pass untouched.

    Everything the audio thread reads of the scales, the chord and the bound keys is a plain
    table built by the 20 Hz timer and handed over through a double buffer; the timer also sets
    the keyboard's marks and labels. */
class KeysLock : public State::Browse::Listener,
                 public Bind::Model::Observer,
                 public LivePlaybackEngine::Observer,
                 public Transport::Observer,
                 public juce::Timer
{
public:
    /** The most notes a chord or its extension keeps. */
    static constexpr int maxChordNotes = 16;

    /** The last chord played, as the audio thread uses it. */
    struct ChordInfo
    {
        std::array<std::uint8_t, maxChordNotes> chordNotes {};
        int numChordNotes = 0;
        std::array<std::uint8_t, maxChordNotes> extensionNotes {}; ///< the chord extended up to the thirteenth
        int numExtensionNotes = 0;
    };

    /** The value of a key that is dropped. */
    static constexpr int dropped = 255;

    /** Observes the host's Browse model, key-binding model, live playback engine and transport
        and starts the timer. */
    explicit KeysLock (LiveHost& host);
    ~KeysLock() override;

    /** Audio thread: rewrites the block's notes in place. */
    void process (juce::MidiBuffer& midi) noexcept;

    /** Audio thread: the note a note message plays under the type, 0 to 127, or 255 to drop. */
    int processMessage (const juce::MidiMessage& message, Parameters::KeysLockType type) const noexcept;

    /** Any thread: the lock type and the power switch. */
    void setType (Parameters::KeysLockType type) noexcept;
    void setBypass (bool shouldBypass) noexcept;

    /** Message thread: the editor shows a view in which the lock must not act. */
    void setBypassFromGui (bool shouldBypass) noexcept;

    /** Any thread: whether the editor's view keeps the lock from acting. */
    bool isBypassedFromGui() const noexcept { return guiBypass.load(); }

    /** Message thread: marks (or unmarks) every bound key for the keyboard's edit mode. */
    void toggleBoundKeysForEditMode (bool on);

    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;
    void onBoundKeysChanged (const std::vector<std::uint8_t>& keys) override;
    void runningStateChanged (bool running) override { transportRunning.store (running); }
    void playbackStarted (unsigned int, unsigned int, unsigned int, Source) override {}

    /** Message thread: takes the chord that plays last, then rebuilds the tables, the marks and
        the labels after any change. */
    void timerCallback() override;

    /** Message thread: finds the chord that plays last, on the timeline under the playhead or
        live; true when a new chord was taken. */
    bool updateLastChordPlayed();

    /** Message thread: takes the chord (null for none), its scale and its extension. */
    bool updateLastChordPlayed (const std::shared_ptr<Sequencer::Chord>& chord);

    /** Message thread: labels the keys by the type. */
    bool updateKeyNames() const;

private:
    // The tables the audio thread maps keys with.
    struct Maps
    {
        ChordInfo chord;
        std::array<bool, 128> bound {};
        bool hasScale = false;
        std::uint16_t scaleMask = 0;
        std::array<int, 12> offsets {};
        std::array<std::uint8_t, 127> scaleKeyMap {};
        bool hasChordScale = false;
        std::array<std::uint8_t, 127> chordScaleKeyMap {};
    };

    struct LiveItem
    {
        unsigned int arrangementUid = 0, trackUid = 0, clipUid = 0;
        bool isTrack = false;

        bool operator== (const LiveItem&) const = default;
    };

    static constexpr int numChannels = 17;
    static constexpr std::uint8_t none = 255;

    static std::array<std::uint8_t, 127> makeWhiteKeyMap (const std::shared_ptr<MusicTheory::Scale>& scale);
    static bool isWhiteKey (int key) noexcept;

    void rebuild();
    void updateKeyState() const;
    void forgetHeldNotes() noexcept;
    void press (int channel, int note, std::uint8_t velocity, int sample) noexcept;
    void release (int channel, int note, std::uint8_t velocity, int sample) noexcept;
    void publishChord (ChordInfo info);
    bool takeChordOfClip (const std::shared_ptr<Sequencer::Arrangement>& arrangement, unsigned int clipUid);
    bool isBypassed() const noexcept { return bypass.load() || guiBypass.load(); }
    Parameters::KeysLockType getType() const noexcept { return static_cast<Parameters::KeysLockType> (type.load()); }

    LiveHost& host;

    std::atomic<bool> bypass { false };
    std::atomic<bool> guiBypass { false };
    std::atomic<int> type { 0 };
    std::atomic<bool> mapsDirty { true };
    std::atomic<bool> transportRunning { false };

    // Audio thread.
    Maps maps;
    juce::MidiBuffer output;
    std::array<std::array<std::uint8_t, 128>, numChannels> heldNotes;   // the note each key was sent as
    std::array<std::array<std::uint8_t, 128>, numChannels> soundingKeys {}; // how many keys sound each note

    DoubleBuffer<Maps, true> publishedMaps;

    // Message thread.
    std::shared_ptr<MusicTheory::Scale> selectedScale;
    std::shared_ptr<MusicTheory::Scale> chordScale;
    ChordInfo chordInfo;
    std::vector<juce::String> extensionNames;
    std::vector<std::uint8_t> boundKeys;
    LiveItem lastLiveItem;
    unsigned int lastTimelineClipUid = 0;
    MusicTheory::Analyse scaleAnalysis;

    std::unique_ptr<Sequencer::ScopedObserver<KeysLock, Bind::Model>> modelObserver;
    std::unique_ptr<Sequencer::ScopedObserver<KeysLock, LivePlaybackEngine>> liveObserver;
    std::unique_ptr<Sequencer::ScopedObserver<KeysLock, Transport>> transportObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeysLock)
};
} // namespace Tonvia::Playback
