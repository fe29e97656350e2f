#include "UI/Layout/SuggestPopUpComponent.h"

namespace Tonvia::UI::Layout
{
SuggestPopUpComponent::SuggestPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Suggest");
    setAllowClicksUnder (true);
    setPositionOffset (true);
}
} // namespace Tonvia::UI::Layout
