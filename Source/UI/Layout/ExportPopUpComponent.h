#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The export pop-up (audio, MIDI and chord-set exports); so far its empty frame. Pop-up type 1 of
    the pop-up manager, titled "Export". */
class ExportPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit ExportPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPopUpComponent)
};
} // namespace Tonvia::UI::Layout
