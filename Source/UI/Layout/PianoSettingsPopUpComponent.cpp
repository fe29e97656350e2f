#include "UI/Layout/PianoSettingsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
PianoSettingsPopUpComponent::PianoSettingsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (690, 293);
    setTitleLabel ("Sound Settings");
    setAllowClicksUnder (true);
}
} // namespace Tonvia::UI::Layout
