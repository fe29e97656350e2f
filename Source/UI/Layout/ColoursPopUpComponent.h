#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The chord-colouring chooser of a chord row; so far its empty frame. Pop-up type 8 of the pop-up
    manager, titled "Colors". */
class ColoursPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit ColoursPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColoursPopUpComponent)
};
} // namespace Tonvia::UI::Layout
