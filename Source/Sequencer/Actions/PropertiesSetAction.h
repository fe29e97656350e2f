#pragma once

#include "Sequencer/Actions/PropertiesAction.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>

namespace Tonvia::Sequencer
{
class Properties;

/** Sets one key of a bag; undo restores the value the key held when the action was made,
    or removes the key when it was new. An action whose bag is gone reports failure, which
    makes the undo manager drop its history instead of touching freed memory. */
class PropertiesSetAction : public PropertiesAction
{
public:
    PropertiesSetAction (Properties* properties, std::string_view key, const std::any& value, const ActionContext& context);

    bool perform() override;
    bool undo() override;

private:
    juce::WeakReference<Properties> properties;
    std::string key;
    std::optional<std::any> oldValue;
    std::any newValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesSetAction)
};
} // namespace Tonvia::Sequencer
