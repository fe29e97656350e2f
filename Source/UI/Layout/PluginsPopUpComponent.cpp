#include "UI/Layout/PluginsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
PluginsPopUpComponent::PluginsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Sounds");
}
} // namespace Tonvia::UI::Layout
