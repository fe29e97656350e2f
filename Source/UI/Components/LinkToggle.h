#pragma once

#include "Bind/Zone.h"
#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"
#include "UI/Components/KeylessToggleButton.h"

#include <optional>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The key-binding toggle of one zone: on while "bind_zone" names the zone. A click binds the
    zone (or unbinds it when turned off), so the link toggles of a page act as a radio group.

    The zone parameter may change on the audio thread (host automation), so the toggle follows it
    through a parameter attachment, which calls it on the message thread only. */
class LinkToggle : public KeylessToggleButton,
                   public IAttachment::Observer
{
public:
    /** Follows the processor's "bind_zone"; zone 0 (none) never shows on and writes 0. */
    LinkToggle (Plugin::PluginAudioProcessor& processor, Bind::Zone zone);
    ~LinkToggle() override;

    /** Message thread: on exactly when the value is the zone. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void follow (float value);

    const Bind::Zone zone;
    ParameterManagerAttachment attachment;
    juce::Image off, on;
    std::optional<Sequencer::ScopedObserver<LinkToggle, IAttachment>> observer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkToggle)
};
} // namespace Tonvia::UI::Components
