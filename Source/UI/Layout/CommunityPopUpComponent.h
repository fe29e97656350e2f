#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The Community pop-up: a frame with no content of its own; no control of the editor opens it.
    Pop-up type 0 of the pop-up manager, titled "Community". */
class CommunityPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit CommunityPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommunityPopUpComponent)
};
} // namespace Tonvia::UI::Layout
