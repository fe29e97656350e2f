#pragma once

#include "Plugin/MessageThreadReactions.h"
#include "Utilities/RelaxedAtomicFloat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <tsl/ordered_map.h>

#include <any>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

/** A parameter value: a float, a 16-byte value (an identifier such as a UUID) or an int. */
using ParamValue = std::variant<float, std::array<uint8_t, 16>, int>;

/** Holds every setting of one plug-in instance: host parameters of a value-tree state and hidden
    parameters whose values it keeps itself, read and written alike by identifier. Listeners hear of
    a change on the message thread only: at once when it was made there, otherwise from a
    message-thread timer with the value the parameter holds at its tick. At the start of the next block `update` runs each
    changed parameter's callback on the audio thread, once, with its current value.

    Threads: registration, listener registration, saving and loading on the message thread; setters
    on any thread; `update` on the audio thread only, where nothing allocates, frees or blocks. */
class ParameterManager : public juce::AudioProcessorValueTreeState::Listener,
                         public juce::ValueTree::Listener
{
public:
    /** A 16-byte parameter value. */
    using BigValue = std::array<uint8_t, 16>;

    /** Hashes all 16 bytes, for the table of a `Big` parameter's choices. */
    struct BigValueHash
    {
        std::size_t operator() (const BigValue& value) const noexcept;
    };

    /** The selectable values of a `Big` parameter with their display names, in insertion order.
        Kept in a vector: the default deque allocates even when empty, and every description
        (most have no choices) is built and moved for each transform made. */
    using BigChoices = tsl::ordered_map<BigValue,
                                        juce::String,
                                        BigValueHash,
                                        std::equal_to<BigValue>,
                                        std::allocator<std::pair<BigValue, juce::String>>,
                                        std::vector<std::pair<BigValue, juce::String>>>;

    struct ParamData;

    /** The fields of a parameter description; see ParamData. */
    struct ParamDataFields
    {
        /** The kind of value a description stands for. */
        enum Type : int32_t
        {
            Bool = 0,  ///< on or off; a float is on when it is not 0
            Int = 1,   ///< a whole number within `range`
            Float = 2, ///< a real number within `range`
            Choice = 3,///< an index into `choices`
            Big = 4    ///< a 16-byte value among the keys of `bigChoices`
        };

        Type type = Float; ///< the kind of value
        juce::String name;    ///< display name, given to the host parameter
        juce::String paramID; ///< the key under which the manager and the listeners know the parameter
        juce::String label;   ///< unit text, appended by the default `stringFromValue`
        juce::StringArray choices;           ///< texts of a `Choice`; the value is the index (off and on for some `Bool`s)
        BigChoices bigChoices;               ///< the selectable values of a `Big` with their names
        juce::NormalisableRange<float> range;///< range of `Int` and `Float`; the manager sets it for `Choice`
        float defaultValue = 0.0f;           ///< default of every kind but `Big` (an index for `Choice`)
        BigValue defaultBigValue {};         ///< default of a `Big`
        bool isHostParameter = true; ///< false: hidden, held by the manager and saved in the state
        bool isConsistent = true;    ///< false when the description stands for several values that differ

        std::function<juce::String (float value, int maximumLength, const ParamData& description)> stringFromValue; ///< text of a `Float`
        std::function<float (const juce::String& text)> valueFromString;                                            ///< `Float` of a text
        std::function<juce::String (bool value, int maximumLength)> stringFromBool;                                 ///< text of a `Bool`
        std::function<bool (const juce::String& text)> boolFromString;                                              ///< `Bool` of a text
        std::function<juce::String (int value, int maximumLength, const ParamData& description)> stringFromInt;     ///< text of an `Int` or `Choice`
        std::function<int (const juce::String& text, const ParamData& description)> intFromString;                  ///< `Int` or `Choice` of a text
        std::function<BigValue (const juce::String& text)> valueBigFromString;  ///< by default looks up this copy's `bigChoices`
        std::function<juce::String (const BigValue& value)> stringFromValueBig; ///< by default looks up this copy's `bigChoices`
        std::function<int (const BigValue& value)> valueBigToInt; ///< the integer in bytes 0 to 3, little-endian
        std::function<BigValue (int value)> intToValueBig;        ///< a `Big` carrying the integer

        bool isAutomatable = true; ///< given to the host parameter
        int32_t versionHint = 1;   ///< version hint of the host parameter's identifier
        juce::AudioProcessorParameter::Category category = juce::AudioProcessorParameter::genericParameter; ///< given to the host parameter

        /** Run on the audio thread by `update` after the parameter changed, with its current value. */
        std::function<void (float value)> parameterCallback;
        std::function<float (const std::any& dataValue)> dataValueToFloat;  ///< a model property as this parameter's value
        std::function<std::any (float value)> floatToDataValue;             ///< this parameter's value as a model property
        std::function<BigValue (const std::any& dataValue)> dataValueToBig; ///< as `dataValueToFloat`, for `Big`
        std::function<std::any (const BigValue& value)> bigToDataValue;     ///< as `floatToDataValue`, for `Big`

        /** Current value of this copy; written on the audio thread in the manager's copies. */
        Tonvia::Utilities::RelaxedAtomicFloat value;
        BigValue bigValue {}; ///< current 16-byte value of this copy
    };

    /** The one description of a value the user can set. A plain value type: every copy is
        independent, and a copy's default `Big` converters look up its own `bigChoices`. */
    struct ParamData : ParamDataFields
    {
        /** A host-visible, automatable `Float` from 0 to 1 with default 0 and the default converters. */
        ParamData();

        /** Copies every field, converters included; the default `Big` lookups of the copy use its own table. */
        ParamData (const ParamData& other);
        ParamData (ParamData&& other);
        ParamData& operator= (const ParamData& other);
        ParamData& operator= (ParamData&& other);
        ~ParamData() = default;

        /** A logarithmic range from `start` to `end` whose snapping keeps positions between
            `lowestPosition` and `highestPosition`. */
        static juce::NormalisableRange<float> generateFrequencyRange (float start, float end, float lowestPosition,
                                                                      float highestPosition);

    private:
        struct BigValueFromName;
        struct NameFromBigValue;

        void bindBigConverters() noexcept;
    };

    /** Told of the changes of the identifiers it was registered for, on the message thread only;
        the value is in the parameter's own units. Changes made on other threads between two timer
        ticks arrive as one, with the parameter's value at the tick. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (const juce::String& parameterID, float newValue) = 0;
    };

    /** A ring of identifiers with one reader and one writer at a time; holds at most 2047. */
    class UpdateFifo
    {
    public:
        static constexpr int numSlots = 2048; ///< one always stays free

        UpdateFifo();

        /** Copies as many of the identifiers as fit, in order; the others are dropped. Returns how
            many were taken. */
        int addToFIFO (const juce::String* identifiers, int count);

        /** Copies out up to `count` identifiers in arrival order and frees their slots. */
        int readFromFIFO (juce::String* identifiers, int count);

        /** Identifiers waiting to be read. */
        int getNumReady() const noexcept { return fifo.getNumReady(); }

    private:
        juce::AbstractFifo fifo { numSlots };
        juce::Array<juce::String> slots;

        JUCE_DECLARE_NON_COPYABLE (UpdateFifo)
    };

    /** The listeners of one identifier, behind a re-entrant lock held while they are called. */
    struct LockedListeners
    {
        /** Appends the listener unless it is null or already present. */
        void add (Listener* listener);

        /** Removes the listener. */
        void remove (Listener* listener);

        juce::CriticalSection lock;             ///< re-entrant; held while the listeners run on the message thread
        juce::ListenerList<Listener> listeners; ///< in the order added
    };

    /** Component-property key under which widgets bound by identifier keep that identifier. */
    static const juce::String COMPONENT_PARAM_ID;

    /** Empty; nothing exists until `addParams`. */
    ParameterManager();

    /** Listeners must have removed themselves before. */
    ~ParameterManager() override;

    /** Registers the descriptions in order, creates the value-tree state with the host parameters for
        `processor` and the given tree type, and appends one "hidden_param" child per hidden parameter
        in ascending identifier order. Runs once. */
    void addParams (juce::Array<ParamData> descriptions, juce::AudioProcessor& processor, const juce::String& stateType,
                    juce::UndoManager* undoManager);

    /** Registers one description; a second one with a known identifier is ignored. */
    void addParam (ParamData description);

    /** The raw value; 0 for an unknown identifier and for a `Big` description. Any thread. */
    float getValue (const juce::String& parameterID) const;

    /** The value mapped into 0 to 1 by its range; 0 for an unknown identifier and for `Big`. */
    float getNormalizedValue (const juce::String& parameterID) const;

    /** The manager's copy of the description (empty label, current value), or a default one. */
    const ParamData& getParamData (const juce::String& parameterID) const;

    /** The host parameter; null for hidden, `Big` and unknown identifiers. */
    juce::RangedAudioParameter* getParam (const juce::String& parameterID) const;

    /** The value-tree state; null before `addParams`. */
    juce::AudioProcessorValueTreeState* getAPVTS() const noexcept { return state.get(); }

    /** A float or int goes to `setValueFloat`; a 16-byte value is ignored. */
    void setValue (const juce::String& parameterID, const ParamValue& value, bool notify);

    /** Sets the value in the parameter's own units. A host parameter tells the host only when
        `notify` is true; the listeners hear of every change of every kind. A hidden value is kept
        as given, unclamped. */
    void setValueFloat (const juce::String& parameterID, float value, bool notify);

    /** As `setValueFloat`, with a value in 0 to 1. */
    void setNormValue (const juce::String& parameterID, float normalisedValue, bool notify);

    /** Start or end a host gesture; nothing for hidden, `Big` and unknown identifiers. */
    void beginChangeGesture (const juce::String& parameterID) const;
    void endChangeGesture (const juce::String& parameterID) const;

    /** Adds or removes a listener of a registered identifier; unknown identifiers are ignored. */
    void addParameterListener (juce::StringRef parameterID, Listener* listener);
    void removeParameterListener (juce::StringRef parameterID, Listener* listener);

    /** The audio thread's step at the start of every block: runs the callback of every parameter
        changed since the last block once, with its current value. Calls no listener and allocates,
        frees and waits for nothing. */
    void update();

    /** Writes the whole tree, hidden values included, in binary value-tree form into `destination`. */
    void saveState (juce::MemoryBlock& destination);

    /** What `loadState` gives the host parameters. */
    enum class HostValues
    {
        fromTree,   ///< the values the tree stores
        keepCurrent ///< the values they hold now, which `applyHostValues` may have taken from the tree before
    };

    /** Replaces the tree with the one in the bytes and applies its values. Bytes that are no whole
        tree of the state's type change nothing and give false. */
    bool loadState (const void* data, int sizeInBytes, HostValues hostValues = HostValues::fromTree);

    /** Any thread: gives every host parameter that the tree in the bytes names the value `loadState`
        would give it, at once; the rest of the tree waits for `loadState`. Bytes that are no whole
        tree of the state's type change nothing and give false. */
    bool applyHostValues (const void* data, int sizeInBytes);

    /** Writes every hidden value into its "hidden_param" child, appending missing children. */
    void flushParamsToTree();

    /** From the value-tree state and the setters: tells the listeners on the message thread and
        queues the change for the next block. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Applies the hidden values of a replaced tree. */
    void valueTreeRedirected (juce::ValueTree& newTree) override;

private:
    struct Entry;

    // Lets a StringRef find a key without building a String, which would allocate.
    struct IdentifierLess
    {
        using is_transparent = void;

        bool operator() (const juce::String& a, const juce::String& b) const noexcept { return a < b; }
        bool operator() (const juce::String& a, juce::StringRef b) const noexcept { return a.getCharPointer().compare (b.text) < 0; }
        bool operator() (juce::StringRef a, const juce::String& b) const noexcept { return a.text.compare (b.getCharPointer()) < 0; }
    };

    Entry* findEntry (juce::StringRef parameterID) const;
    Entry* findQueuedEntry (const juce::String& queuedIdentifier) const;
    Entry* findHostEntry (const juce::ValueTree& child) const;
    void notifyChange (Entry& entry, float newValue);
    void callListeners (Entry& entry, float value);
    float getCurrentValue (const Entry& entry) const noexcept;
    std::unique_ptr<juce::RangedAudioParameter> createHostParameter (const ParamData& description,
                                                                     const juce::String& label) const;
    void queueFromAudioThread (Entry& entry);
    void queueFromOtherThread (Entry& entry);
    void deferCallback (Entry& entry);
    void takeOnAudioThread (Entry& entry);
    void collectDeferredCallbacks();
    void collectPendingCallbacks();
    void runPendingCallbacks();
    juce::ValueTree readStateTree (const void* data, int sizeInBytes) const;
    void sanitiseHostValues (juce::ValueTree& tree) const;
    void keepCurrentHostValues (juce::ValueTree& tree) const;
    float storedHostValue (const juce::ValueTree& child, const Entry& entry) const;
    bool isAudioThread() const noexcept;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;
    std::vector<Entry*> pendingEntries;
    UpdateFifo messageSideQueue;
    UpdateFifo audioSideQueue;
    juce::CriticalSection messageSideWriteLock; // several writers; the audio thread only reads
    std::map<juce::String, std::unique_ptr<Entry>, IdentifierLess> entries;
    std::unordered_map<const void*, Entry*> entriesByKeyText; // the queues carry the table's own keys
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };
    std::atomic<bool> anyDeferred { false };
    ParamData invalidDescription;
    Tonvia::Plugin::MessageThreadReactions listenerDeliveries; // reaches into the entries

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterManager)
};
