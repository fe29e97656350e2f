#pragma once

#include "Plugin/IAttachment.h"
#include "Sequencer/ActionContext.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Properties.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/Track.h"
#include "Sequencer/UidOwner.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pluginmanager
{
class PluginInstance;
class PluginManager;
} // namespace pluginmanager

namespace Tonvia::Sampler
{
class SoundManager;
}

namespace Tonvia::Sequencer
{
class UndoManager;
}

namespace Tonvia::Playback
{
class EngineHost;

/** The sound channel of one arrangement track, or a bus. A track engine renders its track's
    clips into MIDI and plays it through its instrument (the built-in sampler or a hosted
    plug-in), then five insert slots, gain and pan; a bus runs only its inserts, gain and pan
    over the mix. Every user value is an undoable attachment whose changes are kept in the
    "live_state" property.

    Message thread: construction, parameters, instruments and inserts, state. Audio thread:
    processTrack and processBus, which only spin briefly on the engine's two locks. */
class PlaybackEngine : public Sequencer::Track::Observer,
                       public IAttachment::Observer,
                       public Sequencer::ISubject,
                       public Sequencer::UidOwner<unsigned int>,
                       public Sequencer::Serializable,
                       public Sequencer::Properties::Observer
{
public:
    /** What an engine is: a track's channel or the master bus. */
    enum EngineTypes : int
    {
        TrackEngine = 0,
        MasterBus = 2
    };

    /** The instrument's parameters and live-state keys. */
    enum InstrumentParams : int
    {
        Volume = 0,
        Pan,
        Solo,
        Mute,
        Powered,
        Attack,
        Decay,
        Sustain,
        Release,
        Cutoff,
        Reverb,
        Delay,
        InstrumentId,
        InstrumentName
    };

    /** The keys of one insert slot. */
    enum InsertParams : int
    {
        InsertPowered = 0,
        InsertId,
        InsertName
    };

    /** The number of insert slots. */
    static constexpr int numInserts = 5;

    /** Hears of instrument and insert changes, on the message thread. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** A new instrument was asked for; id "garbage" when it failed to load. */
        virtual void onInstrumentChanged (PlaybackEngine& engine, const juce::String& id, const juce::String& name)
        {
            juce::ignoreUnused (engine, id, name);
        }

        /** A slot's insert changed; id "garbage" when it failed to load. */
        virtual void onInsertChanged (PlaybackEngine& engine, const juce::String& id, int slot, const juce::String& name)
        {
            juce::ignoreUnused (engine, id, slot, name);
        }
    };

    /** The instrument, inserts and values the engine shows and stores. */
    struct LiveState
    {
        /** One insert slot's choice. */
        struct Insert
        {
            bool powered = true;
            juce::String id;
            juce::String name;
        };

        std::atomic<float> volume { 0.0f };
        float pan = 0.0f;
        std::atomic<bool> solo { false };
        std::atomic<bool> mute { false };
        bool powered = true;
        juce::String instrumentId;
        juce::String instrumentName;
        float attack = 0.0f;
        float decay = 0.0f;
        float sustain = 100.0f;
        float release = 10.0f;
        float cutoff = 20000.0f;
        float reverb = 25.0f;
        float delay = 0.0f;
        std::array<Insert, numInserts> inserts {};

        bool isSoloed() const noexcept { return solo.load(); }
        bool isMuted() const noexcept { return mute.load(); }

        /** The "live_state" tree in the framework's binary form. */
        juce::MemoryBlock serialize() const;

        /** Reads a tree written by serialize; missing values take their defaults, values out
            of range are clamped and non-finite ones take their defaults. No or unreadable
            data changes nothing and is logged; children other than exactly "0" to "4" are
            ignored. */
        void deserialize (const void* data, size_t size);
    };

    /** A new engine: a track engine on the track with the built-in sound 41, or the master
        bus named "Master". */
    PlaybackEngine (unsigned int engineId, EngineTypes type, std::shared_ptr<Sequencer::Track> track, EngineHost& host,
                    std::function<bool (unsigned int)> soloQuery, Sequencer::UndoManager& undoManager);

    /** An empty engine (id 0, no track, no instrument) that deserialize fills. */
    PlaybackEngine (EngineHost& host, std::function<bool (unsigned int)> soloQuery, Sequencer::UndoManager& undoManager);

    ~PlaybackEngine() override;

    // Parameters -----------------------------------------------------------------------------

    /** Creates the 17 engine parameters and registers each with addParameter. */
    void initParameters();

    /** Wraps the description in an attachment the engine observes; an identifier already
        registered keeps its first attachment. */
    void addParameter (const ParameterManager::ParamData& description);

    /** The attachment registered under the identifier, or null. */
    std::shared_ptr<IAttachment> getAttachmentForParameter (const juce::String& id) const;

    /** The identifier of an instrument parameter; empty for another value. */
    static juce::String getIdForParam (InstrumentParams param);

    /** The identifier of one slot's key; empty for another value. */
    static juce::String getIdForParam (InsertParams param, int slot);

    /** Runs the parameter's change callback and records the change in "live_state". */
    void onAttachmentParameterChanged (IAttachment& attachment, float value, bool newTransaction) override;

    // Instrument ----------------------------------------------------------------------------

    /** Loads the instrument the id names: empty for none, a built-in sound id, or a hosted
        plug-in's identifier string. Nothing on a bus. */
    void setInstrumentId (const juce::String& id);

    /** The id asked for last, or "garbage" when an id is held but nothing is loaded. */
    juce::String getInstrumentId() const;

    /** The plug-in's name for a hosted instrument; empty for a built-in sound. */
    juce::String getInstrumentName() const;

    /** Shows the hosted instrument's editor window; nothing for the sampler or none. */
    void showExternalInstrumentWindow() const;

    // Inserts -------------------------------------------------------------------------------

    /** Loads, replaces or clears the slot's insert; nothing for a slot outside 0 to 4. */
    void setInsertId (const juce::String& id, int slot);

    /** The slot's id; empty outside 0 to 4; "garbage" when an id is held but nothing loaded. */
    juce::String getInsertId (int slot) const;

    /** The slot's plug-in name; empty outside 0 to 4. */
    juce::String getInsertName (int slot) const;

    /** Exchanges two slots' plug-ins, ids, names and power; nothing unless both lie in 0 to 4. */
    void swapInsertIndices (int first, int second);

    /** The number of slots holding a plug-in. */
    int getNumInsertsLoaded() const;

    /** Shows the slot's editor window; nothing for an empty slot or one outside 0 to 4. */
    void showExternalPluginWindow (int slot) const;

    /** Closes the editor windows of the hosted instrument and inserts. Message thread. */
    void closeEditorWindows();

    /** Whether the slot holds a loaded plug-in. */
    bool hasInsertLoaded (int slot) const;

    /** Whether the instrument is a loaded hosted plug-in. */
    bool hasHostedInstrument() const;

    /** The hosted instrument's or a slot's (0 to 4) state block; empty when nothing is loaded. */
    juce::MemoryBlock getHostedState (int slot) const;

    /** Gives the hosted instrument (slot -1) or a slot's plug-in a state block, when loaded. */
    void setHostedState (int slot, const juce::MemoryBlock& state) const;

    /** The hosted processor of the instrument (slot -1) or a slot, or null. For the views and
        tests; message thread. */
    juce::AudioPluginInstance* getHostedProcessor (int slot) const;

    // Processing -----------------------------------------------------------------------------

    /** Stores the format, prepares gain, panner, instrument and inserts, and sizes every
        buffer for blocks up to blockSize. */
    void prepareToPlay (double sampleRate, int blockSize, int numChannels);

    /** Audio thread: renders the track's sequence and the given MIDI through instrument and
        inserts and adds the result into output. */
    void processTrack (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi);

    /** Audio thread: runs inserts, gain and pan over output in place. */
    void processBus (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi);

    /** Sets the gain target and the audible flag from volume, mute and solo. */
    void updateVolumeDsp();

    /** Adds the events to the block MIDI at their positions; later positions are carried to
        the following blocks. */
    void injectExtraMidi (const juce::MidiBuffer& midi);

    /** Renders the attached track into a new sequence for the audio thread. */
    void updateMidiSequence();

    /** Message thread: while deferred, a clip change only marks the sequence outdated; ending
        the deferral renders the track once if one did. */
    void deferSequenceUpdates (bool shouldDefer);

    /** Asks the next block to end every running note. */
    void endRunningNotes() noexcept;

    /** Stops (true) or resumes rendering the sequence; asks for the running notes to end. */
    void setChordMute (bool shouldMute) noexcept;

    /** The position of the coming block, copied in by the manager. */
    void setCurrentPosition (const juce::AudioPlayHead::PositionInfo& position) noexcept { blockPosition = position; }

    /** The live state's solo. */
    bool isTrackSoloed() const noexcept { return liveState.isSoloed(); }

    /** The peak of channel 0 or 1 in the last block. */
    float getLastOutputLevel (int channel) const noexcept;

    /** The result of the last volume update. */
    bool isAudible() const noexcept { return audible.load(); }

    /** Calls the function with every note the engine's instrument sounds. Audio thread, in the
        manager's block. */
    template <class Function>
    void forEachRunningNote (Function&& function) const
    {
        for (int note = 0; note < numNotes; ++note)
            if (runningNotes[static_cast<size_t> (note)].active)
                function (note);
    }

    /** The attached track's uid; 0 without a track. */
    unsigned int getAttachedTrackUid() const;

    /** The "name" property. */
    juce::String getName() const;

    /** The engine's type. */
    EngineTypes getType() const noexcept { return type; }

    /** Records the forwarding channel undoably; 0 forwards nothing. */
    void setMidiChannelOut (int channel);

    /** The "outputChannel" property, 1 when absent. */
    int getMidiChannelOut() const;

    /** The MIDI of the last block for the host, on the output channel. */
    const juce::MidiBuffer& getForwardingMidi() const noexcept { return forwardingMidi; }

    /** The identity and routing properties. */
    Sequencer::Properties& getProperties() noexcept { return properties; }

    void onClipAttached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipDetached (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipMoved (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipResized (Sequencer::Track& track, unsigned int clipUid) override;
    void onClipChanged (Sequencer::Track& track, unsigned int clipUid) override;

    // State -----------------------------------------------------------------------------------

    /** "uid" and "properties", the latter with a fresh "large_state". */
    Sequencer::SerializedData serialize() const override;

    /** Restores an engine made by the second constructor. */
    void deserialize (const Sequencer::SerializedData& data) override;

    /** Writes the live state into "live_state" with the given action flags. */
    void saveLiveState (const Sequencer::ActionContext& context);

    /** Applies a live state to the attachments, instrument and slots; nothing while the
        engine writes its own. */
    void loadLiveState (const void* data, size_t size);

    /** The hosted plug-ins' state blocks in a "plugin_tree"; a slot whose plug-in is missing
        writes again the block it was restored with. */
    std::vector<unsigned char> getLargeState() const;

    /** Gives the loaded hosted plug-ins their blocks, and keeps the rest for getLargeState; a
        damaged block changes nothing and is logged. */
    void loadLargeState (const void* data, size_t size);

    void onPropertyChanged (const Sequencer::Properties& properties, const std::string& key, const std::any& value,
                            const std::optional<std::any>& oldValue) override;

    /** The live state in memory. */
    const LiveState& getLiveState() const noexcept { return liveState; }

private:
    static constexpr int numNotes = 128;
    static constexpr int midiBufferBytes = 1024 * 1024;

    // The values the message thread hands to the audio thread. Each keeps only its latest
    // value, so a drag while no block runs loses nothing and nothing is queued or allocated.
    enum EngineControl : int
    {
        PanControl = 0,
        AttackControl,
        DecayControl,
        SustainControl,
        ReleaseControl,
        CutoffControl,
        ReverbControl,
        DelayControl,
        PowerControl,
        numEngineControls
    };

    struct RunningNote
    {
        bool active = false;
        juce::MidiMessageSequence::MidiEventHolder* event = nullptr;
    };

    using AttachmentObserver = Sequencer::ScopedObserver<PlaybackEngine, IAttachment>;
    using TrackObserver = Sequencer::ScopedObserver<PlaybackEngine, Sequencer::Track>;
    using InstancePtr = std::unique_ptr<pluginmanager::PluginInstance>;

    void initialiseProcessing();
    void attachTrack (std::shared_ptr<Sequencer::Track> newTrack);
    void setControl (EngineControl control, float value) noexcept;
    void applyChangedControls();
    void applySamplerControl (EngineControl control, float value);
    void applyInstrumentPower (bool powered);
    void applyInsertPower (int slot, bool powered);
    void reapplyPower (const juce::String& id);
    void setAttachment (const juce::String& id, float value);
    void copySamplerSettings (Sampler::SoundManager& sampler);
    void loadBuiltInSound (const juce::String& id);
    bool loadHostedInstrument (const juce::String& id);
    InstancePtr createInstance (const juce::PluginDescription& description) const;
    pluginmanager::PluginInstance* getSlot (int slot) const;
    pluginmanager::PluginInstance* getLoadedHostedInstrument() const;

    // Audio thread.
    void endNotesNow();
    void handleReplacedSequence (double positionTicks);
    void startCoveringNotes (double positionTicks);
    void walkQueuedMidi();
    void renderSequence (int numSamples);
    void addNoteOffs (double positionTicks);
    void addNoteOff (int note, int sample);
    void runInserts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void applyGainAndPan (juce::AudioBuffer<float>& buffer);
    void measureLevels (const juce::AudioBuffer<float>& buffer);
    void forwardMidi();
    bool isRunning (int note) const noexcept { return runningNotes[static_cast<size_t> (note)].active; }

    Sequencer::Properties properties;
    Sequencer::ScopedObserver<PlaybackEngine, Sequencer::Properties> propertiesObserver;
    LiveState liveState;
    bool restoring = false;
    std::map<std::string, std::shared_ptr<IAttachment>> attachments;
    std::map<std::string, std::unique_ptr<AttachmentObserver>> attachmentObservers;
    bool updating = false;
    EngineHost& host;
    pluginmanager::PluginManager& pluginManager;
    Sequencer::UndoManager& undoManager;
    EngineTypes type = TrackEngine;
    std::unique_ptr<Sampler::SoundManager> sampler;
    InstancePtr hostedInstrument;
    std::array<InstancePtr, numInserts> inserts;
    bool instrumentIsPlugin = false;
    std::array<std::atomic<float>, numEngineControls> controlValues {};
    std::atomic<std::uint32_t> changedControls { 0 };
    std::function<bool (unsigned int)> soloQuery;
    std::atomic<bool> audible { true };
    std::unique_ptr<TrackObserver> trackObserver;
    std::shared_ptr<Sequencer::Track> track;
    juce::ValueTree restoredLargeState;

    std::unique_ptr<juce::MidiMessageSequence> sequence;
    bool sequenceUpdatesDeferred = false;
    bool sequenceOutdated = false;
    std::array<RunningNote, numNotes> runningNotes {};
    bool wasPlaying = false;
    std::atomic<bool> endNotesRequested { false };
    bool sequenceReplaced = false;
    std::atomic<bool> joinsPlayback { false };
    std::atomic<bool> chordMuted { false };
    juce::MidiBuffer carryOverMidi;
    juce::MidiBuffer blockMidi;
    juce::MidiBuffer instrumentMidi;
    juce::MidiBuffer forwardingMidi;
    std::atomic<int> midiChannelOut { 1 };
    juce::AudioBuffer<float> renderBuffer;
    juce::dsp::Gain<float> gain;
    juce::dsp::Panner<float> panner;
    std::array<std::atomic<float>, 2> lastLevels {};
    juce::AudioPlayHead::PositionInfo blockPosition;
    double lastRenderedPosition = 0.0;
    std::atomic<double> sampleRate;
    std::atomic<int> blockSize { 512 };
    std::atomic<int> numChannels { 2 };

    juce::SpinLock sequenceLock;
    juce::SpinLock instrumentLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaybackEngine)
};
} // namespace Tonvia::Playback
