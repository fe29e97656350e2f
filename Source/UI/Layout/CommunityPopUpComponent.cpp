/*
 * Builds the pop-up by handing the processor to the base class, then sets size and title.
 */
#include "UI/Layout/CommunityPopUpComponent.h"

namespace Tonvia::UI::Layout
{
CommunityPopUpComponent::CommunityPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Community");
}
} // namespace Tonvia::UI::Layout
