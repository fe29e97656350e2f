#pragma once

#include "Sequencer/ScopedObserver.h"
#include "State/Create.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The Modulation pages' field that shows the destination scale and, on a press, offers every
    seven-note scale on its root in sub-menus by family. A choice goes to the Create model, and the
    label follows the model's notification. */
class DestinationCombo : public juce::Component,
                         public State::Create::Observer,
                         public juce::SettableTooltipClient
{
public:
    /** The menu of a press and the scales its item ids stand for (id k is candidate k − 1). */
    struct Menu
    {
        juce::PopupMenu menu;
        std::vector<std::shared_ptr<MusicTheory::Scale>> candidates;
    };

    /** Shows the Create model's destination, "None" without one, and follows it. */
    explicit DestinationCombo (Plugin::PluginAudioProcessor& processor);
    ~DestinationCombo() override;

    /** The menu for the current destination; empty without one. */
    Menu createMenu() const;

    /** Applies a menu result: 0 or less (dismissed) changes nothing, id k chooses candidate k − 1. */
    void handleMenuResult (const Menu& shown, int result);

    /** The label that shows the destination's name. */
    const juce::Label& getLabel() const noexcept { return label; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void selectedCO5DestinationScaleChanged (State::Create::ScalePtr destination, State::Create::ScalePtr browse) override;

private:
    Plugin::PluginAudioProcessor& processor;
    Sequencer::ScopedObserver<DestinationCombo, State::Create> createObservation;
    juce::ImageComponent background;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationCombo)
};
} // namespace Tonvia::UI::Components
