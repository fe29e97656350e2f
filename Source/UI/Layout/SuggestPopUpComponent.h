#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The chord suggestions; so far its empty frame, near the top of the editor. Clicks outside the
    window reach the editor. Pop-up type 10 of the pop-up manager, titled "Suggest". */
class SuggestPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 800 × 538 window. */
    explicit SuggestPopUpComponent (Plugin::PluginAudioProcessor& processor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SuggestPopUpComponent)
};
} // namespace Tonvia::UI::Layout
