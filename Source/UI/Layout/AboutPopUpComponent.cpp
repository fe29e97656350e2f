#include "UI/Layout/AboutPopUpComponent.h"

namespace Tonvia::UI::Layout
{
AboutPopUpComponent::AboutPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("About");
}
} // namespace Tonvia::UI::Layout
