#include "UI/Layout/ColoursPopUpComponent.h"

namespace Tonvia::UI::Layout
{
ColoursPopUpComponent::ColoursPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Colors");
}
} // namespace Tonvia::UI::Layout
