#include "UI/Layout/GuitarChordsPopUpComponent.h"

namespace Tonvia::UI::Layout
{
GuitarChordsPopUpComponent::GuitarChordsPopUpComponent (Plugin::PluginAudioProcessor& processor) : Components::PopUpComponent (processor)
{
    setWindowSize (1114, 281);
    setTitleLabel ("Chord Charts");
    setAllowClicksUnder (true);
}
} // namespace Tonvia::UI::Layout
