#include "UI/Layout/MotionPopUpComponent.h"

namespace Tonvia::UI::Layout
{
MotionPopUpComponent::MotionPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (1114, 538);
    setTitleLabel ("Motions");
}
} // namespace Tonvia::UI::Layout
