/*
 * Captures a key's old and new value at construction, then writes one or the other through the
 * bag's internal _set and _remove under the stored context.
 */
#include "Sequencer/Actions/PropertiesSetAction.h"

#include "Sequencer/Properties.h"

namespace Tonvia::Sequencer
{
PropertiesSetAction::PropertiesSetAction (Properties* propertiesToEdit,
                                          std::string_view keyToSet,
                                          const std::any& value,
                                          const ActionContext& contextOfEdit)
    : PropertiesAction (contextOfEdit),
      properties (propertiesToEdit),
      key (keyToSet),
      newValue (value)
{
    // An absent key leaves oldValue disengaged, which differs from a key that holds an empty
    // std::any; undo relies on that difference to choose between removing and restoring.
    if (const auto entry = properties->values.find (key); entry != properties->values.end())
        oldValue = entry->second;
}

bool PropertiesSetAction::perform()
{
    if (properties == nullptr)
        return false;

    properties->_set (context, key, newValue);
    return true;
}

bool PropertiesSetAction::undo()
{
    if (properties == nullptr)
        return false;

    if (oldValue.has_value())
        properties->_set (context, key, *oldValue);
    else
        properties->_remove (context, key);

    return true;
}
} // namespace Tonvia::Sequencer
