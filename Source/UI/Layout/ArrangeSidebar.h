#pragma once

#include "Plugin/PluginProcessor.h"

#include <functional>
#include <set>

namespace Tonvia::UI::Layout
{
/** The column at the left of the Arrange page's lower pane: one row of controls per parameter
    of the transforms of the selected clips. For now it shows no rows. Message thread only. */
class ArrangeSidebar : public juce::Component
{
public:
    /** Called at the end of every rebuild, so that the owner lays the sidebar out again. */
    std::function<void()> onControlsRebuilt;

    /** A sidebar without rows. */
    explicit ArrangeSidebar (Plugin::PluginAudioProcessor& processor);

    /** Shows the controls of the main arrangement's clips with these uids (none for an empty set). */
    void selectClips (const std::set<unsigned int>& clipUids);

    /** Builds the rows again from the selection, lays them out and tells the owner. */
    void rebuild();

    /** The height the rows need; 0 without rows. */
    int getControlsHeight() const;

private:
    Plugin::PluginAudioProcessor& processor;
    std::set<unsigned int> selectedClipUids;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrangeSidebar)
};
} // namespace Tonvia::UI::Layout
