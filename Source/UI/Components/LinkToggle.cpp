/*
 * Keeps a toggle and the zone parameter in step in both directions. A click writes the parameter
 * through the attachment, and parameter changes come back through the observer to follow, which
 * sets the drawn state.
 */
#include "UI/Components/LinkToggle.h"

#include "Plugin/PluginProcessor.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

LinkToggle::LinkToggle (Plugin::PluginAudioProcessor& processor, Bind::Zone zoneToBind)
    : zone (zoneToBind),
      attachment (processor.getParameterManager(), processor.getPlaybackParamSet().getParam (Playback::ParamSet::BindZone).paramID),
      off (juce::ImageCache::getFromMemory (Images::link_off_icon_png, Images::link_off_icon_pngSize)),
      on (juce::ImageCache::getFromMemory (Images::link_on_icon_png, Images::link_on_icon_pngSize))
{
    // Takes the present value before observing, since the observer reports changes.
    follow (processor.getParameterManager().getValue (attachment.getParamData().paramID));
    observer.emplace (*this, attachment);
    onClick = [this] { attachment.setValue (getToggleState() ? static_cast<float> (zone) : 0.0f, true, true); };
}

LinkToggle::~LinkToggle()
{
    // Stops callbacks while the whole object still exists.
    observer.reset();
}

void LinkToggle::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    follow (value);
}

void LinkToggle::follow (float value)
{
    // Silent, because a notification would run onClick: when the value goes from 2 to 3, zone 2's
    // toggle would turn off, write 0 and undo the new binding.
    if (zone != Bind::None)
        setToggleState (static_cast<int> (value) == zone, juce::dontSendNotification);
}

void LinkToggle::paintButton (juce::Graphics& g, bool, bool)
{
    g.drawImage (getToggleState() ? on : off, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}
} // namespace Tonvia::UI::Components
