#include "UI/Layout/MainPresetsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
MainPresetsPopUpComponent::MainPresetsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Main Presets");
}
} // namespace Tonvia::UI::Layout
