/*
 * Keeps a table of parameters, some backed by host parameters and others hidden, and carries each
 * change to two audiences. Listeners are called on the message thread, at once or through a timer;
 * parameter callbacks run on the audio thread inside update(). Identifiers travel to update()
 * through two queues, one per side, with a flag per entry when a queue is full, and the value is
 * read only when the callback runs. Parameters must be registered before blocks run. Saving writes
 * hidden values into the state tree first, and loading replaces that tree, whose redirect restores
 * them.
 */
#include "Plugin/ParameterManager.h"

#include "Utilities/SaturatingTruncate.h"
#include "Utilities/ValueTreeReader.h"
#include "Utilities/ValueTreeWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
const juce::Identifier hiddenParamIdentifier { "hidden_param" };
const juce::Identifier paramNameIdentifier { "param_name" };
const juce::Identifier paramValIdentifier { "param_val" };
const juce::Identifier hostParamIdentifier { "PARAM" };
const juce::Identifier hostParamIdIdentifier { "id" };
const juce::Identifier hostParamValueIdentifier { "value" };

using ParamData = ParameterManager::ParamData;
using BigValue = ParameterManager::BigValue;

// One decimal place and then the label: 2.5 with the label "dB" gives "2.5dB".
juce::String defaultStringFromValue (float value, int, const ParamData& description)
{
    return juce::String (value, 1) + description.label;
}

// With three choices, 1 gives the second name, -1 gives empty text and 3, past the end, is shown
// as the number "3". Types other than Choice are always shown as a number.
juce::String defaultStringFromInt (int value, int, const ParamData& description)
{
    if (description.type == ParamData::Choice && value < description.choices.size())
        return value >= 0 ? description.choices[value] : juce::String();

    return juce::String (value);
}

int defaultIntFromString (const juce::String& text, const ParamData& description)
{
    if (description.type != ParamData::Choice)
        return 0;

    // The name is matched without regard to case. Text that names no choice is read as a number,
    // so "2" selects index 2.
    const auto index = description.choices.indexOf (text, true);
    return index >= 0 ? index : text.getIntValue();
}

int bigValueToInt (const BigValue& value)
{
    // The first four bytes are read with the lowest first, and the others are ignored: bytes 1, 2,
    // 0, 0 give 1 + 2 * 256 = 513. The bytes are widened to unsigned before the shift, so the top
    // one cannot be shifted into the sign of an int.
    return static_cast<int> (static_cast<uint32_t> (value[0]) | (static_cast<uint32_t> (value[1]) << 8)
                             | (static_cast<uint32_t> (value[2]) << 16) | (static_cast<uint32_t> (value[3]) << 24));
}

BigValue intToBigValue (int value)
{
    const auto bits = static_cast<uint32_t> (value);
    // The same byte order as bigValueToInt, so an int survives the round trip. The remaining bytes
    // are zero.
    return { static_cast<uint8_t> (bits), static_cast<uint8_t> (bits >> 8), static_cast<uint8_t> (bits >> 16),
             static_cast<uint8_t> (bits >> 24) };
}

// The framework's own test of the message thread takes a lock, which the audio thread must not;
// the message thread's identity is set once, when the framework starts.
bool isMessageThread() noexcept
{
    // Without a message manager the answer is false, so a change then goes to the listeners' timer
    // instead of being told directly.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

// A stored value read back from a state: outside input, so it must be finite and in range.
float restoredValue (const ParamData& description, const juce::var* stored)
{
    if (stored == nullptr)
        return description.defaultValue;

    const auto value = static_cast<double> (*stored);

    if (! std::isfinite (value))
        return description.defaultValue;

    // A range may run downwards, while the clamp needs its bounds in ascending order. For a range
    // of 0 to 1, a stored 7 becomes 1.
    const auto low = std::min (description.range.start, description.range.end);
    const auto high = std::max (description.range.start, description.range.end);
    return static_cast<float> (std::clamp (value, static_cast<double> (low), static_cast<double> (high)));
}
} // namespace

//==============================================================================
std::size_t ParameterManager::BigValueHash::operator() (const BigValue& value) const noexcept
{
    // The bytes are hashed as text of a fixed length, so zero bytes count and do not end it.
    return std::hash<std::string_view> {}(std::string_view (reinterpret_cast<const char*> (value.data()), value.size()));
}

// A named type and not a lambda, because bindBigConverters has to find it inside the std::function
// and change its owner. Case is ignored, and a name that is not in the table gives a zero-filled
// value.
struct ParameterManager::ParamData::BigValueFromName
{
    const ParamData* owner;

    BigValue operator() (const juce::String& text) const
    {
        for (const auto& [key, name] : owner->bigChoices)
            if (name.equalsIgnoreCase (text))
                return key;

        return {};
    }
};

struct ParameterManager::ParamData::NameFromBigValue
{
    const ParamData* owner;

    juce::String operator() (const BigValue& key) const
    {
        const auto found = owner->bigChoices.find (key);
        return found != owner->bigChoices.end() ? found->second : juce::String();
    }
};

// Gives every converter a working default, so code that calls one need not test for an empty
// function. A description may replace any of them afterwards.
ParameterManager::ParamData::ParamData()
{
    stringFromValue = defaultStringFromValue;
    valueFromString = [] (const juce::String& text) { return text.getFloatValue(); };
    stringFromBool = [] (bool isOn, int) { return juce::String (isOn ? "On" : "Off"); };
    boolFromString = [] (const juce::String& text) { return text.equalsIgnoreCase ("On") || text.equalsIgnoreCase ("Y"); };
    stringFromInt = defaultStringFromInt;
    intFromString = defaultIntFromString;
    valueBigFromString = BigValueFromName { this };
    stringFromValueBig = NameFromBigValue { this };
    valueBigToInt = bigValueToInt;
    intToValueBig = intToBigValue;
    dataValueToBig = [] (const std::any&) { return BigValue {}; };
    bigToDataValue = [] (const BigValue&) { return std::any(); };
}

ParameterManager::ParamData::ParamData (const ParamData& other) : ParamDataFields (other)
{
    bindBigConverters();
}

// A moved lookup still holds the address of the description it came from, so moves rebind just as
// copies do.
ParameterManager::ParamData::ParamData (ParamData&& other) : ParamDataFields (std::move (other))
{
    bindBigConverters();
}

ParameterManager::ParamData& ParameterManager::ParamData::operator= (const ParamData& other)
{
    ParamDataFields::operator= (other);
    bindBigConverters();
    return *this;
}

ParameterManager::ParamData& ParameterManager::ParamData::operator= (ParamData&& other)
{
    ParamDataFields::operator= (std::move (other));
    bindBigConverters();
    return *this;
}

// The default lookups point at the description that holds them; a copy must look at its own table.
void ParameterManager::ParamData::bindBigConverters() noexcept
{
    // The target is null when a description brought its own converter, which is then left as it
    // is.
    if (auto* lookup = valueBigFromString.target<BigValueFromName>())
        lookup->owner = this;

    if (auto* lookup = stringFromValueBig.target<NameFromBigValue>())
        lookup->owner = this;
}

// Builds a logarithmic range, in which equal steps of position are equal musical intervals. From
// 20 to 20480 there are ten octaves, so position 0.5 gives 20 * 2^5 = 640. `start` must be above
// zero and differ from `end`, or the logarithms have no usable value.
juce::NormalisableRange<float> ParameterManager::ParamData::generateFrequencyRange (float start, float end, float lowestPosition,
                                                                                   float highestPosition)
{
    const auto frequencyAt = [] (float rangeStart, float rangeEnd, float position)
    { return rangeStart * std::exp2 (position * std::log2 (rangeEnd / rangeStart)); };

    const auto positionOf = [] (float rangeStart, float rangeEnd, float frequency)
    {
        // Held inside the range first, so the logarithm never sees zero or a negative frequency.
        frequency = std::min (std::max (frequency, rangeStart), rangeEnd);
        return std::log2 (frequency / rangeStart) / std::log2 (rangeEnd / rangeStart);
    };

    // Snapping does not round to steps; it keeps the position between the two limits. In the range
    // 20 to 20480 with a highest position of 0.9, the frequency 20480 snaps to 20 * 2^9 = 10240.
    const auto snap = [=] (float rangeStart, float rangeEnd, float frequency)
    {
        const auto position = positionOf (rangeStart, rangeEnd, frequency);
        const auto kept = position < lowestPosition ? lowestPosition : std::min (position, highestPosition);
        return frequencyAt (rangeStart, rangeEnd, kept);
    };

    return { start, end, frequencyAt, positionOf, snap };
}

//==============================================================================
ParameterManager::UpdateFifo::UpdateFifo()
{
    // The fifo only manages indices, so the strings' storage is made here, before any thread uses
    // the queue.
    slots.resize (numSlots);
}

// Writes as many identifiers as fit and returns that number, so 0 for a single one means the queue
// is full. The free space may wrap around the end of the array, which is why `next` runs on across
// both blocks. The fifo supports one writer and one reader at a time.
int ParameterManager::UpdateFifo::addToFIFO (const juce::String* identifiers, int count)
{
    const auto scope = fifo.write (count);
    scope.forEach ([&, next = 0] (int slot) mutable { slots.getReference (slot) = identifiers[next++]; });
    return scope.blockSize1 + scope.blockSize2;
}

// Returns how many identifiers were taken; 0 means the queue is empty, which ends the draining
// loops.
int ParameterManager::UpdateFifo::readFromFIFO (juce::String* identifiers, int count)
{
    const auto scope = fifo.read (count);
    scope.forEach ([&, next = 0] (int slot) mutable { identifiers[next++] = slots.getReference (slot); });
    return scope.blockSize1 + scope.blockSize2;
}

void ParameterManager::LockedListeners::add (Listener* listener)
{
    // The same lock that callListeners holds during its calls, so a listener removed from another
    // thread is not in use once remove() returns.
    const juce::ScopedLock scope (lock);

    if (listener != nullptr)
        listeners.add (listener);
}

void ParameterManager::LockedListeners::remove (Listener* listener)
{
    const juce::ScopedLock scope (lock);
    listeners.remove (listener);
}

//==============================================================================
// Everything the manager knows of one identifier. The queues carry `key`, the table's own string,
// so the audio thread only ever copies strings that the table keeps alive.
struct ParameterManager::Entry
{
    explicit Entry (ParamData data) : description (std::move (data)) {}

    // Hidden parameters are those the host does not see but that still hold a float. Their value
    // lives in `hiddenValue` and is saved in a child of its own. Big ones are neither hidden nor
    // given a host parameter.
    bool isHidden() const noexcept { return ! description.isHostParameter && description.type != ParamData::Big; }

    const juce::String* key = nullptr;
    ParamData description;
    LockedListeners listeners;
    std::atomic<float> hiddenValue { 0.0f };
    // Both host pointers stay null until addParams has built the state, and for parameters without
    // a host side.
    juce::RangedAudioParameter* hostParameter = nullptr;
    std::atomic<float>* hostValue = nullptr;

    // Hands a change made off the message thread to the listeners' timer.
    std::function<void (float)> deliverToListeners;

    // The audio thread owes this identifier its callback at the next block: a queue was full.
    std::atomic<bool> callbackDeferred { false };

    // Audio thread only: already in the pending list.
    bool pending = false;
};

const juce::String ParameterManager::COMPONENT_PARAM_ID { "COMPONENT_ATTACHED_PARAM_ID" };

ParameterManager::ParameterManager() = default;

ParameterManager::~ParameterManager()
{
    // Unregistered before the state goes, while the manager and its table are still whole.
    if (state != nullptr)
        state->state.removeListener (this);

    state.reset();
}

void ParameterManager::addParams (juce::Array<ParamData> descriptions, juce::AudioProcessor& processor,
                                  const juce::String& stateType, juce::UndoManager* undoManager)
{
    // This fills both the table and `layout`, which the state consumes below. A host parameter can
    // only join the state when the state is built.
    for (auto& description : descriptions)
        addParam (std::move (description));

    if (state != nullptr)
        state->state.removeListener (this);

    state.reset();
    state = std::make_unique<juce::AudioProcessorValueTreeState> (processor, undoManager, juce::Identifier (stateType),
                                                                  std::move (layout));
    layout = {};

    // The pointers are looked up once, so that later reads, also on the audio thread, go straight
    // to the atomic value.
    for (auto& [key, entry] : entries)
    {
        entry->hostParameter = state->getParameter (key);
        entry->hostValue = state->getRawParameterValue (key);

        if (entry->hostParameter != nullptr)
            state->addParameterListener (key, this);
    }

    // The state makes children for its own parameters only, so each hidden one gets a child with
    // its name and value.
    for (auto& [key, entry] : entries)
    {
        if (! entry->isHidden())
            continue;

        juce::ValueTree child (hiddenParamIdentifier);
        child.setProperty (paramNameIdentifier, key, nullptr);
        child.setProperty (paramValIdentifier, static_cast<double> (entry->hiddenValue.load()), nullptr);
        state->state.appendChild (child, nullptr);
    }

    // From here on, a replaced state reaches valueTreeRedirected, which restores the hidden
    // parameters.
    state->state.addListener (this);
}

void ParameterManager::addParam (ParamData description)
{
    // The first description of an identifier wins; a later duplicate is dropped.
    if (entries.find (description.paramID) != entries.end())
        return;

    // The label leaves the description and goes to the host parameter separately. The default text
    // converter appends the description's label, so a host that shows both would otherwise show
    // the unit twice.
    const auto label = description.label;
    description.label.clear();

    // The indices are the values: four choices give the range 0 to 3 in steps of 1, whatever range
    // the description brought.
    if (description.type == ParamData::Choice)
        description.range = { 0.0f, static_cast<float> (description.choices.size() - 1), 1.0f, 1.0f };

    if (description.isHostParameter && description.type != ParamData::Big)
        layout.add (createHostParameter (description, label));

    description.value = description.defaultValue;

    // Copied first, because the description is moved away before the table needs its key.
    const auto identifier = description.paramID;
    auto entry = std::make_unique<Entry> (std::move (description));
    entry->hiddenValue = entry->description.defaultValue;

    auto& stored = *entries.emplace (identifier, std::move (entry)).first;
    // The key's address is kept here and handed to the queues, and the entry's address goes into
    // other tables below. An entry must therefore stay where it is for as long as the manager is
    // in use.
    stored.second->key = &stored.first;
    // The value at the tick, not the one stored with the change: a change made on the message
    // thread since then has been told already and must stay the last one heard.
    stored.second->deliverToListeners = listenerDeliveries.onMessageThread (
        [this, &registered = *stored.second] (float) { callListeners (registered, getCurrentValue (registered)); });
    entriesByKeyText.emplace (stored.first.getCharPointer().getAddress(), stored.second.get());
    // Room for every entry is made now, so the audio thread's push_back does not allocate. It
    // suffices because the `pending` flag lets an entry into the list only once.
    pendingEntries.reserve (entries.size());
    // Queued as if it had changed, so the first update() gives the callback its starting value.
    queueFromAudioThread (*stored.second);
}

// Every kind is the value-tree state's own parameter class: only that class tells the state of a
// change made without notifying the host, so every kind reaches listeners, callbacks and the saved
// state in the same way.
std::unique_ptr<juce::RangedAudioParameter> ParameterManager::createHostParameter (const ParamData& description,
                                                                                  const juce::String& label) const
{
    using Parameter = juce::AudioProcessorValueTreeState::Parameter;
    using Attributes = juce::AudioProcessorValueTreeStateParameterAttributes;
    using Tonvia::Utilities::saturatingTruncate;

    // The text functions live as long as the host parameter, while the caller moves its
    // description away. They share this one copy instead.
    const auto copy = std::make_shared<const ParamData> (description);
    auto attributes = Attributes()
                          .withLabel (label)
                          .withCategory (description.category)
                          .withAutomatable (description.isAutomatable)
                          .withMeta (false);

    const auto whole = [] (float value) { return static_cast<float> (saturatingTruncate (value)); };
    // Rounded first, so a float just below a whole number, such as 2.9999, is shown as 3.
    const auto intText = [copy] (float value, int length)
    { return copy->stringFromInt (saturatingTruncate (std::round (value)), length, *copy); };
    const auto intValue = [copy] (const juce::String& text) { return static_cast<float> (copy->intFromString (text, *copy)); };
    const juce::ParameterID identifier { description.paramID, description.versionHint };

    switch (description.type)
    {
        // Any default other than zero counts as on. The text changes at the midpoint, so 0.5
        // already reads as on.
        case ParamData::Bool:
            return std::make_unique<Parameter> (
                identifier, description.name, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f),
                description.defaultValue != 0.0f ? 1.0f : 0.0f,
                attributes.withBoolean (true)
                    .withDiscrete (true)
                    .withStringFromValueFunction ([copy] (float value, int length) { return copy->stringFromBool (value >= 0.5f, length); })
                    .withValueFromStringFunction ([copy] (const juce::String& text) { return copy->boolFromString (text) ? 1.0f : 0.0f; }));

        // A choice is an integer to the host; addParam has already set its range to the indices.
        case ParamData::Int:
        case ParamData::Choice:
            return std::make_unique<Parameter> (
                identifier, description.name,
                juce::NormalisableRange<float> (whole (description.range.start), whole (description.range.end), 1.0f),
                whole (description.defaultValue),
                attributes.withDiscrete (true).withStringFromValueFunction (intText).withValueFromStringFunction (intValue));

        case ParamData::Float:
        case ParamData::Big:
            break;
    }

    // A Float keeps the description's own range, including the curve and snapping of
    // generateFrequencyRange. Big values do not come here, since addParam makes no host parameter
    // for them.
    return std::make_unique<Parameter> (
        identifier, description.name, description.range, description.defaultValue,
        attributes.withStringFromValueFunction ([copy] (float value, int length) { return copy->stringFromValue (value, length, *copy); })
            .withValueFromStringFunction ([copy] (const juce::String& text) { return copy->valueFromString (text); }));
}

//==============================================================================
ParameterManager::Entry* ParameterManager::findEntry (juce::StringRef parameterID) const
{
    const auto found = entries.find (parameterID);
    return found != entries.end() ? found->second.get() : nullptr;
}

// The entry of the host parameter a "PARAM" child of a state stands for, or null.
ParameterManager::Entry* ParameterManager::findHostEntry (const juce::ValueTree& child) const
{
    auto* entry = child.hasType (hostParamIdentifier) ? findEntry (child.getProperty (hostParamIdIdentifier).toString()) : nullptr;
    return entry != nullptr && entry->hostParameter != nullptr ? entry : nullptr;
}

// A queued identifier shares its text with the table's key, so its address finds the entry
// without comparing strings.
ParameterManager::Entry* ParameterManager::findQueuedEntry (const juce::String& queuedIdentifier) const
{
    const auto found = entriesByKeyText.find (queuedIdentifier.getCharPointer().getAddress());
    // An identifier whose text is not the table's own is still found, by comparing strings.
    return found != entriesByKeyText.end() ? found->second : findEntry (queuedIdentifier);
}

float ParameterManager::getCurrentValue (const Entry& entry) const noexcept
{
    // The host's atomic value comes first, then the hidden one. A Big parameter has neither and
    // reads as 0.
    if (entry.hostValue != nullptr)
        return entry.hostValue->load();

    return entry.isHidden() ? entry.hiddenValue.load() : 0.0f;
}

float ParameterManager::getValue (const juce::String& parameterID) const
{
    const auto* entry = findEntry (parameterID);
    return entry != nullptr ? getCurrentValue (*entry) : 0.0f;
}

float ParameterManager::getNormalizedValue (const juce::String& parameterID) const
{
    const auto* entry = findEntry (parameterID);

    if (entry == nullptr)
        return 0.0f;

    // The host parameter does its own conversion, because its range may differ from the
    // description's: a Bool's is always 0 to 1.
    if (entry->hostParameter != nullptr)
        return entry->hostParameter->convertTo0to1 (getCurrentValue (*entry));

    return entry->isHidden() ? entry->description.range.convertTo0to1 (entry->hiddenValue.load()) : 0.0f;
}

const ParameterManager::ParamData& ParameterManager::getParamData (const juce::String& parameterID) const
{
    const auto* entry = findEntry (parameterID);
    // An unknown identifier gives a shared placeholder description, so the reference can be used
    // without a test.
    return entry != nullptr ? entry->description : invalidDescription;
}

juce::RangedAudioParameter* ParameterManager::getParam (const juce::String& parameterID) const
{
    const auto* entry = findEntry (parameterID);
    return entry != nullptr ? entry->hostParameter : nullptr;
}

void ParameterManager::setValue (const juce::String& parameterID, const ParamValue& value, bool notify)
{
    // A whole number is stored as a float. A value of any other kind is ignored.
    if (const auto* number = std::get_if<float> (&value))
        setValueFloat (parameterID, *number, notify);
    else if (const auto* whole = std::get_if<int> (&value))
        setValueFloat (parameterID, static_cast<float> (*whole), notify);
}

void ParameterManager::setValueFloat (const juce::String& parameterID, float value, bool notify)
{
    auto* entry = findEntry (parameterID);

    if (entry == nullptr)
        return;

    if (auto* parameter = entry->hostParameter)
    {
        // The host parameter works in 0 to 1, so the plain value is converted: in a linear range
        // from 0 to 200, 50 becomes 0.25.
        const auto normalised = parameter->convertTo0to1 (value);
        // `notify` decides only whether the host is told; the state learns of the change either
        // way and calls parameterChanged.
        notify ? parameter->setValueNotifyingHost (normalised) : parameter->setValue (normalised);
        return;
    }

    if (! entry->isHidden())
        return;

    // Stored before the change is announced, because the receivers on other threads read the value
    // from here and not from the queue. `notify` plays no part for a hidden parameter: listeners
    // and callback hear of the change in both cases.
    entry->hiddenValue = value;
    entry->description.value = value;
    notifyChange (*entry, value);
}

void ParameterManager::setNormValue (const juce::String& parameterID, float normalisedValue, bool notify)
{
    auto* entry = findEntry (parameterID);

    if (entry == nullptr)
        return;

    if (auto* parameter = entry->hostParameter)
    {
        notify ? parameter->setValueNotifyingHost (normalisedValue) : parameter->setValue (normalisedValue);
        return;
    }

    if (! entry->isHidden())
        return;

    // The reverse of getNormalizedValue for a hidden parameter: in a linear range from 0 to 200,
    // 0.25 becomes 50.
    const auto value = entry->description.range.convertFrom0to1 (normalisedValue);
    entry->hiddenValue = value;
    notifyChange (*entry, value);
}

void ParameterManager::beginChangeGesture (const juce::String& parameterID) const
{
    // Hidden and unknown parameters have no host parameter, so a gesture on them does nothing.
    if (auto* parameter = getParam (parameterID))
        parameter->beginChangeGesture();
}

void ParameterManager::endChangeGesture (const juce::String& parameterID) const
{
    if (auto* parameter = getParam (parameterID))
        parameter->endChangeGesture();
}

void ParameterManager::addParameterListener (juce::StringRef parameterID, Listener* listener)
{
    if (auto* entry = findEntry (parameterID))
        entry->listeners.add (listener);
}

void ParameterManager::removeParameterListener (juce::StringRef parameterID, Listener* listener)
{
    if (auto* entry = findEntry (parameterID))
        entry->listeners.remove (listener);
}

//==============================================================================
bool ParameterManager::isAudioThread() const noexcept
{
    // The audio thread is whichever thread last called update(). Before the first call no thread
    // has been recorded.
    return juce::Thread::getCurrentThreadId() == audioThread.load();
}

// The state calls this for host parameters on the thread that made the change, so notifyChange has
// to work out where it is.
void ParameterManager::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (auto* entry = findEntry (parameterID))
        notifyChange (*entry, newValue);
}

// Makes two independent choices. Listeners are called at once on the message thread and through
// the timer from any other. The callback is queued on the audio side from the audio thread and on
// the message side from any other. If one thread is both, as when blocks are rendered on the
// message thread, listeners hear at once and the audio-side queue is used.
void ParameterManager::notifyChange (Entry& entry, float newValue)
{
    if (isMessageThread())
        callListeners (entry, newValue);
    else
        entry.deliverToListeners (newValue);

    if (isAudioThread())
    {
        entry.description.value = newValue;
        queueFromAudioThread (entry);
        return;
    }

    queueFromOtherThread (entry);
}

void ParameterManager::callListeners (Entry& entry, float value)
{
    // Held during the calls, so listeners must not wait for a thread that is adding or removing a
    // listener of the same parameter.
    const juce::ScopedLock scope (entry.listeners.lock);
    entry.listeners.listeners.call ([&] (Listener& listener) { listener.parameterChanged (*entry.key, value); });
}

void ParameterManager::queueFromAudioThread (Entry& entry)
{
    // A full queue does not lose the change: the entry is flagged and found by a walk over the
    // table.
    if (audioSideQueue.addToFIFO (entry.key, 1) == 0)
        deferCallback (entry);
}

void ParameterManager::queueFromOtherThread (Entry& entry)
{
    // The queue allows one writer at a time, while several threads may change parameters. The
    // reader in update() takes no lock, so the audio thread does not wait here.
    const juce::ScopedLock scope (messageSideWriteLock);

    // A change the full queue cannot take still reaches the audio thread, at the next block.
    if (messageSideQueue.addToFIFO (entry.key, 1) == 0)
        deferCallback (entry);
}

void ParameterManager::deferCallback (Entry& entry)
{
    // The entry's flag goes up before the shared one, and the collector clears them in the
    // opposite order. A change that arrives during the walk thus leaves the shared flag raised for
    // the next block.
    entry.callbackDeferred = true;
    anyDeferred = true;
}

// Audio thread, once per block. Changes are first gathered into `pendingEntries` and the callbacks
// run last, so a parameter changed several times gets one callback with its latest value.
void ParameterManager::update()
{
    // Recorded on each call, because a host may move its blocks to another thread.
    audioThread = juce::Thread::getCurrentThreadId();

    juce::String identifier;

    // Each change moves to the audio side; draining that queue as we go keeps a full
    // message-side queue from overflowing it.
    while (messageSideQueue.readFromFIFO (&identifier, 1) == 1)
    {
        if (auto* entry = findQueuedEntry (identifier))
            takeOnAudioThread (*entry);

        collectPendingCallbacks();
    }

    // After the queues, so an entry they already delivered is not added twice. The second pass
    // over the audio side takes what was queued there when the message side was empty.
    collectDeferredCallbacks();
    collectPendingCallbacks();
    runPendingCallbacks();
}

void ParameterManager::takeOnAudioThread (Entry& entry)
{
    // Reads the value as it is now, which may be newer than the change that queued the identifier.
    entry.description.value = getCurrentValue (entry);
    queueFromAudioThread (entry);
}

void ParameterManager::collectDeferredCallbacks()
{
    // The walk over the whole table is paid only in a block where something was deferred.
    if (! anyDeferred.exchange (false))
        return;

    for (auto& [key, entry] : entries)
    {
        // The flag is cleared even when the entry is already pending, since that callback will
        // read the current value anyway.
        if (entry->callbackDeferred.exchange (false) && ! entry->pending)
        {
            entry->description.value = getCurrentValue (*entry);
            entry->pending = true;
            pendingEntries.push_back (entry.get());
        }
    }
}

void ParameterManager::collectPendingCallbacks()
{
    juce::String identifier;

    while (audioSideQueue.readFromFIFO (&identifier, 1) == 1)
    {
        auto* entry = findQueuedEntry (identifier);

        // Three queued changes of one parameter leave it in the list once.
        if (entry != nullptr && ! entry->pending)
        {
            entry->pending = true;
            pendingEntries.push_back (entry);
        }
    }
}

void ParameterManager::runPendingCallbacks()
{
    for (auto* entry : pendingEntries)
    {
        // Cleared before the callback runs. If the callback changes a parameter, the change waits
        // in a queue or behind a flag for the next update(), so the list does not grow during this
        // loop.
        entry->pending = false;

        if (entry->description.parameterCallback)
            entry->description.parameterCallback (getCurrentValue (*entry));
    }

    // Clearing keeps the reserved capacity, so later blocks can fill the list without allocating.
    pendingEntries.clear();
}

//==============================================================================
void ParameterManager::saveState (juce::MemoryBlock& destination)
{
    // Emptied first, so a save without a state gives an empty block and not old content.
    destination.reset();

    if (state == nullptr)
        return;

    // The copy brings the host parameters up to date by itself, but knows nothing of hidden
    // values.
    flushParamsToTree();
    const auto tree = state->copyState();
    juce::MemoryOutputStream output (destination, false);
    Tonvia::Utilities::ValueTreeWriter::write (tree, output);
}

bool ParameterManager::loadState (const void* data, int sizeInBytes, HostValues hostValues)
{
    // Also invalid when there is no state yet, so `state` can be used below without a test.
    auto tree = readStateTree (data, sizeInBytes);

    if (! tree.isValid())
        return false;

    // Must come before the replacement, which pushes the tree's values into the host parameters.
    // Overwriting them in the tree makes that push keep what the host has now.
    if (hostValues == HostValues::keepCurrent)
        keepCurrentHostValues (tree);

    // This redirects the tree, so hidden parameters are restored in valueTreeRedirected before the
    // call returns.
    state->replaceState (tree);
    return true;
}

// The counterpart of a load with keepCurrent: it sets only the host parameters from the bytes and
// leaves the tree and the hidden parameters as they are.
bool ParameterManager::applyHostValues (const void* data, int sizeInBytes)
{
    const auto tree = readStateTree (data, sizeInBytes);

    if (! tree.isValid())
        return false;

    for (const auto& child : tree)
    {
        const auto* entry = findHostEntry (child);

        if (entry == nullptr)
            continue;

        // An equal value would still tell the host of a change.
        if (const auto value = storedHostValue (child, *entry); value != getCurrentValue (*entry))
            setValueFloat (*entry->key, value, true);
    }

    return true;
}

// The whole tree of the state's type in the bytes, with its host values made safe; invalid otherwise.
juce::ValueTree ParameterManager::readStateTree (const void* data, int sizeInBytes) const
{
    if (state == nullptr || sizeInBytes <= 0)
        return {};

    auto tree = Tonvia::Utilities::ValueTreeReader::read (data, static_cast<std::size_t> (sizeInBytes));

    // Well-formed data of another type is refused too, so a foreign tree cannot replace the state.
    if (! tree.isValid() || tree.getType() != state->state.getType())
        return {};

    sanitiseHostValues (tree);
    return tree;
}

// The framework would hand a non-finite stored value to the host parameter as it stands; without
// the value the parameter takes its default.
void ParameterManager::sanitiseHostValues (juce::ValueTree& tree) const
{
    // A ValueTree is a handle to shared data, so editing this copy changes the tree itself.
    for (auto child : tree)
    {
        if (! child.hasType (hostParamIdentifier))
            continue;

        const auto* stored = child.getPropertyPointer (hostParamValueIdentifier);

        if (stored != nullptr && ! std::isfinite (static_cast<double> (*stored)))
            child.removeProperty (hostParamValueIdentifier, nullptr);
    }
}

void ParameterManager::keepCurrentHostValues (juce::ValueTree& tree) const
{
    for (auto child : tree)
    {
        // Only children present in the tree are overwritten. Children for hidden or unknown
        // parameters pass through unchanged.
        if (const auto* entry = findHostEntry (child))
            child.setProperty (hostParamValueIdentifier, getCurrentValue (*entry), nullptr);
    }
}

// As the framework reads a "PARAM" child: without a value the parameter takes its default.
float ParameterManager::storedHostValue (const juce::ValueTree& child, const Entry& entry) const
{
    const auto& parameter = *entry.hostParameter;
    // The parameter reports its default in 0 to 1, while the tree stores plain values, so the
    // default is converted first.
    return static_cast<float> (child.getProperty (hostParamValueIdentifier, parameter.convertFrom0to1 (parameter.getDefaultValue())));
}

void ParameterManager::flushParamsToTree()
{
    if (state == nullptr)
        return;

    auto& tree = state->state;

    for (auto& [key, entry] : entries)
    {
        if (! entry->isHidden())
            continue;

        const juce::var value (static_cast<double> (entry->hiddenValue.load()));
        // Children are found by name and not by position, since a loaded tree may hold them in any
        // order.
        auto child = tree.getChildWithProperty (paramNameIdentifier, key);

        // A loaded state may come without a child for this parameter, and its value would then be
        // missing from the save.
        if (! child.isValid())
        {
            child = juce::ValueTree (hiddenParamIdentifier);
            child.setProperty (paramNameIdentifier, key, nullptr);
            tree.appendChild (child, nullptr);
        }

        child.setProperty (paramValIdentifier, value, nullptr);
    }
}

// Restores the hidden parameters after the state's tree was replaced; the state handles its
// "PARAM" children itself. A hidden parameter without a child in the new tree keeps its present
// value, while a child without a value gives the default.
void ParameterManager::valueTreeRedirected (juce::ValueTree& newTree)
{
    for (const auto& child : newTree)
    {
        if (! child.hasType (hiddenParamIdentifier))
            continue;

        // An identifier this build does not know (an older or newer state) is skipped.
        const auto* entry = findEntry (child.getProperty (paramNameIdentifier).toString());

        // Goes through setValueFloat, so listeners and the audio callback hear of a restored value
        // as of any other change.
        if (entry != nullptr && entry->isHidden())
            setValueFloat (*entry->key, restoredValue (entry->description, child.getPropertyPointer (paramValIdentifier)), true);
    }
}
