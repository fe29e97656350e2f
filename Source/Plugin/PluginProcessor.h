#pragma once

#include "Analyser/AudioAnalyserManager.h"
#include "Analyser/MidiAnalyser.h"
#include "Bind/Model.h"
#include "Data/ExpressionSets.h"
#include "Data/TonviaData.h"
#include "KeyState/KeyboardStateManager.h"
#include "Parameters/GlobalParamSet.h"
#include "Parameters/PlaybackParamSet.h"
#include "Playback/KeysLock.h"
#include "Playback/LiveHost.h"
#include "Playback/LivePlaybackEngine.h"
#include "Playback/MidiSequenceRecorder.h"
#include "Playback/PlaybackEngineManager.h"
#include "Playback/Transport.h"
#include "Plugin/BuildFlavour.h"
#include "Plugin/FavoritesManager.h"
#include "Plugin/GlobalTransformCallback.h"
#include "Plugin/MessageThreadReactions.h"
#include "Plugin/ParameterManager.h"
#include "Plugin/Preferences.h"
#include "Plugin/PresetManager.h"
#include "Sampler/SoundManager.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Project.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/UndoManager.h"
#include "State/AllScalesFilters.h"
#include "State/Browse.h"
#include "State/BrowseTrackManager.h"
#include "State/Create.h"
#include "State/CreateArrangementManager.h"
#include "State/FretboardModel.h"
#include "State/StateHost.h"
#include "Suggest/AutoDetectMode.h"
#include "Suggest/Model.h"
#include "Suggest/ParamSet.h"
#include "Utilities/RelaxedAtomicFloat.h"

#include "pluginmanager/DetachedProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pluginmanager
{
class PluginManager;
}

namespace Tonvia::Test
{
struct ProcessorLocks;
}

namespace Tonvia::Plugin
{
class PopUpManager;

/** The host-facing processor of Tonvia 3 and the owner of every model, engine and store of one
    plug-in instance: buses are a stereo output "Output" and a stereo input, "Sidechain" in the
    instrument and "Input" in the bundles that pass their input through (see `BuildFlavour`).

    Threads: models belong to the message thread. Hosts that call construction, the state calls
    and destruction from a thread of their own (JUCE's LV2 and VST3 wrappers on Linux) are
    serialised with the message thread by a `juce::MessageManagerLock`. The audio block only tries
    the state and prepare locks and never waits for them. */
class PluginAudioProcessor : public juce::AudioProcessor,
                             public State::Browse::Listener,
                             public Playback::Transport::Observer,
                             public Sequencer::ISubject,
                             public juce::AsyncUpdater,
                             public Playback::LiveHost,
                             public State::StateHost,
                             private juce::Timer
{
public:
    /** Hears of state restores, on the message thread. */
    class Observer : public Sequencer::IObserver
    {
    public:
        virtual ~Observer() = default;

        /** Called once at the end of every restore. */
        virtual void onStateLoaded (PluginAudioProcessor&) {}
    };

    /** The six fixed arrangements; an empty slot is a null pointer. */
    struct Arrangements
    {
        std::shared_ptr<Sequencer::Arrangement> arrange, chordSet, scaleChordSet, preview, c05Preview, analyse;
    };

    /** Builds every member, registers the parameters, links the fixed arrangements and keeps a
        snapshot of the default state. Needs no display, network or user files. The flavour is
        the bundle's, fixed by its entry point. */
    explicit PluginAudioProcessor (BuildFlavour flavour = BuildFlavour::Instrument);

    /** Tears down in the reverse order of construction; posted calls find the processor gone. */
    ~PluginAudioProcessor() override;

    //==============================================================================
    /** "Tonvia 3". */
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** Appends the 16-byte header and the parameter tree with the page, project, engine and
        transport states. While a restore is pending it appends the block accepted last. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Checks the whole block (header, a "tonvia3_state" tree, every "Sequencer" text complete)
        and posts its restore to the message thread; a damaged block changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Instrument: the main input absent, mono or stereo; Audio: mono or stereo; both with a
        mono or stereo main output. Control takes every layout. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;

    /** Clears the undo history; triggered at the end of a restore so that it cannot be undone. */
    void handleAsyncUpdate() override;

    /** Writes the selected scale into the project. */
    void selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale) override;

    /** A start of the transport stops live playback. */
    void runningStateChanged (bool running) override;

    //==============================================================================
    /** The restore itself, given the bytes after the header. Message thread only. */
    void deserialize (const juce::MemoryBlock& data);

    /** Restores the default state snapshot as an ordinary posted restore. */
    void resetToDefaultSettings();

    /** The per-user data folder (not created). */
    static juce::File getDataDirectory();
    /** The preset root folder, created when missing. */
    static juce::File getPresetRootDirectory();
    /** The user chord-set folder, created when missing. */
    static juce::File getUserChordSetsDirectory();
    /** The user chord-set folder's "Default" folder, created when missing. */
    static juce::File getDefaultUserChordSetsDirectory();
    /** The user chord-set folder's "Imported" folder, created when missing. */
    static juce::File getImportedUserChordSetsDirectory();

    //==============================================================================
    /** Fills the empty slots with new fixed arrangements and links the record; the new engine
        manager starts as `engines` says. */
    void createAndLinkArrangements (Arrangements arrangements,
                                    Playback::PlaybackEngineManager::Start engines = Playback::PlaybackEngineManager::Start::withEngines);
    /** Attaches the record: a new engine manager (starting as `engines` says), a new Create
        arrangement manager, the analysers' target. */
    void linkArrangements (Arrangements& arrangements,
                           Playback::PlaybackEngineManager::Start engines = Playback::PlaybackEngineManager::Start::withEngines);
    /** Detaches the record and everything built on it; the arrangements stay in the project. */
    void unlinkArrangements();
    /** (Re)creates the two Browse preview track fillers, which start on their rows as `start` says. */
    void initChordSetsTracks (State::BrowseTrackManager::Start start);
    /** Makes sure the voicing, motion and humanize global transforms exist and carry the global parameters' values. */
    void addDefaultGlobalTransforms() const;
    /** Audio thread: recomputes the chord mute of the live engine and the engine manager. */
    void updateChordMute();
    /** Recomputes which track section A shows. */
    void setSectionATrack();
    /** True on the Create page's Circle of Fifths. */
    bool isInCircleOfFifthMode() const override;
    /** The chord duration in quarter notes, from the "chord_duration" choice. */
    float getChordDurationInPpq() const override;
    /** Message thread, from the chord-duration reaction: hands the duration to both Browse preview
        rows, which lay their chords out again on their timer. Allocates and locks nothing. */
    void setPreviewChordDuration (float quarterNotes) noexcept;

    //==============================================================================
    /** Any thread: requests a MIDI panic for the next block. */
    void midiPanic() noexcept { midiPanicRequested.store (true); }

    /** The peak levels of output channels 1 and 2 of the last block. */
    void getOutputLevels (float& left, float& right) const noexcept;

    /** Passes the voicing to the project. */
    void setExtractedVoicing (const Sequencer::Voicing::Data& voicing);

    //==============================================================================
    /** The project; never empty. */
    Sequencer::Project& getProject() noexcept override { return *project; }
    /** The undo manager every model records into. */
    Sequencer::UndoManager& getUndoManager() noexcept override { return undoManager; }
    /** The main arrangement "arrange", which the engines play. */
    std::shared_ptr<Sequencer::Arrangement> getArrangement() const override { return arrangements.arrange; }
    /** The Browse preview arrangements "chord_set" and "scale_chord_set". */
    std::shared_ptr<Sequencer::Arrangement> getChordSetArrangement() const override { return arrangements.chordSet; }
    std::shared_ptr<Sequencer::Arrangement> getScaleChordSetArrangement() const override { return arrangements.scaleChordSet; }
    /** The audition arrangements "preview" and "c05preview". */
    std::shared_ptr<Sequencer::Arrangement> getPreviewArrangement() const { return arrangements.preview; }
    std::shared_ptr<Sequencer::Arrangement> getC05PreviewArrangement() const { return arrangements.c05Preview; }
    /** The arrangement "analyse" that detected chords go to. */
    std::weak_ptr<Sequencer::Arrangement> getAnalyseArrangement() const { return arrangements.analyse; }
    /** The suggestion model's arrangement; null when it has none. */
    std::shared_ptr<Sequencer::Arrangement> getSuggestArrangement() const override;
    /** Empty while unlinked. */
    std::shared_ptr<State::CreateArrangementManager> getCreateArrangementManager() const override { return createArrangementManager; }
    /** Empty while unlinked; read under the engine mutex. */
    std::weak_ptr<Playback::PlaybackEngineManager> getPlaybackEngine();
    /** The parameter manager and the machine-wide preferences. */
    ParameterManager& getParameterManager() noexcept override { return parameterManager; }
    Preferences& getPreferences() noexcept { return preferences; }
    /** The four favourites lists: presets, motions, plug-ins, chord sets. */
    FavoritesManager& getFavoritesPresets() noexcept { return *favoritesPresets; }
    FavoritesManager& getFavoritesMotions() noexcept { return *favoritesMotions; }
    FavoritesManager& getFavoritesPlugins() noexcept { return *favoritesPlugins; }
    FavoritesManager& getFavoritesChordSets() noexcept { return *favoritesChordSets; }
    /** The preset library. */
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    /** The pop-up manager of the open editor; null while no plug-in editor is open. */
    PopUpManager* getPopUpManager() const;
    /** The global, playback and suggestion parameter sets. */
    const Parameters::GlobalParamSet& getGlobalParamSet() const noexcept { return *globalParamSet; }
    Playback::ParamSet& getPlaybackParamSet() noexcept { return playbackParamSet; }
    Suggest::ParamSet& getSuggestParamSet() noexcept { return suggestParamSet; }
    /** The descriptions of the parameters whose defaults the preferences hold, in order. */
    const std::vector<ParameterManager::ParamData>& getPreferenceParameters() const noexcept { return preferenceParameters; }

    /** Starts the plug-in scanner application without arguments, unless one started here still
        runs or its file is missing; whether it started. The scan runs to its end as a process of
        its own, outliving the editor and the processor. */
    bool startPluginScanner();

    /** Whether the scanner started here still runs. */
    bool isPluginScannerRunning() { return pluginScanner.isRunning(); }
    /** The content bundle: chord sets, tunings, chord charts and suggestions. */
    Data::TonviaData& getTonviaData() noexcept override { return tonviaData; }
    /** The expression library of the motions. */
    const Data::ExpressionSets& getExpressionSets() const noexcept { return expressionSets; }
    /** The Browse and Create page models. */
    State::Browse& getBrowse() noexcept override { return browse; }
    State::Browse& getBrowseState() noexcept override { return browse; }
    State::Create& getCreateState() noexcept override { return create; }
    /** The filters of the Browse page's all-scales table and their filtered list. */
    State::AllScalesFilters& getScaleFiltersState() noexcept { return scaleFilters; }
    /** The key-binding model, the key-state store, the on-screen keyboard and the fretboard. */
    Bind::Model& getBindModel() noexcept override { return bindModel; }
    KeyboardStateManager& getKeyboardState() override { return keyboardState; }
    juce::MidiKeyboardState& getMidiKeyboardState() noexcept { return midiKeyboardState; }
    State::FretboardModel& getFretboardModel() noexcept { return fretboardModel; }
    /** The suggestion model, the chord capture and the audio analyser. */
    Suggest::Model& getSuggestModel() const noexcept { return *suggestModel; }
    Analysis::MidiAnalyser& getMidiAnalyser() noexcept { return midiAnalyser; }
    AudioAnalyserManager& getAudioAnalyser() noexcept { return audioAnalyser; }
    /** The MIDI recorder's finished recording, empty when there is none. */
    std::shared_ptr<juce::MidiMessageSequence> getRecordedSequence() { return midiRecorder.getMidiSequence(); }
    /** The MIDI recorder, for discarding a recording that became a clip. */
    MidiSequenceRecorder& getMidiSequenceRecorder() noexcept { return midiRecorder; }
    /** The built-in sampler and the hosted plug-ins' manager. */
    Sampler::SoundManager& getSoundManager() noexcept { return soundManager; }
    pluginmanager::PluginManager& getPluginManager() override { return *pluginManager; }
    /** The transport, the live playback engine and the keys lock. */
    Playback::Transport& getTransport() noexcept override { return transport; }
    Playback::LivePlaybackEngine& getLivePlaybackEngine() noexcept override { return livePlaybackEngine; }
    Playback::KeysLock& getKeysLock() noexcept { return keysLock; }
    /** The key detection on "arrange" (off until switched) and on "analyse" (on). */
    Suggest::AutoDetectMode& getAutoDetectMode() const noexcept { return *autoDetectMode; }
    Suggest::AutoDetectMode& getAnalyseAutoDetectMode() const noexcept { return *analyseAutoDetectMode; }
    /** The bundle this processor serves. */
    BuildFlavour getBuildFlavour() const noexcept { return flavour; }
    /** Whether the processor runs inside the standalone application. */
    bool isStandalone() const noexcept { return standalone; }

    //==============================================================================
    /** What an audio export renders and how it writes it. */
    struct AudioExportOptions
    {
        juce::File file;            ///< the WAV file to write
        int bitDepth = 24;          ///< 16 or 24 bits integer PCM, 32 floating point
        double sampleRate = 44100;  ///< the render and file sample rate
        bool antiClip = true;       ///< a render peaking above 1.0 is scaled to a peak of 1.0
        int range = 0;              ///< 1: the transport's loop; other values: the whole arrangement
    };

    /** What a MIDI export writes. */
    struct MidiExportOptions
    {
        juce::File file;          ///< the MIDI file to write
        int range = 0;            ///< non-zero: the transport's loop; 0: the whole arrangement
        bool singleTrack = false; ///< true: one merged MIDI track; false: one per arrangement track
    };

    /** The fixed arrangement whose master track a chord-set export takes; other values export nothing. */
    enum ChordSetExportSources : int
    {
        AnalyseSource = 1,
        ArrangeSource = 2,
        ChordSetSource = 3
    };

    /** Renders "arrange" into a WAV file on the "Export Thread"; false, and nothing done, while an
        export runs. `progress` hears fractions on the message thread and always 1.0 at the end;
        then `completion`, when given, hears whether the file was written and why not. The file
        is replaced only by a complete render. */
    bool exportAudio (AudioExportOptions options, std::function<void (float)> progress,
                      std::function<void (const juce::Result&)> completion = {});

    /** Writes "arrange" as a type-1 MIDI file at 960 ticks per quarter note, note events on
        channel 1 only. Fails, and leaves the file as it was, for a loop range that holds nothing
        and when the file could not be written; the audio export says the same in both cases. */
    juce::Result exportMidi (MidiExportOptions options);

    /** Writes the recognised chords of the listed clips of the arrangement (every clip of its
        master track when the list is empty) as a user chord set, then reloads the user sets. A
        failure (a write-protected file or folder, a missing folder, a failed write) says why
        and leaves the file as it was. */
    juce::Result exportChordSet (const juce::File& file, const unsigned int& arrangementUid, std::vector<unsigned int> clipUids);

    /** Writes the chords of the fixed arrangement's master track as a user chord set; a failure
        says why. */
    juce::Result exportChordSet (const juce::File& file, const ChordSetExportSources& source);

    /** Copies a valid chord-set file with the extension ".xml" into the imported chord-set folder
        and reloads the user sets; a failure says why. An imported file of the same name is never
        replaced, and a copy whose UUID already names a set gets a new one. */
    juce::Result importChordSet (const juce::File& file);

    /** The 16 bytes every state block starts with. */
    static constexpr const char* stateHeader = "TNVA30000001.001";
    static constexpr int stateHeaderSize = 16;

    /** Whether the bytes are a whole state block of this plug-in: the header, then a
        "tonvia3_state" tree whose "Sequencer" texts are complete. */
    static bool isValidStateBlock (const void* data, size_t numBytes);

private:
    friend struct Test::ProcessorLocks;
    class ExportThread;

    template <class T>
    friend std::function<void (float)> globalTransformCallback (PluginAudioProcessor*, std::function<void (const std::shared_ptr<T>&, float)>);

    /** Holds the message manager's lock while a host thread builds or destroys the processor. */
    struct HostThreadLock
    {
        HostThreadLock() { acquire(); }
        void acquire();
        void release() noexcept { lock.reset(); }
        std::unique_ptr<juce::MessageManagerLock> lock;
    };

    static BusesProperties makeBuses (BuildFlavour buildFlavour);
    void clearChannelsNotPassedThrough (juce::AudioBuffer<float>& output) const noexcept;
    void timerCallback() override;
    juce::Array<ParameterManager::ParamData> buildParameters();
    juce::Array<ParameterManager::ParamData> createOwnParameters();
    void createAutoDetection();
    void writeState (juce::MemoryBlock& destination);
    void reportHostValuesToLv2Host();
    static bool isCompleteState (const void* data, size_t numBytes);
    void restoreCompleteState (const juce::MemoryBlock& data);
    bool restoreSequencer (const juce::ValueTree& sequencer); // whether it read a project
    void relinkProject (Playback::PlaybackEngineManager::Start engines);
    void createSuggestions();
    void renewSuggestions();
    int getChoiceIndex (const juce::String& parameterID) const;
    void applyStandaloneTimeSignature (int numerator, int denominatorIndex);
    void renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void feedAnalyser (const juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void followHost (int numSamples);
    // The open plug-in editor's main component goes before a restore and comes back after it.
    void unloadEditor();
    void loadEditor();
    void prepareProcessing (double newSampleRate, int newBlockSize);
    void createGlobalJumpTable();
    void createPlaybackJumpTable();
    void createSuggestJumpTable();
    void applyKeysLockPower();

    HostThreadLock hostThreadLock;
    const BuildFlavour flavour;

    std::unique_ptr<Parameters::GlobalParamSet> globalParamSet;
    std::array<std::function<void (float)>, Parameters::GlobalParamSet::NumParameters> globalJumpTable;
    std::vector<ParameterManager::ParamData> preferenceParameters;

    Utilities::RelaxedAtomicFloat outputLevelLeft, outputLevelRight;
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<int> blockSize { 0 };
    std::atomic<bool> midiPanicRequested { false };
    std::atomic<int> pendingChordMute { -1 }; // 0 or 1 for the engines at the next block; -1 for none

    Sequencer::UndoManager undoManager { 30000, 30 };
    Data::TonviaData tonviaData { getUserChordSetsDirectory() };
    Data::ExpressionSets expressionSets;
    std::unique_ptr<Sequencer::Project> project;
    Arrangements arrangements;

    ParameterManager parameterManager;
    juce::TimeSliceThread fileWatcherThread { "File Watcher Thread" };
    Preferences preferences;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<FavoritesManager> favoritesPresets, favoritesMotions, favoritesPlugins, favoritesChordSets;

    // Built after the project, the content library and the parameters they reach through the host.
    State::AllScalesFilters scaleFilters { parameterManager };
    State::Browse browse { *this };
    State::Create create { *this };
    // They listen to the Browse model (and the Create model), so they go before it.
    std::unique_ptr<State::BrowseTrackManager> chordSetTrackManager, scaleTrackManager;
    std::shared_ptr<State::CreateArrangementManager> createArrangementManager;
    Playback::ParamSet playbackParamSet;
    std::array<std::function<void (float)>, Playback::ParamSet::NumParameters> playbackJumpTable;
    Suggest::ParamSet suggestParamSet;
    std::array<std::function<void (float)>, Suggest::ParamSet::NumParameters> suggestJumpTable;

    // Built after the Browse model, the project and the parameters they reach through the host.
    Bind::Model bindModel { *this };
    KeyboardStateManager keyboardState { *this };
    juce::MidiKeyboardState midiKeyboardState;
    State::FretboardModel fretboardModel;
    Sampler::SoundManager soundManager;

    std::recursive_mutex engineMutex;
    std::shared_ptr<Playback::PlaybackEngineManager> engineManager;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    const bool standalone;
    juce::AudioPlayHead::PositionInfo hostPosition;
    Playback::Transport transport { standalone };
    Sequencer::ScopedObserver<PluginAudioProcessor, Playback::Transport> transportObservation { *this, transport };
    Playback::LivePlaybackEngine livePlaybackEngine { *this };
    Playback::KeysLock keysLock { *this };
    juce::Random random;
    std::unique_ptr<Suggest::Model> suggestModel;
    std::unique_ptr<Suggest::AutoDetectMode> autoDetectMode;
    std::unique_ptr<pluginmanager::PluginManager> pluginManager;
    Analysis::MidiAnalyser midiAnalyser { undoManager };
    AudioAnalyserManager audioAnalyser;
    std::unique_ptr<Suggest::AutoDetectMode> analyseAutoDetectMode;
    MidiSequenceRecorder midiRecorder;
    juce::AudioBuffer<float> analysisBuffer;

    juce::CriticalSection stateLock;
    std::atomic<bool> exporting { false };
    juce::CriticalSection prepareLock;
    juce::MemoryBlock defaultState;

    // The block accepted last and the number of its restores still posted: a host that saves
    // before they ran gets that block back, not the state it replaces.
    juce::CriticalSection pendingStateLock;
    juce::MemoryBlock pendingState;
    int pendingRestores = 0;

    // Set on the audio thread by "detect_rec"; the timer hands it to the audio analyser.
    std::atomic<int> pendingAudioRecording { -1 };

    std::unique_ptr<ExportThread> exportThread;
    // A process of its own: a scan the user started ends by itself, whatever becomes of the processor.
    pluginmanager::DetachedProcess pluginScanner;
    // Last, so it goes first: no reaction runs once the processor is being destroyed.
    MessageThreadReactions messageThreadReactions;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginAudioProcessor)
};
} // namespace Tonvia::Plugin
