#pragma once

#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** A two-segment selector, "Notes" on the left and "Velocity" on the right, bound to a parameter
    whose value 0 selects the left option and any other value the right one. A press writes the
    parameter; the selection follows every change of it.

    The parameter is followed through a parameter attachment, which calls the selector on the
    message thread only, whatever thread changed the value. */
class TwoOptionsToggle : public juce::Component,
                         public IAttachment::Observer,
                         public juce::SettableTooltipClient
{
public:
    /** The identifier names an existing parameter of the processor's manager. */
    TwoOptionsToggle (Plugin::PluginAudioProcessor& processor, juce::String parameterID);
    ~TwoOptionsToggle() override;

    /** The selected option: 0 left ("Notes"), 1 right ("Velocity"). */
    int getSelectedOption() const noexcept { return selected; }

    /** The two options' rectangles, left then right. */
    const std::array<juce::Rectangle<float>, 2>& getOptionBounds() const noexcept { return options; }

    /** Message thread: re-reads the selection, repainting only when it changed. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;

private:
    ParameterManager& manager;
    const juce::String parameterID;
    std::optional<ParameterManagerAttachment> attachment;
    std::array<juce::String, 2> labels { "Notes", "Velocity" };
    std::array<juce::Rectangle<float>, 2> options;
    std::array<juce::Path, 2> outlines;
    int selected = 0;
    std::optional<Sequencer::ScopedObserver<TwoOptionsToggle, IAttachment>> observer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOptionsToggle)
};
} // namespace Tonvia::UI::Components
