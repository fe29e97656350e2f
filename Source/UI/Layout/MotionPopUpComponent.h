#pragma once

#include "UI/Components/PopUpComponent.h"
#include "UI/Components/PopUpOpener.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The motion browser; so far its empty frame and the chord-follow switch. Pop-up type 2 of the
    pop-up manager, titled "Motions". */
class MotionPopUpComponent : public Components::PopUpComponent,
                             public Components::MotionPopUpSteps
{
public:
    /** The frame with its 1114 × 538 window. */
    explicit MotionPopUpComponent (Plugin::PluginAudioProcessor& processor);

    /** Replaces the record of the last opening. */
    void setSettings (Components::PopupSettings newSettings) override { PopUpComponent::setSettings (std::move (newSettings)); }

    /** Step through the current motion list; so far there is no list to step through. */
    void selectPrevious (bool, bool, bool) override {}
    void selectNext (bool, bool, bool) override {}

    /** Whether the browser also offers its two chord-follow entries. */
    void setShowChordFollowMotion (bool shouldShow) noexcept { showChordFollowMotion = shouldShow; }
    bool isShowingChordFollowMotion() const noexcept { return showChordFollowMotion; }

private:
    bool showChordFollowMotion = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionPopUpComponent)
};
} // namespace Tonvia::UI::Layout
