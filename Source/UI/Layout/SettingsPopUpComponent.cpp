#include "UI/Layout/SettingsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
SettingsPopUpComponent::SettingsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Settings");
}
} // namespace Tonvia::UI::Layout
