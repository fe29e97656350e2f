#pragma once

#include "State/Browse.h"
#include "UI/Components/CurrentScaleCombo.h"
#include "UI/Components/HeaderComponent.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/SmallTextSlider.h"

namespace Tonvia::UI::Layout
{
/** The "Current Scale" header of the Browse page's scale panel and of the Create page: the
    selected scale (a click from the Create page goes back to Browse), the colours button of the
    scale chords, lit while they have a colouring, their octave, and the play and bind toggles of
    the scale-chords track.

    Message thread only. */
class CurrentScaleComponent : public Components::HeaderComponent,
                              public State::Browse::Listener
{
public:
    /** The octave a double click on the octave control goes back to. */
    static constexpr int defaultOctave = 2;

    explicit CurrentScaleComponent (Plugin::PluginAudioProcessor& processor);
    ~CurrentScaleComponent() override;

    /** Lights the colours button for any colouring but plain triads, dims it for those. */
    void mainScaleColourSettingsChanged (State::ColourSettings settings) override;

    /** The children, for the owner and for tests. */
    Components::CurrentScaleCombo& getSelector() noexcept { return selector; }
    Components::IconToggle& getColoursButton() noexcept { return coloursButton; }
    Components::SmallTextSlider& getOctaveControl() noexcept { return octave; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void octaveChanged();

    Plugin::PluginAudioProcessor& processor;
    Components::CurrentScaleCombo selector;
    Components::IconToggle coloursButton;
    Components::SmallTextSlider octave;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurrentScaleComponent)
};
} // namespace Tonvia::UI::Layout
