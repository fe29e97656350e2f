#pragma once

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/PopUpComponent.h"
#include "UI/Components/SliderAttachedLabel.h"

#include <array>
#include <memory>
#include <optional>

namespace Tonvia::Playback
{
class PlaybackEngine;
}

namespace Tonvia::UI::Components
{
class LabelledSlider;
}

namespace Tonvia::UI::Layout
{
/** The sound settings of a track's playback engine: the built-in instrument's envelope, its filter
    cutoff, and the reverb and delay amounts, bound to the engine's values. Clicks outside the
    window reach the editor. Pop-up type 5 of the pop-up manager, titled "Sound Settings".
    When its engine goes (its track deleted, a state restored) it drops the controls and closes. */
class PianoSettingsPopUpComponent : public Components::PopUpComponent,
                                    public Plugin::PluginAudioProcessor::Observer,
                                    public Sequencer::Arrangement::Observer
{
public:
    /** The frame with its 690 × 293 window and no controls. */
    explicit PianoSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor);
    ~PianoSettingsPopUpComponent() override;

    /** Rebuilds the seven controls on the engine's values; null leaves only the section titles. */
    void attachToTrackEngine (Playback::PlaybackEngine* engine);

    /** The engine it is bound to; null when none. */
    Playback::PlaybackEngine* getAttachedEngine() const noexcept { return attachedEngine; }

    /** The number of controls: 7 while attached, else 0. */
    int getNumControls() const noexcept { return static_cast<int> (controls.size()); }

    /** A control in table order (A, D, S, R, Cutoff, Amount, Delay). */
    Components::LabelledSlider& getControl (int index) const { return *controls[static_cast<size_t> (index)].slider; }

    /** The header band, the column borders and the inner outline. */
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The restore replaced every engine. */
    void onStateLoaded (Plugin::PluginAudioProcessor&) override;
    /** The attached engine's track went, and its engine out of the block. */
    void onTrackDeleted (Sequencer::Arrangement&, unsigned int trackUid) override;

private:
    struct Control
    {
        std::unique_ptr<Components::LabelledSlider> slider;
        std::unique_ptr<Components::SliderAttachedLabel> value;
    };

    void detachAndClose();

    Plugin::PluginAudioProcessor& processor;
    std::array<juce::Label, 4> titles;
    std::vector<Control> controls;
    Playback::PlaybackEngine* attachedEngine = nullptr;
    unsigned int attachedTrackUid = 0;
    Sequencer::ScopedObserver<PianoSettingsPopUpComponent, Plugin::PluginAudioProcessor> processorObservation { *this, processor };
    std::optional<Sequencer::ScopedObserver<PianoSettingsPopUpComponent, Sequencer::Arrangement>> arrangementObservation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PianoSettingsPopUpComponent)
};
} // namespace Tonvia::UI::Layout
