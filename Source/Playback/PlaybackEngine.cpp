/*
 * Renders one channel of the mix: a track engine turns its track's notes and queued MIDI into
 * sound through the sampler or a hosted instrument, while a bus processes the audio it is given;
 * both then run the inserts, gain and pan. Settings travel from an attachment's callback into the
 * live state, and on to the audio thread as atomics or flagged controls. The live state is saved
 * as one property, and a change of that property loads it back. `sequenceLock` guards the sequence
 * and `instrumentLock` the loaded instances, and `updating` keeps a save from loading itself.
 */
#include "Playback/PlaybackEngine.h"

#include "Playback/EngineHost.h"
#include "Playback/TickSequenceRenderer.h"
#include "Plugin/DynamicAttachment.h"
#include "Sampler/SoundManager.h"
#include "Sampler/TonviaSamplerSound.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/UndoManager.h"
#include "Utilities/Constants.h"
#include "Utilities/ValueTreeReader.h"

#include "pluginmanager/PluginInstance.h"
#include "pluginmanager/PluginManager.h"

#include <bitset>
#include <cmath>
#include <limits>
#include <utility>

namespace Tonvia::Playback
{
namespace
{
constexpr int builtInSoundUid = 41;
constexpr double ticksPerQuarter = 960.0;
constexpr double gainRampSeconds = 0.02;
constexpr Sequencer::ActionContext fullAction { true, true, true, true };

// The float values of the live state with their ranges: the parameters and the reading of a
// stored live state share them.
struct FloatField
{
    PlaybackEngine::InstrumentParams param;
    const char* name;
    float start, end, interval, centre, defaultValue;
    const char* label;
    bool wholeText;
};

// Marks a range that stays linear. No field can therefore be centred on -1; the centres in use are
// 0, 100 and 1000.
constexpr float noCentre = -1.0f;

// Cutoff has no row because its range comes from `generateFrequencyRange`; `initParameters` and
// `readField` treat it apart. A row's limits apply both to the parameter and to a stored value, so
// narrowing one also clamps what older states bring back.
constexpr std::array<FloatField, 11> floatFields { {
    { PlaybackEngine::Volume, "Volume", -96.0f, 12.0f, 0.1f, 0.0f, 0.0f, "", false },
    { PlaybackEngine::Pan, "Pan", -100.0f, 100.0f, 1.0f, noCentre, 0.0f, "", false },
    { PlaybackEngine::Solo, "Solo", 0.0f, 1.0f, 1.0f, noCentre, 0.0f, "", false },
    { PlaybackEngine::Mute, "Mute", 0.0f, 1.0f, 1.0f, noCentre, 0.0f, "", false },
    { PlaybackEngine::Powered, "Powered", 0.0f, 1.0f, 1.0f, noCentre, 1.0f, "", false },
    { PlaybackEngine::Attack, "Attack", 0.0f, 1000.0f, 0.1f, 100.0f, 0.0f, "ms", true },
    { PlaybackEngine::Decay, "Decay", 0.0f, 1000.0f, 0.1f, 100.0f, 0.0f, "ms", true },
    { PlaybackEngine::Sustain, "Sustain", 0.0f, 100.0f, 1.0f, noCentre, 100.0f, "%", true },
    { PlaybackEngine::Release, "Release", 1.0f, 10000.0f, 0.1f, 1000.0f, 10.0f, "ms", true },
    { PlaybackEngine::Reverb, "Reverb", 0.0f, 100.0f, 1.0f, noCentre, 25.0f, "%", false },
    { PlaybackEngine::Delay, "Delay", 0.0f, 100.0f, 1.0f, noCentre, 0.0f, "%", false },
} };

constexpr float cutoffStart = 20.0f;
constexpr float cutoffEnd = 20000.0f;

const FloatField& fieldFor (PlaybackEngine::InstrumentParams param)
{
    for (const auto& field : floatFields)
        if (field.param == param)
            return field;

    // Reached when a parameter without a row is asked for, such as Cutoff. Builds without
    // assertions carry on with the Volume row.
    jassertfalse;
    return floatFields[0];
}

float sanitise (const juce::var& stored, float start, float end, float defaultValue)
{
    // A missing property gives the default, and so does NaN or infinity, which clamping could not
    // repair. A finite value outside the range moves to its nearest limit: a stored attack of 5000
    // becomes 1000.
    const auto value = stored.isVoid() ? defaultValue : static_cast<float> (static_cast<double> (stored));
    return std::isfinite (value) ? juce::jlimit (start, end, value) : defaultValue;
}

// Made once: an identifier made from its text looks it up in the framework's string pool, and a
// live state is written at every change of its engine's settings.
const juce::Identifier& idOf (PlaybackEngine::InstrumentParams param)
{
    static const auto ids = []
    {
        // The array is indexed by the enumerator's value, so `InstrumentName` must remain the last
        // of `InstrumentParams`; one added behind it would be read past the end.
        std::array<juce::Identifier, PlaybackEngine::InstrumentName + 1> made;

        for (size_t index = 0; index < made.size(); ++index)
            made[index] = PlaybackEngine::getIdForParam (static_cast<PlaybackEngine::InstrumentParams> (index)).toRawUTF8();

        return made;
    }();

    return ids[static_cast<size_t> (param)];
}

const juce::Identifier& idOf (PlaybackEngine::InsertParams param, int slot)
{
    static const auto ids = []
    {
        // One row per slot and one column per `InsertParams` value, with `InsertName` as the last
        // one. The slot is not checked here, so callers pass 0 to `numInserts` - 1.
        std::array<std::array<juce::Identifier, PlaybackEngine::InsertName + 1>, PlaybackEngine::numInserts> made;

        for (size_t index = 0; index < made.size(); ++index)
            for (size_t key = 0; key < made[index].size(); ++key)
                made[index][key] = PlaybackEngine::getIdForParam (static_cast<PlaybackEngine::InsertParams> (key), static_cast<int> (index)).toRawUTF8();

        return made;
    }();

    return ids[static_cast<size_t> (slot)][static_cast<size_t> (param)];
}

// The type of the live-state child of an insert slot: its number.
const juce::Identifier& slotTypeOf (int slot)
{
    static const auto types = []
    {
        std::array<juce::Identifier, PlaybackEngine::numInserts> made;

        for (size_t index = 0; index < made.size(); ++index)
            made[index] = juce::String (static_cast<int> (index)).toRawUTF8();

        return made;
    }();

    return types[static_cast<size_t> (slot)];
}

float readField (const juce::ValueTree& tree, PlaybackEngine::InstrumentParams param)
{
    if (param == PlaybackEngine::Cutoff)
        return sanitise (tree.getProperty (idOf (param)), cutoffStart, cutoffEnd, cutoffEnd);

    const auto& field = fieldFor (param);
    return sanitise (tree.getProperty (idOf (param)), field.start, field.end, field.defaultValue);
}

bool isValidSlot (int slot)
{
    return slot >= 0 && slot < PlaybackEngine::numInserts;
}

bool isNoPluginId (const juce::String& id)
{
    return id.equalsIgnoreCase (Plugin::Constants::NO_PLUGIN_ID);
}

double ticksOf (const juce::AudioPlayHead::PositionInfo& position)
{
    return position.getPpqPosition().orFallback (0.0) * ticksPerQuarter;
}

// A stored state block, read trusting none of its counts; a damaged one is refused and logged.
juce::ValueTree readStoredTree (const void* data, size_t size, const char* key)
{
    auto tree = Utilities::ValueTreeReader::read (data, size);

    if (! tree.isValid())
        juce::Logger::writeToLog (juce::String ("PlaybackEngine::State Refused: the \"") + key + "\" block of "
                                  + juce::String (static_cast<juce::uint64> (size)) + " bytes is damaged");

    return tree;
}

// The insert slot a live-state child stands for: its type is exactly "0" to "4".
int slotOfChild (const juce::ValueTree& child)
{
    const auto name = child.getType().toString();
    // The exact comparison keeps foreign children away from the slots: "3" gives 3, while "7",
    // "10" and "abc" give -1. A plain number conversion would read "abc" as 0 and overwrite the
    // first slot.
    return name.length() == 1 && name[0] >= '0' && name[0] < '0' + PlaybackEngine::numInserts ? name[0] - '0' : -1;
}

template <class Walk>
void forEachSamplerSound (Sampler::SoundManager* sampler, Walk&& walk)
{
    if (sampler == nullptr)
        return;

    auto& synth = sampler->getSynth();

    for (int i = 0; i < synth.getNumSounds(); ++i)
        if (auto* sound = dynamic_cast<Sampler::TonviaSamplerSound*> (synth.getSound (i).get()))
        {
            // The envelope is read, changed by `walk` and written back whole, so a walk that sets
            // the attack leaves the sound's other stages as they were. Sounds of another class are
            // passed over.
            auto envelope = sound->getEnvelopeParameters();
            walk (envelope);
            sound->setEnvelopeParameters (envelope);
        }
}
} // namespace

//==============================================================================
juce::MemoryBlock PlaybackEngine::LiveState::serialize() const
{
    juce::ValueTree tree ("live_state");
    tree.setProperty (idOf (InstrumentId), instrumentId, nullptr);
    tree.setProperty (idOf (InstrumentName), instrumentName, nullptr);
    tree.setProperty (idOf (Mute), mute.load(), nullptr);
    tree.setProperty (idOf (Pan), static_cast<double> (pan), nullptr);
    tree.setProperty (idOf (Powered), powered, nullptr);
    tree.setProperty (idOf (Solo), solo.load(), nullptr);
    tree.setProperty (idOf (Volume), static_cast<double> (volume.load()), nullptr);
    tree.setProperty (idOf (Attack), static_cast<double> (attack), nullptr);
    tree.setProperty (idOf (Decay), static_cast<double> (decay), nullptr);
    tree.setProperty (idOf (Sustain), static_cast<double> (sustain), nullptr);
    tree.setProperty (idOf (Release), static_cast<double> (release), nullptr);
    tree.setProperty (idOf (Cutoff), static_cast<double> (cutoff), nullptr);
    tree.setProperty (idOf (Reverb), static_cast<double> (reverb), nullptr);
    tree.setProperty (idOf (Delay), static_cast<double> (delay), nullptr);

    for (int slot = 0; slot < numInserts; ++slot)
    {
        const auto& insert = inserts[static_cast<size_t> (slot)];
        // Every slot gets a child, even an empty one, so loading this block also clears a slot
        // that has been filled since.
        juce::ValueTree child { slotTypeOf (slot) };
        child.setProperty (idOf (InsertId, slot), insert.id, nullptr);
        child.setProperty (idOf (InsertName, slot), insert.name, nullptr);
        child.setProperty (idOf (InsertPowered, slot), insert.powered, nullptr);
        tree.appendChild (child, nullptr);
    }

    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    // The stream may have grown the block beyond what was written; flushing trims it to the real
    // size. Its destructor would do so as well, but after the return value has been formed.
    stream.flush();
    return block;
}

void PlaybackEngine::LiveState::deserialize (const void* data, size_t size)
{
    // Without data the current values stay. The constructor relies on this when it calls
    // `loadLiveState` with nothing, to push the present values into the attachments. A damaged
    // block is treated likewise: no field is touched before the tree has proved valid.
    if (data == nullptr || size == 0)
        return;

    const auto tree = readStoredTree (data, size, "live_state");

    if (! tree.isValid())
        return;

    instrumentId = tree.getProperty (idOf (InstrumentId), juce::String()).toString();
    instrumentName = tree.getProperty (idOf (InstrumentName), juce::String()).toString();
    // The switches go through the same reading as the numbers, so a stored boolean and a stored 0
    // or 1 give the same result.
    mute = readField (tree, Mute) > 0.5f;
    pan = readField (tree, Pan);
    powered = readField (tree, Powered) > 0.5f;
    solo = readField (tree, Solo) > 0.5f;
    volume = readField (tree, Volume);
    attack = readField (tree, Attack);
    decay = readField (tree, Decay);
    sustain = readField (tree, Sustain);
    release = readField (tree, Release);
    cutoff = readField (tree, Cutoff);
    reverb = readField (tree, Reverb);
    delay = readField (tree, Delay);

    // A slot for which the tree has no child keeps its present id, name and power.
    for (const auto& child : tree)
    {
        const auto slot = slotOfChild (child);

        if (! isValidSlot (slot))
            continue;

        auto& insert = inserts[static_cast<size_t> (slot)];
        insert.id = child.getProperty (idOf (InsertId, slot), juce::String()).toString();
        insert.name = child.getProperty (idOf (InsertName, slot), juce::String()).toString();
        // A child without a stored power value counts as switched on, matching the default of the
        // insert's parameter.
        insert.powered = static_cast<bool> (child.getProperty (idOf (InsertPowered, slot), true));
    }
}

//==============================================================================
PlaybackEngine::PlaybackEngine (unsigned int engineId, EngineTypes engineType, std::shared_ptr<Sequencer::Track> trackToPlay,
                                EngineHost& engineHost, std::function<bool (unsigned int)> solo, Sequencer::UndoManager& undo)
    : UidOwner (engineId),
      properties (undo),
      propertiesObserver (*this, properties),
      host (engineHost),
      pluginManager (engineHost.getPluginManager()),
      undoManager (undo),
      type (engineType),
      soloQuery (std::move (solo))
{
    // The parameters must exist before the instrument is set: loading one looks attachments up by
    // id, to copy the sampler's settings and to reapply the power, and an id that is not found is
    // silently ignored.
    initialiseProcessing();
    initParameters();

    if (type == TrackEngine)
    {
        setInstrumentId (Sampler::SoundManager::getIdStrForInternalUid (builtInSoundUid));

        if (trackToPlay != nullptr)
        {
            // The property stores the track's uid, from which `deserialize` finds the track again
            // in the arrangement.
            properties.set<unsigned int> ("attachedTrack", trackToPlay->getUid(), Sequencer::InvisibleAction);
            attachTrack (std::move (trackToPlay));
        }
    }

    loadLiveState (nullptr, 0);
    properties.set<int> ("engineType", static_cast<int> (type), Sequencer::InvisibleAction);

    if (type == MasterBus)
        properties.set<std::string> ("name", "Master", fullAction);
}

PlaybackEngine::PlaybackEngine (EngineHost& engineHost, std::function<bool (unsigned int)> solo, Sequencer::UndoManager& undo)
    : UidOwner (Sequencer::InvalidUid),
      properties (undo),
      propertiesObserver (*this, properties),
      host (engineHost),
      pluginManager (engineHost.getPluginManager()),
      undoManager (undo),
      soloQuery (std::move (solo))
{
    // This constructor loads no instrument and attaches no track; `deserialize` brings in the uid,
    // the type, the track and the live state.
    initialiseProcessing();
    initParameters();
}

PlaybackEngine::~PlaybackEngine()
{
    // The observer refers to both this engine and its track, so it goes first, while both are
    // still whole.
    trackObserver.reset();
}

void PlaybackEngine::initialiseProcessing()
{
    sampleRate = Constants::UNPREPARED_SAMPLE_RATE;
    // An empty sequence rather than a null pointer: the rendering methods dereference it without a
    // test, and `updateMidiSequence` puts in nothing but newly made sequences.
    sequence = std::make_unique<juce::MidiMessageSequence>();
    // Reserving the MIDI buffers up front lets the audio thread add events without allocating, as
    // long as a block stays within this size.
    carryOverMidi.ensureSize (midiBufferBytes);
    blockMidi.ensureSize (midiBufferBytes);
    instrumentMidi.ensureSize (midiBufferBytes);
    forwardingMidi.ensureSize (midiBufferBytes);
    renderBuffer.setSize (numChannels, blockSize);
    renderBuffer.clear();
    gain.setRampDurationSeconds (gainRampSeconds);
    gain.setGainLinear (1.0f);
    panner.setRule (juce::dsp::PannerRule::linear);
    panner.setPan (0.0f);
}

void PlaybackEngine::attachTrack (std::shared_ptr<Sequencer::Track> newTrack)
{
    // The old observer goes before the track pointer is replaced, since that may release the track
    // it refers to.
    trackObserver.reset();
    track = std::move (newTrack);

    if (track != nullptr)
        trackObserver = std::make_unique<TrackObserver> (*this, *track);
}

//==============================================================================
juce::String PlaybackEngine::getIdForParam (InstrumentParams param)
{
    // A text's position in this list is the value of its enumerator, so both must change together.
    // The texts are the keys of the attachments and of the stored live state alike; renaming one
    // makes existing states fall back to its default.
    static const juce::StringArray ids { "inst_vol_id",     "inst_pan_id",    "inst_solo_id",   "inst_mute_id", "inst_powered_id",
                                         "inst_attack_id",  "inst_decay_id",  "inst_sustain_id", "inst_release_id",
                                         "inst_cutoff_id",  "inst_reverb_id", "inst_delay_id",  "inst_id",      "inst_name" };
    return ids[static_cast<int> (param)];
}

juce::String PlaybackEngine::getIdForParam (InsertParams param, int slot)
{
    static const juce::StringArray endings { "_powered_id", "_id", "_name" };
    const auto ending = endings[static_cast<int> (param)];
    // Slot 2 with `InsertName` gives "insert_2_name". An index outside the list yields an empty
    // ending from `StringArray`, and thus an empty id.
    return ending.isEmpty() ? juce::String() : "insert_" + juce::String (slot) + ending;
}

void PlaybackEngine::initParameters()
{
    const auto makeFloat = [] (const juce::String& name, const juce::String& id, juce::NormalisableRange<float> range,
                               float defaultValue, const juce::String& label)
    {
        ParameterManager::ParamData description;
        description.type = ParameterManager::ParamData::Float;
        description.name = name;
        description.paramID = id;
        description.range = range;
        description.defaultValue = defaultValue;
        description.label = label;
        description.dataValueToFloat = [] (const std::any& value)
        {
            // The pointer form of `any_cast` returns null for a value of another type instead of
            // throwing, and such a value reads as 0.
            const auto* number = std::any_cast<float> (&value);
            return number != nullptr ? *number : 0.0f;
        };
        description.floatToDataValue = [] (float value) { return std::any (value); };
        return description;
    };

    const auto makeField = [&makeFloat] (const FloatField& field)
    {
        juce::NormalisableRange<float> range (field.start, field.end, field.interval);

        // The skew puts the centre at the middle of the control's travel. For the attack, 100 lies
        // at 0.1 of the range 0 to 1000, so the skew is log 0.5 / log 0.1, about 0.301, and 0.1 to
        // that power is 0.5.
        if (field.centre != noCentre)
            range.skew = static_cast<float> (std::log (0.5) / std::log ((field.centre - field.start) / (field.end - field.start)));

        auto description = makeFloat (field.name, getIdForParam (field.param), range, field.defaultValue, field.label);

        // Fields with a unit get their own text: an attack of 12.7 shows as "12ms", cut rather
        // than rounded, and a reverb of 25 as "25.0%". Fields without a unit keep the attachment's
        // own formatting.
        if (field.label[0] != '\0')
            description.stringFromValue = [wholeText = field.wholeText] (float value, int, const ParameterManager::ParamData& data)
            {
                return (wholeText ? juce::String (static_cast<int> (value)) : juce::String (value, 1)) + data.label;
            };

        return description;
    };

    const auto withCallback = [] (ParameterManager::ParamData description, std::function<void (float)> callback)
    {
        description.parameterCallback = std::move (callback);
        return description;
    };

    // Volume, solo and mute need no control flag: they are atomics in the live state, and
    // `updateVolumeDsp` reads them in every block. Settings that must be handed to the panner or
    // the sampler go through `setControl` as well.
    addParameter (withCallback (makeField (fieldFor (Volume)), [this] (float value) { liveState.volume = value; }));
    addParameter (withCallback (makeField (fieldFor (Pan)), [this] (float value)
                                {
                                    liveState.pan = value;
                                    setControl (PanControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Solo)), [this] (float value) { liveState.solo = value > 0.5f; }));
    addParameter (withCallback (makeField (fieldFor (Mute)), [this] (float value) { liveState.mute = value > 0.5f; }));
    // Power may belong to the hosted instrument or to the sampler, and `applyInstrumentPower`
    // decides at the time of the change which one receives it.
    addParameter (withCallback (makeField (fieldFor (Powered)), [this] (float value)
                                {
                                    liveState.powered = value > 0.5f;
                                    applyInstrumentPower (liveState.powered);
                                }));
    addParameter (withCallback (makeField (fieldFor (Attack)), [this] (float value)
                                {
                                    liveState.attack = value;
                                    setControl (AttackControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Decay)), [this] (float value)
                                {
                                    liveState.decay = value;
                                    setControl (DecayControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Sustain)), [this] (float value)
                                {
                                    liveState.sustain = value;
                                    setControl (SustainControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Release)), [this] (float value)
                                {
                                    liveState.release = value;
                                    setControl (ReleaseControl, value);
                                }));

    auto cutoff = makeFloat ("Cutoff", getIdForParam (Cutoff), ParameterManager::ParamData::generateFrequencyRange (cutoffStart, cutoffEnd, 0.0f, 1.0f),
                             cutoffEnd, "hz");
    cutoff.stringFromValue = [] (float value, int, const ParameterManager::ParamData& data) { return juce::String (value, 1) + data.label; };
    addParameter (withCallback (cutoff, [this] (float value)
                                {
                                    liveState.cutoff = value;
                                    setControl (CutoffControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Reverb)), [this] (float value)
                                {
                                    liveState.reverb = value;
                                    setControl (ReverbControl, value);
                                }));
    addParameter (withCallback (makeField (fieldFor (Delay)), [this] (float value)
                                {
                                    liveState.delay = value;
                                    setControl (DelayControl, value);
                                }));

    // The callback captures the slot by value, so each attachment stays bound to its slot. When
    // inserts are exchanged, their values therefore have to cross over, as `swapInsertIndices`
    // does.
    for (int slot = 0; slot < numInserts; ++slot)
    {
        auto description = makeFloat ("Insert Powered", getIdForParam (InsertPowered, slot), { 0.0f, 1.0f, 1.0f }, 1.0f, {});
        addParameter (withCallback (description, [this, slot] (float value)
                                    {
                                        liveState.inserts[static_cast<size_t> (slot)].powered = value > 0.5f;
                                        applyInsertPower (slot, value > 0.5f);
                                    }));
    }
}

void PlaybackEngine::addParameter (const ParameterManager::ParamData& description)
{
    const auto id = description.paramID.toStdString();

    // The first registration of an id stands. A second one changes neither its attachment nor its
    // callback.
    if (attachments.find (id) != attachments.end())
        return;

    auto attachment = std::make_shared<DynamicAttachment> (undoManager, description);
    // The observer is built before the pointer is moved into the map, as `attachment` is null
    // afterwards. It holds a reference to the attachment that the map then keeps alive.
    attachmentObservers[id] = std::make_unique<AttachmentObserver> (*this, *attachment);
    attachments[id] = std::move (attachment);
}

std::shared_ptr<IAttachment> PlaybackEngine::getAttachmentForParameter (const juce::String& id) const
{
    const auto entry = attachments.find (id.toStdString());
    return entry != attachments.end() ? entry->second : nullptr;
}

void PlaybackEngine::onAttachmentParameterChanged (IAttachment& attachment, float value, bool newTransaction)
{
    // The callback runs even while `updating` is set, so a value changed by the engine itself
    // still takes effect; what the flag suppresses is the save.
    if (const auto& callback = attachment.getParamData().parameterCallback)
        callback (value);

    if (updating)
        return;

    // Saving changes the "live_state" property, which can come back through `onPropertyChanged`.
    // With the flag set, `loadLiveState` then returns at once instead of loading the state just
    // written.
    updating = true;
    saveLiveState ({ true, true, true, newTransaction });
    updating = false;
}

void PlaybackEngine::setAttachment (const juce::String& id, float value)
{
    if (auto attachment = getAttachmentForParameter (id))
        attachment->setValueAsCompleteGesture (value);
}

void PlaybackEngine::reapplyPower (const juce::String& id)
{
    // Runs the callback with the value the parameter already has. Nothing changes from the
    // attachment's point of view, so no save follows, but an instance that was just loaded learns
    // whether it is switched on.
    if (auto attachment = getAttachmentForParameter (id))
        if (const auto& callback = attachment->getParamData().parameterCallback)
            callback (attachment->getParamData().value);
}

void PlaybackEngine::applyInstrumentPower (bool powered)
{
    if (auto* instrument = getLoadedHostedInstrument())
    {
        // The request is kept beside the plug-in's bypass parameter because `getBypassParameter`
        // returns null for a plug-in that has none. Both are the inverse of power: switched off
        // means bypassed, with a parameter value of 1.
        instrument->bypassRequest.exchange (! powered);

        if (auto* bypass = instrument->plugin->getBypassParameter())
            bypass->setValue (powered ? 0.0f : 1.0f);

        return;
    }

    // The sampler's setters belong to the audio thread.
    setControl (PowerControl, powered ? 1.0f : 0.0f);
}

void PlaybackEngine::applyInsertPower (int slot, bool powered)
{
    auto* insert = getSlot (slot);

    if (insert == nullptr || insert->plugin == nullptr)
        return;

    // Same inversion as for the instrument: a slot switched off requests a bypass. An empty slot
    // is left alone here and gets its state from `reapplyPower` once something is loaded.
    insert->bypassRequest.exchange (! powered);

    if (auto* bypass = insert->plugin->getBypassParameter())
        bypass->setValue (powered ? 0.0f : 1.0f);
}

void PlaybackEngine::setControl (EngineControl control, float value) noexcept
{
    // The value first: the audio thread that sees the flag then reads this value or a later one.
    controlValues[static_cast<size_t> (control)].store (value, std::memory_order_relaxed);
    // Bits gather until the next block takes them. Several moves of one control between two blocks
    // collapse into its last value.
    changedControls.fetch_or (1u << control, std::memory_order_release);
}

void PlaybackEngine::applyChangedControls()
{
    // Reads and clears the bits in one step, so a change that arrives during the loop sets its bit
    // anew and is applied in the next block. The acquire pairs with the release in `setControl`.
    // Callers hold `instrumentLock`, because `sampler` is used below.
    const auto changed = changedControls.exchange (0, std::memory_order_acquire);

    for (int control = 0; control < numEngineControls; ++control)
    {
        if ((changed & (1u << control)) == 0)
            continue;

        const auto value = controlValues[static_cast<size_t> (control)].load (std::memory_order_relaxed);

        // The parameter runs from -100 to 100 and the panner from -1 to 1, so 50 becomes 0.5. The
        // panner belongs to the engine and needs no sampler, unlike the other controls.
        if (control == PanControl)
            panner.setPan (value / 100.0f);
        else if (sampler != nullptr)
            applySamplerControl (static_cast<EngineControl> (control), value);
    }
}

void PlaybackEngine::applySamplerControl (EngineControl control, float value)
{
    switch (control)
    {
        // Times are kept in milliseconds and the sampler takes seconds: 250 becomes 0.25. The
        // sustain is a percentage, so 80 becomes 0.8.
        case AttackControl: forEachSamplerSound (sampler.get(), [value] (auto& e) { e.attack = value * 0.001f; }); break;
        case DecayControl: forEachSamplerSound (sampler.get(), [value] (auto& e) { e.decay = value * 0.001f; }); break;
        case SustainControl: forEachSamplerSound (sampler.get(), [value] (auto& e) { e.sustain = value / 100.0f; }); break;
        case ReleaseControl: forEachSamplerSound (sampler.get(), [value] (auto& e) { e.release = value * 0.001f; }); break;
        case CutoffControl: sampler->setFilterFreq (value); break;
        // The displayed percentage is scaled down before it reaches the sampler: 25 arrives as 15
        // and 100 as 60.
        case ReverbControl: sampler->setReverbAmount (value * 0.6f); break;
        case DelayControl: sampler->setDelayAmount (value); break;
        case PowerControl: sampler->setIsBypassed (value < 0.5f); break;
        // Pan has been dealt with by `applyChangedControls`; it is named here so that the switch
        // covers the whole enumeration.
        case PanControl:
        case numEngineControls: break;
    }
}

//==============================================================================
pluginmanager::PluginInstance* PlaybackEngine::getLoadedHostedInstrument() const
{
    // An instance can exist without its plug-in, so three things must hold: a plug-in is the
    // current kind of instrument, the instance is there, and it has its processor. Callers may
    // therefore use `plugin` without a further test.
    return instrumentIsPlugin && hostedInstrument != nullptr && hostedInstrument->plugin != nullptr ? hostedInstrument.get() : nullptr;
}

pluginmanager::PluginInstance* PlaybackEngine::getSlot (int slot) const
{
    return isValidSlot (slot) ? inserts[static_cast<size_t> (slot)].get() : nullptr;
}

PlaybackEngine::InstancePtr PlaybackEngine::createInstance (const juce::PluginDescription& description) const
{
    auto instance = pluginManager.createPluginInstance (description);

    // The work buffer is sized here, before the instance is visible to the audio thread.
    // `prepareToPlay` sizes it again when the block size changes.
    if (instance != nullptr)
        instance->prepareWorkBuffer (blockSize);

    return instance;
}

void PlaybackEngine::setInstrumentId (const juce::String& id)
{
    if (type != TrackEngine)
        return;

    // Asking again for the present id is ignored only if something is loaded. After a failed load
    // the same id can thus be set once more to retry.
    const auto currentLoaded = instrumentIsPlugin ? hostedInstrument != nullptr : sampler != nullptr;

    if (id == liveState.instrumentId && currentLoaded)
        return;

    liveState.instrumentName = {};
    liveState.instrumentId = id;

    // The name stays empty when the plug-in manager does not know the id.
    if (const auto description = pluginManager.findDescriptionFromUniqueString (id))
        liveState.instrumentName = description->name;

    // During an update the id and name are recorded, but nothing is announced, saved or loaded.
    if (updating)
        return;

    notify<Observer> ([this] (Observer* observer) { observer->onInstrumentChanged (*this, liveState.instrumentId, liveState.instrumentName); });

    const auto wasUpdating = updating;
    // Loading may set attachments, and the save below changes a property. With the flag up, the
    // former do not each save, and the latter does not load the state again.
    updating = true;
    saveLiveState (fullAction);

    if (id.isEmpty())
    {
        // The previous instrument is moved into variables that outlive the lock's scope.
        // Destroying it while the spin lock is held would leave the audio thread spinning until it
        // is done.
        InstancePtr oldInstrument;
        std::unique_ptr<Sampler::SoundManager> oldSampler;
        {
            const juce::SpinLock::ScopedLockType lock (instrumentLock);

            if (instrumentIsPlugin)
                oldInstrument = std::move (hostedInstrument);
            else
                oldSampler = std::move (sampler);
        }
    }
    else if (Sampler::SoundManager::isInternalUidStr (id.toStdString()))
    {
        loadBuiltInSound (id);
    }
    else if (! loadHostedInstrument (id))
    {
        updating = wasUpdating;
        return;
    }

    // The new instrument has not yet seen the power setting, which lives in the attachment, so it
    // is applied once more. After a failed load this step is left out.
    reapplyPower (getIdForParam (Powered));
    updating = wasUpdating;
}

void PlaybackEngine::loadBuiltInSound (const juce::String& id)
{
    auto newSampler = std::make_unique<Sampler::SoundManager>();
    // Preparing and reading the samples happen before the lock is taken; the audio thread waits no
    // longer than the exchange of pointers below.
    newSampler->prepareToPlay (sampleRate, blockSize, numChannels);
    newSampler->loadSelectedSoundSamples (Sampler::SoundManager::getUidFromInternalUidStr (id.toStdString()));

    // In a restore the stored values must win. Copying the sampler's own settings would overwrite
    // the live state before `loadLiveState` has applied it to the attachments.
    if (! restoring)
        copySamplerSettings (*newSampler);

    InstancePtr oldInstrument;
    {
        const juce::SpinLock::ScopedLockType lock (instrumentLock);
        // The pointers and the flag change under one lock, so a block never finds the flag naming
        // an instrument that is not there. The old instrument and the old sampler, now in
        // `newSampler`, are destroyed when the method returns, after the lock.
        oldInstrument = std::move (hostedInstrument);
        std::swap (sampler, newSampler);
        instrumentIsPlugin = false;
    }
}

void PlaybackEngine::copySamplerSettings (Sampler::SoundManager& newSampler)
{
    auto& synth = newSampler.getSynth();

    if (synth.getNumSounds() == 0)
        return;

    // The first sound speaks for all, since `forEachSamplerSound` writes envelope changes to every
    // one of them.
    if (auto* sound = dynamic_cast<Sampler::TonviaSamplerSound*> (synth.getSound (0).get()))
    {
        const auto envelope = sound->getEnvelopeParameters();
        // Converts the sampler's units back to the parameters': 0.25 seconds becomes 250
        // milliseconds, and a sustain level of 0.8 becomes 80 percent.
        setAttachment (getIdForParam (Attack), envelope.attack * 1000.0f);
        setAttachment (getIdForParam (Decay), envelope.decay * 1000.0f);
        setAttachment (getIdForParam (Sustain), envelope.sustain * 100.0f);
        setAttachment (getIdForParam (Release), envelope.release * 1000.0f);
        setAttachment (getIdForParam (Reverb), newSampler.getReverb().getParameters().wetLevel * 100.0f * 0.6f);

        if (auto delayAttachment = getAttachmentForParameter (getIdForParam (Delay)))
            delayAttachment->setValue (0.0f, true, true);
    }
}

// Returns false only when the matching plug-in could not be created; observers have then been told
// so with the failure id, and the caller skips reapplying the power.
bool PlaybackEngine::loadHostedInstrument (const juce::String& id)
{
    for (const auto& description : pluginManager.getAvailablePlugins())
    {
        if (! description.matchesIdentifierString (id))
            continue;

        auto instance = createInstance (description);

        if (instance == nullptr)
        {
            notify<Observer> ([this] (Observer* observer)
                              { observer->onInstrumentChanged (*this, State::Constants::EXTERNAL_PLUGIN_FAIL_ID, liveState.instrumentName); });
            return false;
        }

        // The plug-in is prepared before it is exchanged in, so the audio thread cannot call it
        // unprepared.
        instance->plugin->prepareToPlay (sampleRate, blockSize);

        // The editor opens for an instrument the user has just chosen, but not for those brought
        // back by a restore.
        if (! restoring)
            instance->showEditor();

        std::unique_ptr<Sampler::SoundManager> oldSampler;
        {
            const juce::SpinLock::ScopedLockType lock (instrumentLock);
            oldSampler = std::move (sampler);
            // The previous plug-in ends up in `instance` and the previous sampler in `oldSampler`;
            // both are released after the lock's scope has closed.
            std::swap (hostedInstrument, instance);
            instrumentIsPlugin = true;
        }
        return true;
    }

    return true;
}

juce::String PlaybackEngine::getInstrumentId() const
{
    // An id that is set while nothing is loaded means that loading failed, and callers see the
    // failure id instead. The live state still keeps the wanted id, so a save does not lose it.
    const auto loaded = sampler != nullptr || hostedInstrument != nullptr;
    return loaded || liveState.instrumentId.isEmpty() ? liveState.instrumentId : State::Constants::EXTERNAL_PLUGIN_FAIL_ID;
}

juce::String PlaybackEngine::getInstrumentName() const
{
    return liveState.instrumentName;
}

void PlaybackEngine::showExternalInstrumentWindow() const
{
    if (auto* instrument = getLoadedHostedInstrument())
        instrument->showEditor();
}

bool PlaybackEngine::hasHostedInstrument() const
{
    return getLoadedHostedInstrument() != nullptr;
}

//==============================================================================
void PlaybackEngine::setInsertId (const juce::String& id, int slot)
{
    if (! isValidSlot (slot))
        return;

    // A reference into the live state: the id and name written below are what `saveLiveState`
    // stores and what the notifications report.
    auto& insert = liveState.inserts[static_cast<size_t> (slot)];

    // A repeated id is skipped only while the slot holds an instance, so a failed load can be
    // tried again.
    if (id == insert.id && getSlot (slot) != nullptr)
        return;

    insert.id = id;
    const auto description = pluginManager.findDescriptionFromUniqueString (id);
    insert.name = description.has_value() ? description->name : juce::String();

    if (updating)
        return;

    notify<Observer> ([this, slot, &insert] (Observer* observer) { observer->onInsertChanged (*this, insert.id, slot, insert.name); });

    const auto wasUpdating = updating;
    updating = true;
    saveLiveState (fullAction);

    // Receives the slot's old instance from `swapIn` and keeps it until the reset near the end, so
    // that it is destroyed outside the lock.
    InstancePtr taken;
    const auto swapIn = [this, slot, &taken] (InstancePtr instance)
    {
        const juce::SpinLock::ScopedLockType lock (instrumentLock);
        taken = std::move (inserts[static_cast<size_t> (slot)]);
        inserts[static_cast<size_t> (slot)] = std::move (instance);
    };

    if (isNoPluginId (id))
    {
        swapIn (nullptr);
    }
    else if (description.has_value())
    {
        auto instance = createInstance (*description);

        if (instance != nullptr && ! restoring)
            instance->showEditor();

        // Observers first heard of the wanted id; this second notice corrects it. The null
        // instance is still exchanged in, which empties the slot, while the live state keeps the
        // wanted id.
        if (instance == nullptr)
            notify<Observer> ([this, slot, &insert] (Observer* observer)
                              { observer->onInsertChanged (*this, State::Constants::EXTERNAL_PLUGIN_FAIL_ID, slot, insert.name); });

        swapIn (std::move (instance));
    }

    // The parameter belongs to the slot, not to the plug-in, so a new insert takes over the slot's
    // current power.
    reapplyPower (getIdForParam (InsertPowered, slot));
    taken.reset();
    updating = wasUpdating;
}

juce::String PlaybackEngine::getInsertId (int slot) const
{
    if (! isValidSlot (slot))
        return {};

    const auto& id = liveState.inserts[static_cast<size_t> (slot)].id;
    return getSlot (slot) != nullptr || id.isEmpty() ? id : State::Constants::EXTERNAL_PLUGIN_FAIL_ID;
}

juce::String PlaybackEngine::getInsertName (int slot) const
{
    return isValidSlot (slot) ? liveState.inserts[static_cast<size_t> (slot)].name : juce::String();
}

bool PlaybackEngine::hasInsertLoaded (int slot) const
{
    const auto* insert = getSlot (slot);
    return insert != nullptr && insert->plugin != nullptr;
}

void PlaybackEngine::swapInsertIndices (int first, int second)
{
    if (! isValidSlot (first) || ! isValidSlot (second))
        return;

    const auto wasUpdating = updating;
    // Both power changes below would otherwise each save. With the flag set there is a single save
    // at the end, holding the finished exchange.
    updating = true;

    auto& a = liveState.inserts[static_cast<size_t> (first)];
    auto& b = liveState.inserts[static_cast<size_t> (second)];
    // `a` and `b` are references to the slots, so from here on `a` is what now sits in `first` and
    // `b` what sits in `second`; the notices and power values below depend on it.
    std::swap (a, b);
    {
        const juce::SpinLock::ScopedLockType lock (instrumentLock);
        std::swap (inserts[static_cast<size_t> (first)], inserts[static_cast<size_t> (second)]);
    }

    notify<Observer> ([&] (Observer* observer)
                      {
                          observer->onInsertChanged (*this, a.id, first, a.name);
                          observer->onInsertChanged (*this, b.id, second, b.name);
                      });

    // The attachments stay with their slots, so the power values have to follow the plug-ins. This
    // comes after the instances were exchanged, because the callbacks switch whatever is in the
    // slot at that moment.
    setAttachment (getIdForParam (InsertPowered, first), a.powered ? 1.0f : 0.0f);
    setAttachment (getIdForParam (InsertPowered, second), b.powered ? 1.0f : 0.0f);
    saveLiveState (fullAction);
    updating = wasUpdating;
}

int PlaybackEngine::getNumInsertsLoaded() const
{
    int count = 0;

    for (int slot = 0; slot < numInserts; ++slot)
        count += getSlot (slot) != nullptr ? 1 : 0;

    return count;
}

void PlaybackEngine::showExternalPluginWindow (int slot) const
{
    if (auto* insert = getSlot (slot))
        insert->showEditor();
}

void PlaybackEngine::closeEditorWindows()
{
    if (hostedInstrument != nullptr)
        hostedInstrument->editorWindow.reset();

    for (auto& insert : inserts)
        if (insert != nullptr)
            insert->editorWindow.reset();
}

juce::AudioPluginInstance* PlaybackEngine::getHostedProcessor (int slot) const
{
    // A negative slot stands for the hosted instrument, which lets the state of instrument and
    // inserts go through the same two methods.
    const auto* instance = slot < 0 ? getLoadedHostedInstrument() : getSlot (slot);
    return instance != nullptr ? instance->plugin.get() : nullptr;
}

juce::MemoryBlock PlaybackEngine::getHostedState (int slot) const
{
    juce::MemoryBlock state;

    if (auto* processor = getHostedProcessor (slot))
        processor->getStateInformation (state);

    return state;
}

void PlaybackEngine::setHostedState (int slot, const juce::MemoryBlock& state) const
{
    if (auto* processor = getHostedProcessor (slot))
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}
//==============================================================================
void PlaybackEngine::prepareToPlay (double newSampleRate, int newBlockSize, int newNumChannels)
{
    // Kept for instruments and inserts loaded later, which are set up with these values at that
    // time.
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    numChannels = newNumChannels;

    // A host may prepare with a size or channel count of 0; the processors are then given 1.
    const juce::dsp::ProcessSpec spec { newSampleRate, static_cast<juce::uint32> (juce::jmax (1, newBlockSize)),
                                        static_cast<juce::uint32> (juce::jmax (1, newNumChannels)) };
    gain.prepare (spec);
    gain.setRampDurationSeconds (gainRampSeconds);
    panner.prepare (spec);

    if (renderBuffer.getNumChannels() != newNumChannels || renderBuffer.getNumSamples() != newBlockSize)
    {
        renderBuffer.setSize (newNumChannels, newBlockSize);
        renderBuffer.clear();
    }

    // From here on the loaded instances are touched. The lock keeps the loaders from exchanging
    // one while it is being prepared.
    const juce::SpinLock::ScopedLockType lock (instrumentLock);

    if (sampler != nullptr)
        sampler->prepareToPlay (newSampleRate, newBlockSize, newNumChannels);

    if (hostedInstrument != nullptr && hostedInstrument->plugin != nullptr)
    {
        hostedInstrument->plugin->prepareToPlay (newSampleRate, newBlockSize);
        hostedInstrument->plugin->reset();
        hostedInstrument->prepareWorkBuffer (newBlockSize);
    }

    for (auto& insert : inserts)
        if (insert != nullptr && insert->plugin != nullptr)
        {
            insert->plugin->prepareToPlay (newSampleRate, newBlockSize);
            insert->prepareWorkBuffer (newBlockSize);
        }
}

void PlaybackEngine::addNoteOff (int note, int sample)
{
    blockMidi.addEvent (juce::MidiMessage::noteOff (1, note, 1.0f), sample);
}

void PlaybackEngine::endNotesNow()
{
    // Taking the request clears it, so a second call in the same block does nothing unless a new
    // request has come in between. `processTrack` calls this at both ends of its MIDI stage.
    if (! endNotesRequested.exchange (false))
        return;

    for (int note = 0; note < numNotes; ++note)
        if (isRunning (note))
        {
            addNoteOff (note, 0);
            runningNotes[static_cast<size_t> (note)] = {};
        }
}

void PlaybackEngine::handleReplacedSequence (double positionTicks)
{
    // The flag is set under `sequenceLock` together with the exchange, and this runs under the
    // same lock, so the flag and `sequence` agree.
    if (! sequenceReplaced)
        return;

    sequenceReplaced = false;

    // The running notes point into the old sequence, which the message thread deletes: each
    // is either found again in the new one or ended.
    std::array<juce::MidiMessageSequence::MidiEventHolder*, numNotes> held {};

    for (auto* event : *sequence)
    {
        const auto& message = event->message;

        if (! message.isNoteOn() || message.getTimeStamp() > positionTicks)
            continue;

        // A note-on without a matching note-off counts as ending at 0, so it does not count as
        // held at any position from 0 on.
        const auto offTime = event->noteOffObject != nullptr ? event->noteOffObject->message.getTimeStamp() : 0.0;

        // A note from 480 to 960 is held at position 700. At 960 it is not, as its end must lie
        // after the position. Where notes of one pitch overlap, the last one in the sequence is
        // taken.
        if (offTime > positionTicks)
            held[static_cast<size_t> (message.getNoteNumber())] = event;
    }

    for (int note = 0; note < numNotes; ++note)
    {
        auto& running = runningNotes[static_cast<size_t> (note)];

        // A note without a sequence event was injected (a held key): no clip edit ends it.
        if (! running.active || running.event == nullptr)
            continue;

        if (held[static_cast<size_t> (note)] != nullptr)
        {
            // The note is not struck again; it merely changes its owner, and from now on it is the
            // new event's end that decides when it stops.
            running.event = held[static_cast<size_t> (note)];
        }
        else
        {
            addNoteOff (note, 0);
            running = {};
        }
    }
}

// The notes that began before the position and still sound there, which rendering from the
// position would leave out until their next start.
void PlaybackEngine::startCoveringNotes (double positionTicks)
{
    for (auto* event : *sequence)
    {
        const auto& message = event->message;

        // Both limits are strict. A note that starts exactly at the position is left to
        // `renderSequence`, and one that ends there is over. With the position at 700, a note from
        // 480 to 960 starts at sample 0, unless its pitch is already running.
        if (! message.isNoteOn() || message.getTimeStamp() >= positionTicks || event->noteOffObject == nullptr
            || event->noteOffObject->message.getTimeStamp() <= positionTicks || isRunning (message.getNoteNumber()))
            continue;

        blockMidi.addEvent (message, 0);
        runningNotes[static_cast<size_t> (message.getNoteNumber())] = { true, event };
    }
}

void PlaybackEngine::walkQueuedMidi()
{
    // Ending notes adds to the buffer being walked, so the notes an All-Notes-Off ends are
    // collected and their note-offs added after the walk.
    std::bitset<numNotes> toEnd;

    // Runs before the sequence is rendered, so what it meets is MIDI queued from elsewhere:
    // injected events, those carried over from the last block, and note-offs just added at its
    // start.
    for (const auto metadata : blockMidi)
    {
        const auto message = metadata.getMessage();

        if (message.isNoteOn())
        {
            auto& running = runningNotes[static_cast<size_t> (message.getNoteNumber())];
            running.active = true;
            // The null event marks a note that did not come from the sequence. `addNoteOffs`, the
            // loop wrap and a replaced sequence all pass over such notes.
            running.event = nullptr;
        }
        else if (message.isNoteOff())
        {
            runningNotes[static_cast<size_t> (message.getNoteNumber())] = {};
        }
        else if (message.isAllNotesOff())
        {
            for (int note = 0; note < numNotes; ++note)
                if (isRunning (note))
                {
                    toEnd.set (static_cast<size_t> (note));
                    // Forgotten during the walk, so a later note-on of the same pitch in this
                    // buffer is tracked as a new note.
                    runningNotes[static_cast<size_t> (note)] = {};
                }
        }
    }

    for (int note = 0; note < numNotes; ++note)
        if (toEnd.test (static_cast<size_t> (note)))
            addNoteOff (note, 0);
}

void PlaybackEngine::addNoteOffs (double positionTicks)
{
    for (int note = 0; note < numNotes; ++note)
    {
        const auto* event = runningNotes[static_cast<size_t> (note)].event;

        // Idle pitches and injected notes have no event, and a jump of the position does not
        // concern them.
        if (event == nullptr)
            continue;

        const auto onTime = event->message.getTimeStamp();
        const auto endsBefore = event->noteOffObject != nullptr && event->noteOffObject->message.getTimeStamp() < positionTicks;

        // Ends what could not sound at the new position. For a note from 480 to 960, a jump to 240
        // or 1000 ends it and a jump to 700 leaves it. At exactly 960 it is left too, because the
        // span starting there renders its note-off.
        if (onTime > positionTicks || endsBefore)
        {
            // Forgotten at once: a later note of the pitch must be tracked to get its own note-off.
            addNoteOff (note, 0);
            runningNotes[static_cast<size_t> (note)] = {};
        }
    }
}

void PlaybackEngine::renderSequence (int numSamples)
{
    const auto pos = ticksOf (blockPosition);
    // A missing tempo becomes NaN, which runs through the products below and is caught by the
    // `isfinite` test.
    const auto bpm = blockPosition.getBpm().orFallback (std::numeric_limits<double>::quiet_NaN());
    // At 120 bpm and 48000 Hz, `qps` is about 0.0000417 quarters per sample and `tps` 0.04 ticks,
    // so a block of 512 samples covers 20.48 ticks.
    const auto qps = bpm / 60.0 / sampleRate;
    const auto tps = qps * ticksPerQuarter;
    const auto ppq = blockPosition.getPpqPosition().orFallback (0.0);

    // The host's position is compared with the end of the last block. A difference below two
    // samples passes as rounding; a larger one is a jump, after which notes of the old place may
    // never meet their note-off.
    if (std::abs (ppq - lastRenderedPosition) >= 2.0 * qps)
        addNoteOffs (pos);

    if (! std::isfinite (tps) || tps < 0.0)
        return;

    const auto loopPoints = blockPosition.getLoopPoints();
    const auto loopStart = loopPoints.hasValue() ? loopPoints->ppqStart * ticksPerQuarter : 0.0;
    const auto loopEnd = loopPoints.hasValue() ? loopPoints->ppqEnd * ticksPerQuarter : 0.0;
    // A loop of no or negative length is ignored. With a positive one, every wrap brings `end`
    // closer by the loop's length, so the loop below comes to an end.
    const auto looping = blockPosition.getIsLooping() && loopEnd > loopStart;

    auto start = pos;
    auto end = start + numSamples * tps;
    auto offset = 0.0;
    auto index = sequence->getNextIndexAtTime (pos);

    const auto render = [this] (juce::MidiMessageSequence::MidiEventHolder& event, int sample)
    {
        blockMidi.addEvent (event.message, sample);
        auto& running = runningNotes[static_cast<size_t> (event.message.getNoteNumber())];

        if (event.message.isNoteOn())
        {
            // A pitch that is already running keeps its first owner, so a held key is not handed
            // over to a clip that plays the same note.
            if (! running.active)
                running = { true, &event };
        }
        else
        {
            running = {};
        }
    };

    for (;;)
    {
        // A position at or beyond the loop end plays straight on; the wrap happens only when the
        // loop end is crossed from before.
        const auto wraps = looping && loopEnd <= end && loopEnd > start;
        const TickSequenceRenderer::Placement placement { start, offset, tps, 0, numSamples };
        // Spans leave out their end, so an event exactly on a boundary belongs to the next span or
        // block and is not played twice.
        index = TickSequenceRenderer::renderSpan (*sequence, index, wraps ? loopEnd : end, false, placement, render);

        if (! wraps)
            break;

        // The wrap is placed with the span just rendered, before `start` and `offset` move on to
        // the next one.
        const auto wrapSample = TickSequenceRenderer::sampleOf (loopEnd, placement);

        for (int note = 0; note < numNotes; ++note)
        {
            const auto* event = runningNotes[static_cast<size_t> (note)].event;

            // Note-offs at or after the loop end will not be reached, since the span excludes its
            // end and playback goes back to the loop start. These notes are therefore ended at the
            // wrap itself.
            if (event != nullptr && event->noteOffObject != nullptr && event->noteOffObject->message.getTimeStamp() >= loopEnd)
            {
                addNoteOff (note, wrapSample);
                runningNotes[static_cast<size_t> (note)] = {};
            }
        }

        // Needs the old `start`, so `start` is assigned last. From 3830 with a loop of 0 to 3840
        // and 20.48 ticks, the first span covers 10 ticks; `end` goes from 3850.48 to 10.48, and
        // the second span begins at offset 10, which is sample 250.
        offset += loopEnd - start;
        end = end + loopStart - loopEnd;
        index = sequence->getNextIndexAtTime (loopStart);
        start = loopStart;
    }

    // Already wrapped, so a host that reports the loop's new position in the next block is not
    // taken for a jump.
    lastRenderedPosition = end / ticksPerQuarter;
}

void PlaybackEngine::processTrack (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi)
{
    const auto numSamples = output.getNumSamples();

    if (renderBuffer.getNumChannels() != output.getNumChannels() || renderBuffer.getNumSamples() != numSamples)
    {
        // Hosts may deliver other sizes than announced. The last argument reuses the existing
        // memory where it is large enough, so a shorter block does not allocate.
        renderBuffer.setSize (output.getNumChannels(), numSamples, false, true, true);
        renderBuffer.clear();
    }

    {
        // Message-thread callers exchange the sequence and queue MIDI under this same lock, so
        // neither changes while the block's events are gathered.
        const juce::SpinLock::ScopedLockType lock (sequenceLock);
        endNotesNow();

        // While the chord mute is on, the sequence is neither rendered nor followed, but queued
        // MIDI and the incoming `midi` still reach the instrument.
        if (! chordMuted.load())
        {
            // Comes before anything that follows a running note's event, because those pointers
            // may still lead into the exchanged sequence.
            handleReplacedSequence (ticksOf (blockPosition));
            walkQueuedMidi();

            // Taken even when the transport stands still, so the request applies to this block or
            // not at all.
            const auto joins = joinsPlayback.exchange (false);

            if (blockPosition.getIsPlaying())
            {
                // Covering notes are started before rendering, so that rendering finds them
                // running and sends their note-offs as for any other note.
                if (joins)
                    startCoveringNotes (ticksOf (blockPosition));

                wasPlaying = true;
                renderSequence (numSamples);
            }
            else if (wasPlaying)
            {
                wasPlaying = false;
                // The first block after a stop merely raises the request; the call just below
                // carries it out within the same block.
                endRunningNotes();
            }
        }

        endNotesNow();
        // Incoming MIDI is added last, past the tracking. Its notes are not entered in
        // `runningNotes`, and ending the running notes does not touch them.
        blockMidi.addEvents (midi, 0, numSamples, 0);
    }

    // Events may be queued for later than this block. At 512 samples, one at sample 700 is set
    // aside at 188 for the next block, and further on if it is still too late then.
    for (const auto metadata : blockMidi)
        if (metadata.samplePosition >= numSamples)
            carryOverMidi.addEvent (metadata.getMessage(), metadata.samplePosition - numSamples);

    // The count is the distance to the largest int, as adding the start to a larger one would
    // overflow.
    blockMidi.clear (numSamples, std::numeric_limits<int>::max() - numSamples);

    {
        // Taken after `sequenceLock` has been released, so a thread loading an instrument does not
        // hold up one that exchanges the sequence.
        const juce::SpinLock::ScopedLockType lock (instrumentLock);
        // Pending controls and the volume are applied before rendering, so a change made before
        // this point is heard in this block.
        applyChangedControls();
        updateVolumeDsp();

        if (auto* instrument = getLoadedHostedInstrument())
        {
            instrument->playhead->setPosition (blockPosition);
            instrument->plugin->setPlayHead (instrument->playhead.get());
            // A plug-in may rewrite the MIDI buffer it is handed, so it gets a copy; the inserts
            // and `forwardMidi` still need the block's events.
            instrumentMidi.clear();
            instrumentMidi.addEvents (blockMidi, 0, -1, 0);
            instrument->processBlock (renderBuffer, instrumentMidi);
        }
        else if (! instrumentIsPlugin && sampler != nullptr)
        {
            sampler->setPlayhead (blockPosition);
            sampler->processBlock (renderBuffer, blockMidi);
        }

        runInserts (renderBuffer, blockMidi);
    }

    applyGainAndPan (renderBuffer);

    // Added to the output rather than copied, because other engines may have written into the same
    // buffer. The smaller channel count limits the loop.
    for (int channel = 0; channel < juce::jmin (output.getNumChannels(), renderBuffer.getNumChannels()); ++channel)
        output.addFrom (channel, 0, renderBuffer, channel, 0, numSamples);

    measureLevels (renderBuffer);
    // Has to come before `blockMidi` is emptied for the next block below.
    forwardMidi();
    // Without an instrument nothing overwrites this buffer, and the old block would be mixed in
    // again.
    renderBuffer.clear();

    blockMidi.clear();
    blockMidi.addEvents (carryOverMidi, 0, -1, 0);
    carryOverMidi.clear();
}

void PlaybackEngine::processBus (juce::AudioBuffer<float>& output, juce::MidiBuffer&)
{
    {
        // A bus has no instrument or sequence: it skips the MIDI stage and works directly in the
        // buffer it was given, where a track renders into its own.
        const juce::SpinLock::ScopedLockType lock (instrumentLock);
        applyChangedControls();
        updateVolumeDsp();
        runInserts (output, blockMidi);
    }

    applyGainAndPan (output);
    measureLevels (output);
}

void PlaybackEngine::runInserts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The slots are a chain in index order, each insert working in place on what the one before it
    // left.
    for (auto& insert : inserts)
    {
        if (insert == nullptr)
            continue;

        if (insert->plugin != nullptr)
        {
            insert->playhead->setPosition (blockPosition);
            insert->plugin->setPlayHead (insert->playhead.get());
        }

        insert->processBlock (buffer, midi);
    }
}

void PlaybackEngine::applyGainAndPan (juce::AudioBuffer<float>& buffer)
{
    // Taking the write pointers for the block also stops the buffer counting as silent, which
    // mixing needs: it reads the whole buffer.
    juce::dsp::AudioBlock<float> block (buffer);
    gain.process (juce::dsp::ProcessContextReplacing<float> (block));

    // The panner works on a stereo pair, so other layouts get the gain alone.
    if (buffer.getNumChannels() == 2)
        panner.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void PlaybackEngine::measureLevels (const juce::AudioBuffer<float>& buffer)
{
    // Two levels are kept whatever the layout; for a mono buffer the second one is 0.
    for (int channel = 0; channel < 2; ++channel)
        lastLevels[static_cast<size_t> (channel)]
            = channel < buffer.getNumChannels() ? buffer.getMagnitude (channel, 0, buffer.getNumSamples()) : 0.0f;
}

void PlaybackEngine::forwardMidi()
{
    forwardingMidi.clear();
    const auto channel = midiChannelOut.load();

    // A channel outside 1 to 16 turns forwarding off, and since the buffer was cleared first,
    // nothing of the last block remains in it.
    if (channel < 1 || channel > 16)
        return;

    for (const auto metadata : blockMidi)
    {
        auto message = metadata.getMessage();
        message.setChannel (channel);
        forwardingMidi.addEvent (message, metadata.samplePosition);
    }
}

void PlaybackEngine::updateVolumeDsp()
{
    const auto othersSoloed = soloQuery ? soloQuery (getUid()) : false;
    // Mute wins over solo. With track A soloed and B not, B is silent while A plays; the master is
    // exempt, or a soloed track would be silenced along with it.
    const auto silenced = liveState.isMuted() || (! liveState.isSoloed() && othersSoloed && type != MasterBus);
    const auto volume = liveState.volume.load();

    // 0 dB gives a gain of 1 and -6 dB about 0.5. The parameter ends at -96 dB, which is very
    // quiet but not 0. The gain object ramps to the new value, which avoids clicks.
    gain.setGainLinear (silenced || volume <= -100.0f ? 0.0f : juce::Decibels::decibelsToGain (volume, -100.0f));
    audible = ! silenced;
}

float PlaybackEngine::getLastOutputLevel (int channel) const noexcept
{
    return channel == 0 || channel == 1 ? lastLevels[static_cast<size_t> (channel)].load() : 0.0f;
}

void PlaybackEngine::injectExtraMidi (const juce::MidiBuffer& midi)
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    // The events join the queue of the next block to be processed, and sample positions beyond it
    // are carried on from block to block.
    blockMidi.addEvents (midi, 0, -1, 0);
}

void PlaybackEngine::endRunningNotes() noexcept
{
    // Only leaves a request: the table of running notes belongs to the processing thread, which
    // ends the notes in `endNotesNow`.
    endNotesRequested = true;
}

void PlaybackEngine::setChordMute (bool shouldMute) noexcept
{
    // The mute is set before the request. The other way round, the audio thread could end the
    // notes and then start new ones before it sees the mute.
    chordMuted = shouldMute;
    endRunningNotes();
}

void PlaybackEngine::updateMidiSequence()
{
    if (type != TrackEngine || track == nullptr)
        return;

    if (sequenceUpdatesDeferred)
    {
        // However many edits arrive while updates are deferred, they leave one mark, and the
        // sequence is exported once when the deferral ends.
        sequenceOutdated = true;
        return;
    }

    auto newSequence = std::make_unique<juce::MidiMessageSequence>();
    track->exportMidiMessages (*newSequence);
    // Rendering depends on the links from note-ons to note-offs that this sets up; without them no
    // note would be seen as held.
    newSequence->updateMatchedPairs();

    {
        const juce::SpinLock::ScopedLockType lock (sequenceLock);
        // The export is done before the lock, and the old sequence is deleted after it, when the
        // method returns. Running notes still point into the old one until
        // `handleReplacedSequence` renews or ends them, which the flag asks for.
        std::swap (sequence, newSequence);
        sequenceReplaced = true;
    }
}

void PlaybackEngine::deferSequenceUpdates (bool shouldDefer)
{
    sequenceUpdatesDeferred = shouldDefer;

    // The mark is read only when the deferral ends, and it is cleared as it is taken, so ending it
    // without any edit exports nothing.
    if (! shouldDefer && std::exchange (sequenceOutdated, false))
        updateMidiSequence();
}

void PlaybackEngine::onClipAttached (Sequencer::Track&, unsigned int) { updateMidiSequence(); }
void PlaybackEngine::onClipDetached (Sequencer::Track&, unsigned int) { updateMidiSequence(); }
void PlaybackEngine::onClipMoved (Sequencer::Track&, unsigned int) { updateMidiSequence(); }
void PlaybackEngine::onClipResized (Sequencer::Track&, unsigned int) { updateMidiSequence(); }
void PlaybackEngine::onClipChanged (Sequencer::Track&, unsigned int) { updateMidiSequence(); }

unsigned int PlaybackEngine::getAttachedTrackUid() const
{
    return track != nullptr ? track->getUid() : 0;
}

juce::String PlaybackEngine::getName() const
{
    return properties.getOrDefault<std::string> ("name", {});
}

void PlaybackEngine::setMidiChannelOut (int channel)
{
    // Writes the property alone. The atomic that the audio thread reads follows in
    // `onPropertyChanged`, so a change coming from elsewhere takes the same way.
    properties.set<int> ("outputChannel", channel, fullAction);
}

int PlaybackEngine::getMidiChannelOut() const
{
    return properties.getOrDefault ("outputChannel", 1);
}

//==============================================================================
void PlaybackEngine::saveLiveState (const Sequencer::ActionContext& context)
{
    // The live state is stored as one block, so restoring the property brings back all settings of
    // that moment together.
    const auto block = liveState.serialize();

    if (block.getSize() > 0)
    {
        const auto* bytes = static_cast<const unsigned char*> (block.getData());
        properties.set ("live_state", std::vector<unsigned char> (bytes, bytes + block.getSize()), context);
    }
    else
    {
        properties.setAny ("live_state", std::any (std::monostate {}), context);
    }
}

void PlaybackEngine::loadLiveState (const void* data, size_t size)
{
    // While the engine itself is changing its settings, the property change is its own echo, and
    // loading it would disturb the change under way.
    if (updating)
        return;

    // An undone instrument or insert change names another plug-in than the one loaded: the
    // loaded ids are kept aside so that the loads below compare against them.
    const auto loadedInstrument = liveState.instrumentId;
    std::array<juce::String, numInserts> loadedInserts;

    for (int slot = 0; slot < numInserts; ++slot)
        loadedInserts[static_cast<size_t> (slot)] = liveState.inserts[static_cast<size_t> (slot)].id;

    liveState.deserialize (data, size);

    // Set before the instrument is loaded, because `setInstrumentId` reapplies this attachment's
    // value to the new instrument.
    setAttachment (getIdForParam (Powered), liveState.powered ? 1.0f : 0.0f);

    if (type == TrackEngine)
    {
        // With the stored id left in place, `setInstrumentId` could take it for the one already
        // loaded and return. Putting the loaded id back makes a different id load and an equal one
        // stay untouched.
        const auto wanted = liveState.instrumentId;
        liveState.instrumentId = loadedInstrument;
        setInstrumentId (wanted);
    }

    // These follow the instrument, so that the control changes they raise reach the sampler loaded
    // above and not the one it replaced.
    setAttachment (getIdForParam (Volume), liveState.volume.load());
    setAttachment (getIdForParam (Pan), liveState.pan);
    setAttachment (getIdForParam (Solo), liveState.isSoloed() ? 1.0f : 0.0f);
    setAttachment (getIdForParam (Mute), liveState.isMuted() ? 1.0f : 0.0f);
    setAttachment (getIdForParam (Attack), liveState.attack);
    setAttachment (getIdForParam (Decay), liveState.decay);
    setAttachment (getIdForParam (Sustain), liveState.sustain);
    setAttachment (getIdForParam (Release), liveState.release);
    setAttachment (getIdForParam (Cutoff), liveState.cutoff);
    setAttachment (getIdForParam (Reverb), liveState.reverb);
    setAttachment (getIdForParam (Delay), liveState.delay);

    for (int slot = 0; slot < numInserts; ++slot)
    {
        auto& insert = liveState.inserts[static_cast<size_t> (slot)];
        // As with the instrument, the power comes first, since `setInsertId` reapplies it to a
        // newly loaded plug-in.
        setAttachment (getIdForParam (InsertPowered, slot), insert.powered ? 1.0f : 0.0f);
        const auto wanted = insert.id;
        insert.id = loadedInserts[static_cast<size_t> (slot)];
        setInsertId (wanted, slot);
    }
}

std::vector<unsigned char> PlaybackEngine::getLargeState() const
{
    juce::ValueTree tree ("plugin_tree");
    static const juce::Identifier instrumentKey ("ext_inst_state");

    if (hasHostedInstrument())
    {
        // A plug-in that returns no data leaves no property behind, and a later load then does not
        // call it with an empty state.
        if (const auto state = getHostedState (-1); state.getSize() > 0)
            tree.setProperty (instrumentKey, state, nullptr);
    }
    else if (! liveState.instrumentId.isEmpty() && restoredLargeState.hasProperty (instrumentKey))
    {
        // The wanted plug-in is not loaded here, so its stored state is passed on as it came.
        // Saving a project on a machine that lacks the plug-in thus keeps its settings.
        tree.setProperty (instrumentKey, restoredLargeState.getProperty (instrumentKey), nullptr);
    }

    for (int slot = 0; slot < numInserts; ++slot)
    {
        const juce::Identifier key { juce::String (slot) };

        // Inserts follow the same rule as the instrument: a loaded one is asked for its present
        // state, and one that is wanted but not loaded keeps the state it was restored with.
        if (hasInsertLoaded (slot))
            tree.setProperty (key, getHostedState (slot), nullptr);
        else if (! liveState.inserts[static_cast<size_t> (slot)].id.isEmpty() && restoredLargeState.hasProperty (key))
            tree.setProperty (key, restoredLargeState.getProperty (key), nullptr);
    }

    juce::MemoryBlock block;
    {
        // The stream trims the block to the written size when it is destroyed, so its scope has to
        // end before the bytes are read.
        juce::MemoryOutputStream stream (block, false);
        tree.writeToStream (stream);
    }
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

void PlaybackEngine::loadLargeState (const void* data, size_t size)
{
    const auto tree = readStoredTree (data, size, "large_state");

    if (! tree.isValid())
        return;

    // Kept apart from what is handed to the plug-ins below, so that `getLargeState` can return the
    // parts for which no plug-in is loaded.
    restoredLargeState = tree.createCopy();

    // `getBinaryData` gives null for a missing property or one of another type. The plug-ins must
    // be loaded already: a state for one that is not there is merely kept.
    if (const auto* state = tree.getProperty ("ext_inst_state").getBinaryData(); state != nullptr && hasHostedInstrument())
        setHostedState (-1, *state);

    for (int slot = 0; slot < numInserts; ++slot)
        if (const auto* state = tree.getProperty (juce::String (slot).toRawUTF8()).getBinaryData(); state != nullptr && hasInsertLoaded (slot))
            setHostedState (slot, *state);
}

void PlaybackEngine::onPropertyChanged (const Sequencer::Properties&, const std::string& key, const std::any& value,
                                        const std::optional<std::any>&)
{
    if (key == "live_state")
    {
        // A value of another type, such as the empty one `saveLiveState` can store, gives a null
        // pointer here and is ignored.
        if (const auto* bytes = std::any_cast<std::vector<unsigned char>> (&value))
            loadLiveState (bytes->data(), bytes->size());
    }
    else if (key == "large_state")
    {
        if (const auto* bytes = std::any_cast<std::vector<unsigned char>> (&value))
            loadLargeState (bytes->data(), bytes->size());
    }
    else if (key == "outputChannel")
    {
        if (const auto* channel = std::any_cast<int> (&value))
            midiChannelOut = *channel;
    }
}

Sequencer::SerializedData PlaybackEngine::serialize() const
{
    // The plug-in states go into a copy, so saving does not alter the engine's own properties.
    Sequencer::Properties copy (undoManager);
    properties.copyTo (copy, Sequencer::InvisibleAction);
    copy.set ("large_state", getLargeState(), Sequencer::InvisibleAction);

    Sequencer::SerializedData data;
    data.set ("uid", getUid());
    data.set ("properties", copy.serialize());
    return data;
}

void PlaybackEngine::deserialize (const Sequencer::SerializedData& data)
{
    const auto wasRestoring = restoring;
    // Holds until the end, so that plug-ins loaded on the way open no editor and a new sampler
    // does not overwrite the stored settings. The former value is put back on both ways out.
    restoring = true;

    if (data.has ("uid"))
        setUid (data.getOrDefault<unsigned int> ("uid", getUid()));

    const auto entry = data.getValues().find ("properties");
    // Null when the entry is missing or is not a nested set of data. Nothing but the uid is taken
    // over then.
    const auto* stored = entry != data.getValues().end() ? std::get_if<Sequencer::SerializedData> (&entry->second) : nullptr;

    if (stored == nullptr)
    {
        restoring = wasRestoring;
        return;
    }

    properties.deserialize (*stored);

    // The type comes before the track and the live state, since `setInstrumentId` and
    // `updateMidiSequence` do nothing unless this is a track engine.
    if (const auto* storedType = properties.get<int> ("engineType"))
        type = static_cast<EngineTypes> (*storedType);

    if (type == TrackEngine)
    {
        const auto arrangement = host.getArrangement();
        const auto trackUid = properties.getOrDefault<unsigned int> ("attachedTrack", 0);
        // A uid of 0 means no track. Attaching null also drops the observer of a track attached
        // before.
        attachTrack (arrangement != nullptr && trackUid != 0 ? arrangement->getTrack (trackUid) : nullptr);
    }

    if (const auto* live = properties.get<std::vector<unsigned char>> ("live_state"))
    {
        // A copy, because loading sets attachments, and these save the live state again, which
        // replaces the very property `live` points into.
        const auto bytes = *live;
        loadLiveState (bytes.data(), bytes.size());
    }

    // Comes after the live state, which is what loads the plug-ins that these states are handed
    // to.
    if (const auto* large = properties.get<std::vector<unsigned char>> ("large_state"))
    {
        const auto bytes = *large;
        loadLargeState (bytes.data(), bytes.size());
    }

    updateMidiSequence();
    // A restore while the host plays would otherwise stay silent until the next note starts.
    joinsPlayback = true;
    restoring = wasRestoring;
}
} // namespace Tonvia::Playback
