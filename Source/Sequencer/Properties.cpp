/*
 * Stores values of any type by string key and reports each change in a fixed order: the map first,
 * then the single write listener, then the observers. setAny sends an unrecorded change straight
 * to _set and wraps any other in an action. Restoring bypasses both and writes to the map itself.
 */
#include "Sequencer/Properties.h"

#include "Sequencer/Actions/PropertiesSetAction.h"
#include "Sequencer/SortedKeys.h"

namespace Tonvia::Sequencer
{
Properties::Properties (UndoManager& manager) : Undoable (manager)
{
    values.max_load_factor (1.0f);
}

Properties::~Properties() = default;

bool Properties::has (std::string_view key) const
{
    return values.find (key) != values.end();
}

void Properties::setAny (std::string_view key, const std::any& value, const ActionContext& context)
{
    if (performIfUnrecorded (context, [&] { _set (context, key, value); }))
        return;

    performAction (std::make_unique<PropertiesSetAction> (this, key, value, context), "Properties::setAny");
}

// Each key is looked up again, so one removed during the walk is skipped, and the value is copied
// so that it survives changes to its entry.
void Properties::copyTo (Properties& target, const ActionContext& context) const
{
    // Walk a snapshot of the keys: the target's observers may edit this bag.
    for (const auto& key : getSortedKeys (values))
        if (const auto entry = values.find (key); entry != values.end())
            target.setAny (key, std::any (entry->second), context);
}

SerializedData Properties::serialize() const
{
    SerializedData tree;

    for (const auto* entry : getSortedEntries (values))
        tree.set (entry->first, SerializedData::anyToSerializableTypes (entry->second));

    return tree;
}

void Properties::deserialize (const SerializedData& data)
{
    // All entries are stored before the first observer is told, so an observer reading a second
    // key already finds its restored value. The write listener hears of each key at once.
    for (const auto& [key, value] : data.getValues())
    {
        values.insert_or_assign (key, SerializedData::SerializableTypesToAny (value));
        tellWriteListener (key);
    }

    // Observers may edit the bag while they hear of it, so walk a snapshot of the keys and
    // hand each one a copy of its value.
    for (const auto& key : getSortedKeys (values))
        if (const auto entry = values.find (key); entry != values.end())
            notifyChanged (key, std::any (entry->second), std::nullopt);
}

void Properties::_set (const ActionContext& context, std::string_view key, const std::any& value)
{
    std::string keyText (key);
    std::optional<std::any> oldValue;
    // The insertion result tells a new key from an old one: writing 3 over 2 reports 2 as the old
    // value, while a new key reports none.
    const auto [entry, inserted] = values.try_emplace (keyText);

    if (! inserted)
        oldValue = entry->second;

    entry->second = value;

    // Going before the observers keeps an owner's index exact when they read it, as with a
    // project's global transforms.
    tellWriteListener (keyText);

    if (context.notify)
        notifyChanged (keyText, value, oldValue);
}

void Properties::_remove (const ActionContext&, std::string_view key)
{
    if (const auto entry = values.find (key); entry != values.end())
    {
        const std::string keyText (key); // the view may point into the erased entry
        values.erase (entry);
        // The listener runs after the erase, so a lookup from it finds the key absent and falls
        // back to the default.
        tellWriteListener (keyText);
    }
}

void Properties::setWriteListener (std::function<void (std::string_view key)> listener)
{
    writeListener = std::move (listener);
}

void Properties::tellWriteListener (std::string_view key) const
{
    // Calling an empty std::function would throw, and a bag without a listener is normal.
    if (writeListener)
        writeListener (key);
}

void Properties::notifyChanged (const std::string& key, const std::any& value, const std::optional<std::any>& oldValue)
{
    notify<Observer> ([&] (Observer* observer) { observer->onPropertyChanged (*this, key, value, oldValue); });
}
} // namespace Tonvia::Sequencer
