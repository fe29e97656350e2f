#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The preset browser; so far its empty frame. Pop-up type 3 of the pop-up manager, titled "Main
    Presets". */
class MainPresetsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit MainPresetsPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPresetsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
