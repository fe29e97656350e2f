#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The product, credits, help and legal pages; so far its empty frame. Pop-up type 11 of the pop-up
    manager, titled "About". */
class AboutPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit AboutPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPopUpComponent)
};
} // namespace Tonvia::UI::Layout
