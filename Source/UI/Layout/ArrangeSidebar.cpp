#include "UI/Layout/ArrangeSidebar.h"

namespace Tonvia::UI::Layout
{
ArrangeSidebar::ArrangeSidebar (Plugin::PluginAudioProcessor& owner) : processor (owner)
{
    juce::ignoreUnused (processor);
}

void ArrangeSidebar::selectClips (const std::set<unsigned int>& clipUids)
{
    selectedClipUids = clipUids;
    rebuild();
}

void ArrangeSidebar::rebuild()
{
    removeAllChildren();
    repaint();

    if (onControlsRebuilt)
        onControlsRebuilt();
}

int ArrangeSidebar::getControlsHeight() const
{
    return 0;
}
} // namespace Tonvia::UI::Layout
