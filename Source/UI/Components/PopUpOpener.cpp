/*
 * Keeps a process-wide list that pairs processors with their live openers: construction appends,
 * destruction removes, and the lookup returns the newest match or null. The list has no lock, so
 * its users must stay on the message thread.
 */
#include "UI/Components/PopUpOpener.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tonvia::UI::Components
{
namespace
{
// Every live opener with its processor, newest last; several plug-in instances share the process.
std::vector<std::pair<const Tonvia::Plugin::PluginAudioProcessor*, PopUpOpener*>>& openers()
{
    static std::vector<std::pair<const Tonvia::Plugin::PluginAudioProcessor*, PopUpOpener*>> list;
    return list;
}
} // namespace

PopUpOpener::PopUpOpener (const Tonvia::Plugin::PluginAudioProcessor& processor) : servedProcessor (processor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    openers().emplace_back (&servedProcessor, this);
}

PopUpOpener::~PopUpOpener()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& list = openers();
    // Comparing the whole pair removes just this opener, so an older one on the same processor can
    // be found again.
    list.erase (std::remove (list.begin(), list.end(), std::pair { &servedProcessor, this }), list.end());
}

PopUpOpener* PopUpOpener::find (const Tonvia::Plugin::PluginAudioProcessor& processor)
{
    const auto& list = openers();
    const auto found = std::find_if (list.rbegin(), list.rend(), [&] (const auto& entry) { return entry.first == &processor; });
    return found != list.rend() ? found->second : nullptr;
}
} // namespace Tonvia::UI::Components
