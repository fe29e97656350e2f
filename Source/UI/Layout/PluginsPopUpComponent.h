#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The instrument and effect chooser of a playback engine's slot; so far its empty frame. Pop-up
    type 4 of the pop-up manager, titled "Sounds". */
class PluginsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit PluginsPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
