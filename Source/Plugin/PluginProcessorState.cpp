#include "Plugin/PluginProcessor.h"

#include "Sampler/SampleCache.h"
#include "Sequencer/SerializedData.h"
#include "Utilities/Constants.h"
#include "Utilities/ValueTreeReader.h"

#include <cstring>

namespace Tonvia::Plugin
{
namespace
{
const juce::Identifier TransportIdentifier { "Transport" };
const juce::Identifier PlaybackIdentifer { "Playback" };
const juce::Identifier StateSequencerIdentifier { "Sequencer" };
const juce::Identifier StateSequencerProjectIdentifier { "Project" };

const juce::Identifier* const sequencerTexts[] { &StateSequencerProjectIdentifier, &PlaybackIdentifer, &TransportIdentifier };

// Removed first: setting a text over an equal one compares them whole, megabytes per save.
void setText (juce::ValueTree& sequencer, const juce::Identifier& property, const Sequencer::SerializedData& data)
{
    const auto text = data.toJSONString();
    sequencer.removeProperty (property, nullptr);
    sequencer.setProperty (property, juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())), nullptr);
}

// The text of a "Sequencer" property, or nothing when the property is missing or no text.
std::optional<std::string> readText (const juce::ValueTree& sequencer, const juce::Identifier& property)
{
    const auto* value = sequencer.getPropertyPointer (property);

    if (value == nullptr || ! value->isString())
        return std::nullopt;

    return value->toString().toStdString();
}

// Whether every text of the "Sequencer" child that is there reads as a whole document: a cut
// text would give half a project, and one of another kind would leave the old project under the
// rest of the block.
bool hasCompleteTexts (const juce::ValueTree& sequencer)
{
    for (const auto* property : sequencerTexts)
    {
        if (! sequencer.hasProperty (*property))
            continue;

        const auto text = readText (sequencer, *property);
        bool complete = false;

        if (text)
            (void) Sequencer::SerializedData::fromJSONString (*text, complete);

        if (! complete)
            return false;
    }

    return true;
}

Sequencer::SerializedData parse (const std::string& text)
{
    return Sequencer::SerializedData::fromJSONString (text);
}

std::vector<float> valuesOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::vector<float> values;
    values.reserve (static_cast<size_t> (parameters.size()));

    for (const auto* parameter : parameters)
        values.push_back (parameter->getValue());

    return values;
}

// An equal value would still tell the host of a change.
void putBack (const juce::Array<juce::AudioProcessorParameter*>& parameters, const std::vector<float>& values)
{
    for (int index = 0; index < parameters.size(); ++index)
        if (const auto value = values[static_cast<size_t> (index)]; parameters[index]->getValue() != value)
            parameters[index]->setValueNotifyingHost (value);
}
} // namespace

void PluginAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    const HostThreadLock lock;

    {
        const juce::ScopedLock pending (pendingStateLock);

        if (pendingRestores > 0)
        {
            destination.append (pendingState.getData(), pendingState.getSize());
            return;
        }
    }

    writeState (destination);
}

void PluginAudioProcessor::writeState (juce::MemoryBlock& destination)
{
    // A save holds every parameter change a block has seen, whether the timer has come or not.
    messageThreadReactions.runPendingReactions();

    const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);
    auto* state = parameterManager.getAPVTS();

    if (state == nullptr)
        return;

    if (createArrangementManager != nullptr)
        createArrangementManager->update();

    auto& root = state->state;
    browse.serialize (root);
    fretboardModel.serialize (root);
    create.serialize (root);

    auto sequencer = root.getOrCreateChildWithName (StateSequencerIdentifier, nullptr);
    setText (sequencer, StateSequencerProjectIdentifier, project->serialize());

    if (const auto manager = getPlaybackEngine().lock())
        setText (sequencer, PlaybackIdentifer, manager->serialize());

    setText (sequencer, TransportIdentifier, transport.serialize());

    juce::MemoryBlock tree;
    parameterManager.saveState (tree);
    destination.append (stateHeader, stateHeaderSize);
    destination.append (tree.getData(), tree.getSize());
}

// The framework's LV2 wrapper ignores the host's patch:Get and sends patch:Set only for values
// that change, so a host would show every parameter at 0 until it moves: each value is told once
// when the host prepares the instance.
void PluginAudioProcessor::reportHostValuesToLv2Host()
{
    if (wrapperType != wrapperType_LV2)
        return;

    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

bool PluginAudioProcessor::isCompleteState (const void* data, size_t numBytes)
{
    const auto tree = Utilities::ValueTreeReader::read (data, numBytes);
    return tree.isValid() && tree.hasType (Constants::STATE_ID) && hasCompleteTexts (tree.getChildWithName (StateSequencerIdentifier));
}

bool PluginAudioProcessor::isValidStateBlock (const void* data, size_t numBytes)
{
    return data != nullptr && numBytes > static_cast<size_t> (stateHeaderSize) && std::memcmp (data, stateHeader, stateHeaderSize) == 0
           && isCompleteState (static_cast<const char*> (data) + stateHeaderSize, numBytes - stateHeaderSize);
}

void PluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Checked whole before anything is posted: a refused block must not unlink or clear anything.
    if (sizeInBytes <= 0 || ! isValidStateBlock (data, static_cast<size_t> (sizeInBytes)))
        return;

    {
        const juce::ScopedLock pending (pendingStateLock);
        pendingState.replaceAll (data, static_cast<size_t> (sizeInBytes));
        ++pendingRestores;
    }

    messageThreadReactions.hold();

    // A host reads its parameters back as soon as the call returns.
    const auto previousValues = valuesOf (getParameters());
    parameterManager.applyHostValues (static_cast<const char*> (data) + stateHeaderSize, sizeInBytes - stateHeaderSize);

    juce::MemoryBlock body (static_cast<const char*> (data) + stateHeaderSize, static_cast<size_t> (sizeInBytes - stateHeaderSize));
    const auto posted = juce::MessageManager::callAsync (
        [processor = juce::WeakReference<PluginAudioProcessor> (this), body = std::move (body)]
        {
            if (auto* target = processor.get())
            {
                // Checked whole above: reading every text again would lengthen the silence.
                target->restoreCompleteState (body);
                target->messageThreadReactions.release();
                const juce::ScopedLock pending (target->pendingStateLock);
                --target->pendingRestores;
            }
        });

    if (! posted)
    {
        // The next save must not store this block's parameters with the project it failed to replace.
        putBack (getParameters(), previousValues);
        messageThreadReactions.release();
        const juce::ScopedLock pending (pendingStateLock);
        --pendingRestores;
    }
}

void PluginAudioProcessor::deserialize (const juce::MemoryBlock& data)
{
    if (isCompleteState (data.getData(), data.getSize()))
        restoreCompleteState (data);
}

void PluginAudioProcessor::restoreCompleteState (const juce::MemoryBlock& data)
{
    const juce::ScopedLock state (stateLock);

    undoManager.clearUndoHistory();
    const Sequencer::UndoManager::ScopedSuspend suspend (undoManager);

    unloadEditor();
    chordSetTrackManager.reset();
    scaleTrackManager.reset();
    createArrangementManager.reset();

    // The host parameters took the block's values when it was accepted; what the host set since stays.
    (void) parameterManager.loadState (data.getData(), static_cast<int> (data.getSize()), ParameterManager::HostValues::keepCurrent);
    applyKeysLockPower();

    auto root = parameterManager.getAPVTS()->state;
    const auto sequencer = root.getChildWithName (StateSequencerIdentifier);
    const auto projectRead = restoreSequencer (sequencer);

    // The rows of a project read from the block already show the saved page states: read through
    // the Create manager, the pages' re-selections leave them as read.
    if (projectRead)
        createArrangementManager->readSavedCreateState (root);
    else
        create.deserialize (root);

    fretboardModel.deserialize (root);

    if (projectRead)
        createArrangementManager->readSavedBrowseState (root);
    else
        browse.deserialize (root);

    // The preview rows of a project read from the block already show the saved Browse state.
    initChordSetsTracks (projectRead ? State::BrowseTrackManager::Start::keepClips : State::BrowseTrackManager::Start::fill);
    loadEditor();
    addDefaultGlobalTransforms();

    notify<Observer> ([this] (Observer* observer) { observer->onStateLoaded (*this); });
    triggerAsyncUpdate();
}

bool PluginAudioProcessor::restoreSequencer (const juce::ValueTree& sequencer)
{
    const auto projectText = readText (sequencer, StateSequencerProjectIdentifier);
    const auto playbackText = readText (sequencer, PlaybackIdentifer);

    // The saved engines replace whatever the new manager would build, and the sounds of the
    // engines going now are what they mostly load again.
    const auto engines = playbackText ? Playback::PlaybackEngineManager::Start::empty : Playback::PlaybackEngineManager::Start::withEngines;
    const Sampler::SampleCache::ScopedHold samplesInUse;

    if (projectText)
    {
        unlinkArrangements();
        project->deserialize (parse (*projectText));
        livePlaybackEngine.setProject (*project);
        relinkProject (engines);
    }
    else
    {
        // The project stays; relinking keeps a Create arrangement manager in place.
        createAndLinkArrangements (arrangements, engines);
    }

    if (playbackText)
        if (const auto manager = getPlaybackEngine().lock())
            manager->deserialize (parse (*playbackText));

    if (const auto transportText = readText (sequencer, TransportIdentifier))
        transport.deserialize (parse (*transportText));

    return projectText.has_value();
}

void PluginAudioProcessor::relinkProject (Playback::PlaybackEngineManager::Start engines)
{
    // In uid order, so that of two arrangements with one identifier the later one wins.
    std::vector<unsigned int> uids;
    for (const auto& [uid, arrangement] : project->getArrangements())
        uids.push_back (uid);
    std::sort (uids.begin(), uids.end());

    Arrangements found;
    for (const auto uid : uids)
    {
        const auto arrangement = project->getArrangement (uid);
        arrangement->refresh();
        const auto identifier = arrangement->getIdentifier();

        if (identifier == "arrange")
            found.arrange = arrangement;
        else if (identifier == "chord_set")
            found.chordSet = arrangement;
        else if (identifier == "scale_chord_set")
            found.scaleChordSet = arrangement;
        else if (identifier == "analyse")
            found.analyse = arrangement;
    }

    createAndLinkArrangements (found, engines);
    renewSuggestions();
}

void PluginAudioProcessor::renewSuggestions()
{
    const auto autoDetect = autoDetectMode->getAutoDetect();

    // The old model goes first: it still observes the live engine and the Browse model.
    suggestModel.reset();
    createSuggestions();
    createAutoDetection();
    autoDetectMode->setAutoDetect (autoDetect);
}

void PluginAudioProcessor::resetToDefaultSettings()
{
    setStateInformation (defaultState.getData(), static_cast<int> (defaultState.getSize()));

    if (presetManager != nullptr)
        presetManager->resetToNoPreset();
}
} // namespace Tonvia::Plugin
