#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The fretboard tuning chooser; so far its empty frame. Pop-up type 6 of the pop-up manager,
    titled "Guitar Settings". */
class GuitarSettingsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit GuitarSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarSettingsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
