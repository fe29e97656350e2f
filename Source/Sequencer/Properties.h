#pragma once

#include "Sequencer/ActionContext.h"
#include "Sequencer/ISubject.h"
#include "Sequencer/Serializable.h"
#include "Sequencer/SerializedData.h"
#include "Sequencer/Undoable.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Tonvia::Sequencer
{
class PropertiesSetAction;

/** The value types with typed accessors; any other type can still be stored with setAny. */
template <class T>
concept PropertyValue = std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, unsigned int>
                        || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, juce::Uuid>
                        || std::is_same_v<T, std::vector<unsigned char>> || std::is_same_v<T, std::monostate>;

/** The string-keyed, undoable bag of loosely typed values that model objects keep beside
    their fixed fields. Every change through the setters is an undoable action; observers
    hear of each change made with a notifying context. Message thread only. */
class Properties : public Serializable,
                   public ISubject,
                   public Undoable
{
public:
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;

        /** `oldValue` is empty when the key was new, and always empty after deserialize. */
        virtual void onPropertyChanged (const Properties& properties,
                                        const std::string& key,
                                        const std::any& value,
                                        const std::optional<std::any>& oldValue) = 0;
    };

    /** Lets lookups take a string_view without building a string. */
    struct string_hash
    {
        using is_transparent = void;

        std::size_t operator() (std::string_view key) const noexcept { return std::hash<std::string_view> {}(key); }
    };

    explicit Properties (UndoManager& undoManager);
    ~Properties() override;

    bool has (std::string_view key) const;

    /** The stored value when it is exactly of type T, else null (no numeric conversion). */
    template <PropertyValue T>
    const T* get (std::string_view key) const
    {
        const auto entry = values.find (key);
        return entry != values.end() ? std::any_cast<T> (&entry->second) : nullptr;
    }

    template <PropertyValue T>
        requires (! std::is_same_v<T, std::vector<unsigned char>> && ! std::is_same_v<T, std::monostate>)
    T getOrDefault (std::string_view key, T defaultValue) const
    {
        const auto* value = get<T> (key);
        return value != nullptr ? *value : defaultValue;
    }

    /** Does nothing when the key holds an equal value or a value of another type; otherwise
        records one action named "Properties::setAny". */
    template <PropertyValue T>
    void set (std::string_view key, const T& value, const ActionContext& context)
    {
        if (const auto entry = values.find (key); entry != values.end())
        {
            const auto* stored = std::any_cast<T> (&entry->second);

            if (stored == nullptr || *stored == value)
                return;
        }

        setAny (key, std::any (value), context);
    }

    /** As `set`, for a key whose absence reads as `defaultValue`: a key the bag does not hold
        yet first takes that default, unrecorded and untold, so that undoing the change stores
        the default again and the observers hear it (undoing a new key removes it silently). */
    template <PropertyValue T>
    void setOverDefault (std::string_view key, const T& value, const T& defaultValue, const ActionContext& context)
    {
        if (! has (key))
            set (key, defaultValue, InvisibleAction);

        set (key, value, context);
    }

    /** Records an action whatever the key holds now. */
    void setAny (std::string_view key, const std::any& value, const ActionContext& context);

    /** One setAny on `target` per entry of this bag; the target's other entries stay. */
    void copyTo (Properties& target, const ActionContext& context) const;

    /** One entry per property. The entries are set in ascending key order, but a tree keeps no
        order: its text lists them in the tree's own (hash) order. */
    SerializedData serialize() const override;

    /** Merges the tree's entries into the bag without recording anything, then tells the
        observers of every entry of the bag. */
    void deserialize (const SerializedData& data) override;

    /** Called with the key after every write or removal, notified or not (undo, redo and
        deserialize included), so that an owner can keep an index of one key exact. One
        listener at most; an empty function removes it. */
    void setWriteListener (std::function<void (std::string_view key)> listener);

private:
    friend class PropertiesSetAction;

    void _set (const ActionContext& context, std::string_view key, const std::any& value);
    void _remove (const ActionContext& context, std::string_view key);

    void tellWriteListener (std::string_view key) const;
    void notifyChanged (const std::string& key, const std::any& value, const std::optional<std::any>& oldValue);

    std::unordered_map<std::string, std::any, string_hash, std::equal_to<>> values;
    std::function<void (std::string_view)> writeListener;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Properties)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Properties)
};
} // namespace Tonvia::Sequencer
