#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/Project.h"
#include "Sequencer/ScopedObserver.h"
#include "Sequencer/Transforms/Transform.h"
#include "UI/Components/CircleToggle.h"
#include "UI/Components/IconButton.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/PopUpComboBox.h"
#include "UI/Components/SmallTextSlider.h"
#include "UI/Layout/Fretboard.h"
#include "UI/Layout/Keyboard.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Layout
{
/** The instrument panel at the bottom of the main editor: a row of the project-wide performance
    settings (motion, humanize, keys lock, voice grouping, semitone steps of the Main Track's
    chords) over the piano keyboard or the fretboard, as "key_fret_mode" chooses. */
class KeyboardComponent : public juce::Component,
                          public ParameterManager::Listener,
                          public juce::AsyncUpdater,
                          public Sequencer::Project::Observer,
                          public Sequencer::Transform::Observer,
                          public juce::Timer
{
public:
    /** The guitar buttons beside the fretboard: chord charts and fretboard tools. */
    class GuitarSettingsComponent : public juce::Component
    {
    public:
        explicit GuitarSettingsComponent (Plugin::PluginAudioProcessor& processor);

        /** The chord-charts toggle. */
        Components::IconToggle& getChordChartsToggle() noexcept { return chordCharts; }
        /** The fretboard-tools toggle. */
        Components::IconToggle& getGuitarSettingsToggle() noexcept { return guitarSettings; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        Plugin::PluginAudioProcessor& processor;
        juce::Image background;
        Components::IconToggle chordCharts, guitarSettings;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuitarSettingsComponent)
    };

    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Builds the panel with its controls matching the stored parameters; writes nothing. */
    KeyboardComponent (Plugin::PluginAudioProcessor& processor, ClipSelection* selection);
    ~KeyboardComponent() override;

    /** Shows the transform's titles when it is a motion. */
    void updateMotion (const Sequencer::Transform& transform);

    /** Shows the motion stepping arrows while the motion is on and the pointer is over its area. */
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    /** A press on the motion name opens the motion pop-up. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** The view toggles choose the keyboard, the fretboard or neither. */
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    /** The keys lock follows the Circle of Fifths view, which turns it off. */
    void timerCallback() override;
    /** Follows a newly created global motion. */
    void onGlobalTransformCreated (Sequencer::Project& project, unsigned int uid) override;
    void onTransformNeedsReapply (Sequencer::Transform& transform) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Shows the view "key_fret_mode" chooses. */
    void handleAsyncUpdate() override;

    /** The controls, for the editor's tests and tours. */
    Components::IconToggle& getKeyboardToggle() noexcept { return keyboardToggle; }
    Components::IconToggle& getFretboardToggle() noexcept { return fretboardToggle; }
    Components::CircleToggle& getMotionToggle() noexcept { return motionToggle; }
    Components::CircleToggle& getHumanizeToggle() noexcept { return humanizeToggle; }
    Components::CircleToggle& getKeysLockToggle() noexcept { return keysLockToggle; }
    Components::CircleToggle& getVoiceGroupingToggle() noexcept { return voiceGroupingToggle; }
    Components::PopUpComboBox& getHumanizeType() noexcept { return humanizeType; }
    Components::PopUpComboBox& getHumanizeDivision() noexcept { return humanizeDivision; }
    Components::SmallTextSlider& getHumanizeAmount() noexcept { return humanizeAmount; }
    Components::PopUpComboBox& getKeysLockType() noexcept { return keysLockType; }
    Components::SmallTextSlider& getArpeggioTiming() noexcept { return arpeggioTiming; }
    Components::SmallTextSlider& getExpressionTiming() noexcept { return expressionTiming; }
    Components::IconButton& getMinusButton() noexcept { return minusButton; }
    Components::IconButton& getPlusButton() noexcept { return plusButton; }
    Components::IconButton& getPreviousMotionArrow() noexcept { return *previousMotion; }
    Components::IconButton& getNextMotionArrow() noexcept { return *nextMotion; }
    const juce::Label& getMotionHeading() const noexcept { return motionHeading; }
    const juce::Label& getMotionName() const noexcept { return motionName; }
    const juce::Label& getKeysLockHeading() const noexcept { return keysLockHeading; }
    Keyboard& getKeyboard() noexcept { return keyboard; }
    Fretboard& getFretboard() noexcept { return fretboard; }
    GuitarSettingsComponent& getGuitarColumn() noexcept { return guitarColumn; }

private:
    void showMotionLooks (bool on);
    void motionClicked();
    void humanizeClicked();
    void humanizeTypeChanged (int index);
    void keysLockClicked();
    void voiceGroupingClicked();
    void stepSemitones (int step);
    void setArrowsShown (bool shown);

    Plugin::PluginAudioProcessor& processor;
    Keyboard keyboard;
    Fretboard fretboard;
    juce::ImageComponent headerImage;
    Components::IconToggle keyboardToggle, fretboardToggle;
    Components::CircleToggle motionToggle;
    juce::Label motionHeading, motionName;
    Components::SmallTextSlider arpeggioTiming, expressionTiming;
    std::unique_ptr<Components::IconButton> previousMotion, nextMotion;
    juce::Rectangle<float> motionHoverArea;
    bool arrowsShown = false;
    Components::CircleToggle humanizeToggle;
    juce::Label humanizeHeading;
    Components::PopUpComboBox humanizeType, humanizeDivision;
    Components::SmallTextSlider humanizeAmount;
    Components::CircleToggle keysLockToggle;
    juce::Label keysLockHeading;
    Components::PopUpComboBox keysLockType;
    Components::CircleToggle voiceGroupingToggle;
    juce::Label voiceGroupingHeading;
    Components::PopUpComboBox voiceGroupingType;
    juce::Label semitoneHeading;
    Components::IconButton minusButton, plusButton;
    GuitarSettingsComponent guitarColumn;
    std::unique_ptr<Sequencer::ScopedObserver<KeyboardComponent, Sequencer::Project>> projectObservation;
    std::unique_ptr<Sequencer::ScopedObserver<KeyboardComponent, Sequencer::Transform>> motionObservation;
    bool keysLockActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardComponent)
};
} // namespace Tonvia::UI::Layout
