#pragma once

#include "UI/Components/PopUpComponent.h"

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::Playback
{
class PlaybackEngine;
}

namespace Tonvia::UI::Layout
{
/** The sound settings of a track's playback engine; so far its empty frame and the engine it is
    attached to. Clicks outside the window reach the editor. Pop-up type 5 of the pop-up manager,
    titled "Sound Settings". */
class PianoSettingsPopUpComponent : public Components::PopUpComponent
{
public:
    /** The frame with its 690 × 293 window. */
    explicit PianoSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor);

    /** Binds the pop-up to an engine's instrument parameters (null: to none). */
    void attachToTrackEngine (Playback::PlaybackEngine* engine) noexcept { attachedEngine = engine; }

    /** The engine it is bound to; null when none. */
    Playback::PlaybackEngine* getAttachedEngine() const noexcept { return attachedEngine; }

private:
    Playback::PlaybackEngine* attachedEngine = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoSettingsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
