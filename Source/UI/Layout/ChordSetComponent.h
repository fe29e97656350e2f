#pragma once

#include "Plugin/ParameterManager.h"
#include "UI/Components/ChordSetCombo.h"
#include "UI/Components/HeaderComponent.h"
#include "UI/Components/IconToggle.h"
#include "UI/Components/SmallTextSlider.h"

#include <functional>

namespace Tonvia::UI::Layout
{
/** The Browse page's "Chord Set" header: the current chord set with its arrows, the lock that
    ties it to the current scale, the semitone transposition, and the play and bind toggles of the
    chord-set track (of the analyse track while the page shows detected chords).

    Parameter notices may come from any thread; the controls change on the message thread. */
class ChordSetComponent : public Components::HeaderComponent,
                          public ParameterManager::Listener,
                          public juce::AsyncUpdater
{
public:
    explicit ChordSetComponent (Plugin::PluginAudioProcessor& processor);
    ~ChordSetComponent() override;

    /** Installs the selector's next and previous arrow callbacks; empty functions are ignored. */
    void setComboNextFunction (std::function<void()> function);
    void setComboPreviousFunction (std::function<void()> function);

    /** Calls the function with every whole-semitone value the transpose control takes from now on. */
    void setSemisChangedFunction (std::function<void (int)> function);

    /** The children, for the owner and for tests. */
    Components::ChordSetCombo& getSelector() noexcept { return selector; }
    Components::IconToggle& getLockToggle() noexcept { return lockToggle; }
    Components::SmallTextSlider& getTransposeControl() noexcept { return transpose; }

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    Components::ChordSetCombo selector;
    Components::IconToggle lockToggle;
    Components::SmallTextSlider transpose;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSetComponent)
};
} // namespace Tonvia::UI::Layout
