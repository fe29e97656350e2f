/*
 * Builds the processor, tears it down and answers the host's fixed questions about it. The
 * constructor first collects all parameter descriptions with their reactions, registers them with
 * the parameter manager, and then makes the arrangements, suggestions, presets and favourites that
 * depend on them, so its order matters. A reaction may run on the audio thread; work that belongs
 * to the message thread is wrapped by messageThreadReactions or left in pendingAudioRecording,
 * which timerCallback() collects. Timers and the file watcher start last and the timer stops early
 * in the destructor, so their callbacks find the members alive.
 */
#include "Plugin/PluginProcessor.h"

#include "Plugin/ExportThread.h"

#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScalesData.h"
#include "Parameters/ParameterKinds.h"
#include "Playback/ExternalPluginWindow.h"
#include "Plugin/ProcessorParameterIDs.h"
#include "Utilities/Constants.h"
#include "Utilities/FileLocations.h"
#include "pluginmanager/PluginInstance.h"
#include "pluginmanager/PluginManager.h"

namespace Tonvia::Plugin
{
namespace
{
using ParamData = ParameterManager::ParamData;

// However many filters a click changes, the all-scales list is recomputed once per tick.
constexpr int scaleFiltersIntervalMs = 40;

const juce::StringArray offOn { "Off", "On" };
// The parameter holds the index, not the denominator: index 2 stands for "4", index 3 for "8".
// Reordering the list changes the meaning of stored values.
const juce::StringArray denominatorChoices { "1", "2", "4", "8", "16" };
const juce::StringArray voicingChoices { "Triad", "7th", "9th", "11th", "13th" };

// The common start of the descriptions made in this file. They begin as no host parameters;
// buildParameters() sets the flag for the host bypass.
ParamData describe (const juce::String& paramID, const juce::String& name)
{
    ParamData description;
    description.paramID = paramID;
    description.name = name;
    description.isHostParameter = false;
    return description;
}

ParamData makeBool (const juce::String& paramID, const juce::String& name, float defaultValue, const juce::StringArray& texts = {})
{
    auto description = describe (paramID, name);
    Parameters::setBool (description, defaultValue, texts);
    return description;
}

ParamData makeChoice (const juce::String& paramID, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
{
    auto description = describe (paramID, name);
    Parameters::setChoices (description, choices, defaultIndex);
    return description;
}

ParamData makeFloat (const juce::String& paramID, const juce::String& name, juce::NormalisableRange<float> range, float defaultValue,
                     std::function<juce::String (float)> text)
{
    auto description = describe (paramID, name);
    description.type = ParamData::Float;
    description.range = range;
    description.defaultValue = defaultValue;
    // The description owns the text function. The length and the description passed along are
    // ignored, so the text comes out the same whatever length is asked for.
    description.stringFromValue = [text = std::move (text)] (float value, int, const ParamData&) { return text (value); };
    return description;
}

// The value is an exponent of two: 0 gives "1 Bar", -2 gives 0.25 and so "1/4", -4 gives "1/16".
juce::String gridSizeText (float value)
{
    const auto size = std::pow (2.0f, value);
    return size >= 1.0f ? juce::String (juce::roundToInt (size)) + " Bar" : "1/" + juce::String (juce::roundToInt (1.0f / size));
}

// Positive values get a plus sign; a minus comes with the number itself. So 3 reads "+3", 0 reads
// "0" and -5 reads "-5".
juce::String semitonesText (float value)
{
    const auto semitones = juce::roundToInt (value);
    return (semitones > 0 ? "+" : "") + juce::String (semitones);
}
} // namespace

// Takes the message manager's lock unless there is no message manager or this thread already holds
// it, which includes the message thread itself. In both cases the lock member is left as it was.
// Otherwise the call blocks until the message thread lets go, so a caller must hold nothing that
// thread may be waiting for.
void PluginAudioProcessor::HostThreadLock::acquire()
{
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        lock = std::make_unique<juce::MessageManagerLock>();
}

PluginAudioProcessor::PluginAudioProcessor (BuildFlavour buildFlavour)
    : juce::AudioProcessor (makeBuses (buildFlavour)),
      flavour (buildFlavour),
      project (std::make_unique<Sequencer::Project> (undoManager, expressionSets)),
      preferences (getDataDirectory().getChildFile (Constants::PREF_FILE_NAME_EXT).getFullPathName(), &fileWatcherThread),
      standalone (wrapperType == wrapperType_Standalone)
{
    // Made now: made lazily, a host thread posting a restore would race the message thread.
    masterReference.getSharedPointer (this);

    {
        // Stays in force to the end of this block, so the whole setup below runs with the undo
        // manager suspended.
        const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);

        pluginManager = std::make_unique<pluginmanager::PluginManager> (*this);
        // The editors of the plug-ins it hosts open in windows of its own.
        pluginmanager::PluginInstance::setWindowFactory (&Playback::ExternalPluginWindow::create);

        // The results are dropped: these calls are made for the access itself, ahead of the
        // arrangements and suggestions built below.
        MusicTheory::NotesData::get();
        MusicTheory::ChordTypeData::get();
        MusicTheory::ChordsData::get();
        MusicTheory::ScalesData::get();
        expressionSets.initExpressionsSets();

        browse.addListener (this);

        // buildParameters() also creates globalParamSet and fills the jump tables, so
        // applyKeysLockPower() can come only after it. The filters' listeners follow too, because
        // their parameters are part of the same list.
        parameterManager.addParams (buildParameters(), *this, Constants::STATE_ID, nullptr);
        scaleFilters.attachListeners();
        applyKeysLockPower();

        // A complete position to start from: 4/4 at 120 bpm, in bar 1, at time zero and stopped.
        hostPosition.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        hostPosition.setBpm (120.0);
        hostPosition.setPpqPosition (0.0);
        hostPosition.setBarCount (1);
        hostPosition.setTimeInSamples (0);
        hostPosition.setTimeInSeconds (0.0);
        hostPosition.setPpqPositionOfLastBarStart (0.0);
        hostPosition.setIsPlaying (false);

        // The project takes the same defaults as the parameters, read from their descriptions so
        // the two cannot drift apart. The denominator needs one step more, since its default is an
        // index: 2 picks "4", which is stored as the number 4.
        project->bpm.store (static_cast<double> (parameterManager.getParamData ("bpm").defaultValue));
        project->timeSigNumerator.store (juce::roundToInt (parameterManager.getParamData (ParameterIDs::timeSignatureNumerator).defaultValue));
        project->timeSigDenominator.store (denominatorChoices[juce::roundToInt (parameterManager.getParamData (ParameterIDs::timeSignatureDenominator).defaultValue)].getIntValue());

        pluginManager->buildPluginList (false);

        addDefaultGlobalTransforms();
        createAndLinkArrangements ({});
        initChordSetsTracks (State::BrowseTrackManager::Start::fill);
        createSuggestions();

        // Written after the transforms, arrangements, chord set tracks and suggestions are in
        // place, and before auto detection, presets and favourites exist. Moving it changes what
        // there is to record as the default state.
        writeState (defaultState);

        bindModel.listenToParameterManager();
        createAutoDetection();

        // Dereferences the value tree state, so it has to follow addParams(). The file watcher it
        // is handed is not running yet.
        presetManager = std::make_unique<PresetManager> (*this, *parameterManager.getAPVTS(), preferences, getPresetRootDirectory(),
                                                         Constants::PRESET_EXTENSION, &fileWatcherThread);

        favoritesPresets = std::make_unique<FavoritesManager> (preferences, "FavoritesPresets");
        favoritesMotions = std::make_unique<FavoritesManager> (preferences, "FavoritesMotions");
        favoritesPlugins = std::make_unique<FavoritesManager> (preferences, "FavoritesPlugins");
        favoritesChordSets = std::make_unique<FavoritesManager> (preferences, "FavoritesChordSets");

        // Started last, so that the thread and the timers meet finished members. The 40 ms timer
        // is the one that carries a pending audio recording switch to the analyser.
        fileWatcherThread.startThread();
        startTimer (40);
        scaleFilters.start (scaleFiltersIntervalMs);
    }

    // Given back only after the suspended block has closed, so a message thread kept waiting finds
    // the processor fully built.
    hostThreadLock.release();
}

PluginAudioProcessor::~PluginAudioProcessor()
{
    // Held until the last member is gone: hosts destroy from their own thread.
    hostThreadLock.acquire();
    // Stopped before anything it renders with goes; it never waits for the message thread.
    exportThread.reset();
    // The timer and any queued asynchronous update are stopped before the members they use are
    // destroyed. Clearing the master reference then turns the weak references to this processor
    // null while it is still whole.
    stopTimer();
    cancelPendingUpdate();
    browse.removeListener (this);
    masterReference.clear();
}

// Collects the list for the parameter manager in a fixed order: power, bypass, global, playback,
// suggest, own and scale filters. Call it once per processor: it replaces globalParamSet, and
// createOwnParameters() appends to preferenceParameters, so a second run would enter those twice.
juce::Array<ParameterManager::ParamData> PluginAudioProcessor::buildParameters()
{
    juce::Array<ParamData> descriptions;
    descriptions.add (makeBool ("power", "Power", 1.0f));

    auto bypass = makeBool ("host_bypass", "Host Bypass", 0.0f);
    bypass.isHostParameter = true;
    descriptions.add (bypass);

    globalParamSet = std::make_unique<Parameters::GlobalParamSet>();
    createGlobalJumpTable();
    createPlaybackJumpTable();
    createSuggestJumpTable();
    // Jump table positions equal parameter indices, and an empty entry means no reaction. The
    // callbacks must be set before the descriptions are copied into the list below, or the copies
    // would lack them.
    for (size_t i = 0; i < globalJumpTable.size(); ++i)
        if (globalJumpTable[i])
            globalParamSet->setParameterCallback (static_cast<int> (i), globalJumpTable[i]);
    for (const auto& description : globalParamSet->getParams())
        descriptions.add (description);

    for (size_t i = 0; i < playbackJumpTable.size(); ++i)
    {
        auto& description = playbackParamSet._getParam (static_cast<int> (i));
        if (playbackJumpTable[i])
            playbackParamSet.setParameterCallback (static_cast<int> (i), playbackJumpTable[i]);
        // A stored preference replaces the built-in default, which serves as the fallback. As the
        // description is a reference into playbackParamSet, the set and the list end up with the
        // same default.
        description.defaultValue = static_cast<float> (preferences.getProperty (description.paramID, description.defaultValue));
        descriptions.add (description);
    }

    for (size_t i = 0; i < suggestJumpTable.size(); ++i)
    {
        if (suggestJumpTable[i])
            suggestParamSet.setParameterCallback (static_cast<int> (i), suggestJumpTable[i]);
        descriptions.add (suggestParamSet.getParam (static_cast<int> (i)));
    }

    descriptions.addArray (createOwnParameters());
    State::AllScalesFilters::addParameters (descriptions);
    return descriptions;
}

// Describes the parameters that belong to no parameter set. The reactions capture this processor
// and outlive the call, while the helpers that hold a reference to the local array are used only
// inside it.
juce::Array<ParameterManager::ParamData> PluginAudioProcessor::createOwnParameters()
{
    juce::Array<ParamData> own;
    const auto withCallback = [&own] (ParamData description, std::function<void (float)> callback)
    {
        description.parameterCallback = std::move (callback);
        own.add (std::move (description));
    };
    // Shared by the main tabs and the create mode. It ignores the value passed in and asks
    // isInCircleOfFifthMode() again, since a change of either parameter runs it.
    const auto followPage = [this] (float) { keysLock.setBypassFromGui (isInCircleOfFifthMode()); };

    // The transport's queue takes pushes from other threads only.
    withCallback (makeFloat ("bpm", "Bpm", { 20.0f, 999.0f, 0.01f }, 120.0f, [] (float value) { return juce::String (value, 2); }),
                  messageThreadReactions.onMessageThread (
                      [this] (float value)
                      {
                          // Inside a host a change of this parameter leaves the transport's tempo
                          // alone.
                          if (standalone)
                              transport.setBpm (value);
                      }));
    // Each of the two time signature reactions takes its own half from its argument and reads the
    // other half from the manager. With the numerator set to 3 and the denominator index at 3, the
    // transport gets 3/8.
    withCallback (makeFloat (ParameterIDs::timeSignatureNumerator, "Time Signature Numerator", { 1.0f, 16.0f, 1.0f }, 4.0f,
                             [] (float value) { return juce::String (juce::roundToInt (value)); }),
                  [this] (float value) { applyStandaloneTimeSignature (juce::roundToInt (value), getChoiceIndex (ParameterIDs::timeSignatureDenominator)); });
    withCallback (makeChoice (ParameterIDs::timeSignatureDenominator, "Time Signature Denominator", denominatorChoices, 2),
                  [this] (float value)
                  { applyStandaloneTimeSignature (juce::roundToInt (parameterManager.getValue (ParameterIDs::timeSignatureNumerator)), juce::roundToInt (value)); });
    own.add (makeFloat ("grid_size", "Grid Size", { -4.0f, 0.0f, 1.0f }, 0.0f, gridSizeText));
    withCallback (makeChoice (ParameterIDs::mainTabs, "Main Tabs", Constants::MAIN_TABS_NAMES, 0), followPage);
    own.add (makeChoice ("key_fret_mode", "Key Fret Mode", { "Collapsed", "Keyboard", "Fretboard" }, 1));
    withCallback (makeChoice (ParameterIDs::createMode, "Create Mode", Constants::CREATE_TAB_NAMES, 0), followPage);
    own.add (makeChoice ("create_mod_mode", "Create Modulation Mode",
                         { "Progression", "Secondary Scales", "Modal Interchange", "Mediants", "Neo-Riemannian" }, 0));
    own.add (makeChoice ("arrange_edit_mode", "Arrange Edit Mode", { "Midi Editor", "Mixer" }, 1));
    withCallback (makeBool (ParameterIDs::recordingPanelOpen, "Rec Component Open", 0.0f), [this] (float) { setSectionATrack(); });
    own.add (makeBool ("suggestOpen", "Suggest Component Open", 0.0f));
    withCallback (makeChoice (ParameterIDs::recordingModes, "Recording Modes", { "Capture MIDI", "Detect MIDI", "Detect Audio" }, 0),
                  [this] (float)
                  {
                      // Switching the recording mode turns detection off, so a recording does not
                      // carry on under a mode it was not started in.
                      parameterManager.setValueFloat (ParameterIDs::detectRecording, 0.0f, true);
                      setSectionATrack();
                  });
    // The MIDI chord capture runs a message-thread timer, which the audio thread must not start.
    const auto switchMidiDetection = messageThreadReactions.onMessageThread (
        [this] (float on) { midiAnalyser.setRecordingState (on > 0.5f); });
    withCallback (makeBool (ParameterIDs::detectRecording, "Detect Rec", 0.0f),
                  [this, switchMidiDetection] (float value)
                  {
                      // Every change addresses all three recorders, not just the chosen one: mode
                      // 0 is the MIDI recorder, mode 1 the MIDI analyser and mode 2 the audio
                      // analyser. Switching on in mode 2 sends off to the first two and leaves 1
                      // pending; switching off sends off to all of them, whatever the mode.
                      const auto on = value > 0.5f;
                      const auto mode = getChoiceIndex (ParameterIDs::recordingModes);
                      setSectionATrack();
                      switchMidiDetection (on && mode == 1 ? 1.0f : 0.0f);
                      midiRecorder.setRecordingState (on && mode == 0);
                      // The audio thread posts nothing: the timer hands the switch on.
                      pendingAudioRecording.store (on && mode == 2 ? 1 : 0);
                  });
    own.add (makeBool (ParameterIDs::sectionATrack, "Section A Track Type (Chord set or Analyse)", 0.0f));
    own.add (makeChoice ("sec_scale_voicing", "Secondary Scale Voicing", voicingChoices, 0));
    own.add (makeChoice ("mod_int_voicing", "Modal Interchange Voicing", voicingChoices, 0));
    own.add (makeChoice ("co5_sound", "Circle Of Fifths Sound", offOn, 1));
    own.add (makeBool ("explore_scale_lock", "Explore Scale Lock", 0.0f));
    own.add (makeBool ("explore_dynamic_scale_lock", "Explore Dynamic Scale Lock", 1.0f));
    own.add (makeFloat ("chord_set_semis", "Chord Set Semitones", { -24.0f, 24.0f, 1.0f }, 0.0f, semitonesText));
    own.add (makeBool ("neo_riemannian_select_on_click", "Neo-Riemannian Select On Click", 0.0f));
    own.add (makeBool ("neo_riemannian_minimize_movement", "Neo-Riemannian Minimize Movement", 1.0f));
    own.add (makeBool ("chord_set_lock", "Chord Set Lock", 0.0f));
    own.add (makeChoice ("fold_keys", "Fold Keys", { "Chromatic", "Scale Notes", "Chord Notes" }, 0));
    own.add (makeBool ("midi_note_preview", "Midi Note Preview", 1.0f));
    own.add (makeChoice ("note_edit_mode", "Note Edit Mode", { "Notes", "Velocity" }, 0));

    // Filled in by hand because no helper above makes an integer description. The range allows the
    // tabs 0 and 1.
    auto settingsTab = describe ("selected_settings_tab", "Selected Settings Tab");
    settingsTab.type = ParamData::Int;
    settingsTab.range = { 0.0f, 1.0f, 1.0f };
    own.add (settingsTab);

    // The stored preference, or the fallback without one, becomes the parameter's default.
    // preferenceParameters gets its copy first, because the move into the list empties the local
    // description.
    const auto preferenceBacked = [this, &own] (const juce::String& paramID, const juce::String& name, bool fallback)
    {
        const auto stored = static_cast<bool> (preferences.getProperty (paramID, fallback));
        auto description = makeBool (paramID, name, stored ? 1.0f : 0.0f, offOn);
        preferenceParameters.push_back (description);
        own.add (std::move (description));
    };
    preferenceBacked ("show_tooltips", "Show Tooltips", Preferences::defaultShowTooltips);
    preferenceBacked ("show_bass_inversion", "Show Bass Inversion", Preferences::defaultShowBassInversion);
    own.add (makeBool ("display_chord_notes", "Display Chord Notes", 1.0f, offOn));
    return own;
}

// Needs the arrangements to exist, since each mode is tied to one of them. Only the analysing one
// is switched on here; the one for the arrange arrangement is left as constructed.
void PluginAudioProcessor::createAutoDetection()
{
    autoDetectMode = std::make_unique<Suggest::AutoDetectMode> (arrangements.arrange, browse, undoManager);
    analyseAutoDetectMode = std::make_unique<Suggest::AutoDetectMode> (arrangements.analyse, browse, undoManager);
    analyseAutoDetectMode->setAutoDetect (true);
}

// Relies on the suggest parameters being registered, because the model's mode and switches are
// read back through the manager. Switches count as on above 0.5.
void PluginAudioProcessor::createSuggestions()
{
    suggestModel = std::make_unique<Suggest::Model> (*this, tonviaData, random);

    // A model made anew takes the settings of the one it replaces from their parameters.
    const auto value = [this] (Suggest::ParamSet::Index index) { return parameterManager.getValue (suggestParamSet.getParam (index).paramID); };
    suggestModel->setMode (juce::roundToInt (value (Suggest::ParamSet::Mode)));
    suggestModel->setMinimizeMovement (value (Suggest::ParamSet::MinimizeMovement) > 0.5f);
    suggestModel->setLive (value (Suggest::ParamSet::Live) > 0.5f);

    // Without an arrangement bindModel keeps the one it had.
    if (const auto suggestArrangement = getSuggestArrangement())
        bindModel.setSuggestArrangement (suggestArrangement);
}

// A choice parameter's value is its index as a float. Rounding rather than cutting keeps 1.9999 at
// index 2.
int PluginAudioProcessor::getChoiceIndex (const juce::String& parameterID) const
{
    return juce::roundToInt (parameterManager.getValue (parameterID));
}

void PluginAudioProcessor::applyStandaloneTimeSignature (int numerator, int denominatorIndex)
{
    if (! standalone)
        return;

    // The index is clamped before the lookup, so 7 picks the last entry, 16, and a negative index
    // picks 1.
    const auto index = juce::jlimit (0, denominatorChoices.size() - 1, denominatorIndex);
    transport.setTimeSignature (numerator, denominatorChoices[index].getIntValue(), true);
}

void PluginAudioProcessor::applyKeysLockPower()
{
    // The reactions wait for a block, and a standalone without an audio device never runs one:
    // until then the lock would mark the keys as its power was before. Called with no block
    // running (at construction, or under the state lock, which the block only tries).
    const auto index = Parameters::GlobalParamSet::Index::KeysLockPower;
    // Calls the reaction directly with the current value. The entry is not checked, so
    // createGlobalJumpTable() must have filled it.
    globalJumpTable[index] (parameterManager.getValue (globalParamSet->getParam (index).paramID));
}

void PluginAudioProcessor::timerCallback()
{
    // Taking the value and resetting it to -1 is one atomic step, so a switch stored meanwhile by
    // another thread is not lost but waits for the next tick. 1 starts, 0 stops and -1 means
    // nothing new. Of several switches between two ticks only the last one counts.
    if (const auto recording = pendingAudioRecording.exchange (-1); recording >= 0)
        audioAnalyser.setRecordingState (recording == 1);
}

bool PluginAudioProcessor::startPluginScanner()
{
    const auto scanner = Constants::getPluginScanner();
    // The conditions are checked in this order and the first failure ends it, so a running scanner
    // is not started again and a missing file is not launched. True means that this call started
    // it.
    return ! pluginScanner.isRunning() && scanner.existsAsFile() && pluginScanner.start (scanner, {});
}

std::shared_ptr<Sequencer::Arrangement> PluginAudioProcessor::getSuggestArrangement() const
{
    // Null until createSuggestions() has run, so callers have to check.
    return suggestModel != nullptr ? suggestModel->getArrangement() : nullptr;
}

std::weak_ptr<Playback::PlaybackEngineManager> PluginAudioProcessor::getPlaybackEngine()
{
    // The mutex covers only the copying of the pointer, not its later use. A caller has to lock
    // the weak pointer, keep the result while using it, and expect it to be empty.
    const std::lock_guard lock (engineMutex);
    return engineManager;
}

void PluginAudioProcessor::setExtractedVoicing (const Sequencer::Voicing::Data& voicing)
{
    if (project != nullptr)
        project->setExtractedVoicing (voicing);
}

//==============================================================================
bool PluginAudioProcessor::silenceInProducesSilenceOut() const { return false; }
double PluginAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginAudioProcessor::hasEditor() const { return true; }
// One program rather than none, because some hosts cope badly with zero; the program calls around
// it therefore do nothing.
int PluginAudioProcessor::getNumPrograms() { return 1; }
int PluginAudioProcessor::getCurrentProgram() { return 0; }
void PluginAudioProcessor::setCurrentProgram (int) {}
const juce::String PluginAudioProcessor::getProgramName (int) { return {}; }
void PluginAudioProcessor::changeProgramName (int, const juce::String&) {}
// Channel names count from one: index 0 is called "1".
const juce::String PluginAudioProcessor::getInputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
const juce::String PluginAudioProcessor::getOutputChannelName (int channelIndex) const { return juce::String (channelIndex + 1); }
bool PluginAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool PluginAudioProcessor::isOutputChannelStereoPair (int) const { return true; }

juce::AudioProcessorParameter* PluginAudioProcessor::getBypassParameter() const
{
    // Handing JUCE a bypass parameter means that it keeps calling processBlock() during bypass,
    // and the processing has to read the parameter itself. The name must match the one registered
    // in buildParameters().
    return parameterManager.getParam ("host_bypass");
}

//==============================================================================
juce::File PluginAudioProcessor::getDataDirectory() { return Utilities::FileLocations::getDataDirectory(); }
// These directory functions only pass on, so a location changed in FileLocations also moves the
// preferences and presets that the constructor opens.
juce::File PluginAudioProcessor::getPresetRootDirectory() { return Utilities::FileLocations::getPresetRootDirectory(); }
juce::File PluginAudioProcessor::getUserChordSetsDirectory() { return Utilities::FileLocations::getUserChordSetsDirectory(); }
juce::File PluginAudioProcessor::getDefaultUserChordSetsDirectory() { return Utilities::FileLocations::getDefaultUserChordSetsDirectory(); }
juce::File PluginAudioProcessor::getImportedUserChordSetsDirectory() { return Utilities::FileLocations::getImportedUserChordSetsDirectory(); }
} // namespace Tonvia::Plugin
