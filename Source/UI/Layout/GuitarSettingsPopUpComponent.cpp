#include "UI/Layout/GuitarSettingsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
GuitarSettingsPopUpComponent::GuitarSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Guitar Settings");
}
} // namespace Tonvia::UI::Layout
