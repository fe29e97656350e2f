#include "UI/Layout/ExportPopUpComponent.h"

namespace Tonvia::UI::Layout
{
ExportPopUpComponent::ExportPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (800, 538);
    setTitleLabel ("Export");
}
} // namespace Tonvia::UI::Layout
