#pragma once

#include "Plugin/PluginProcessor.h"

#include <memory>

namespace Tonvia::Test
{
/** A pop-up over the whole editor (the design size unless told), shown as the pop-up manager
    shows it. */
template <typename PopUp>
std::unique_ptr<PopUp> showPopUp (Plugin::PluginAudioProcessor& processor, juce::Rectangle<int> frame = { 0, 0, 1292, 855 })
{
    auto popUp = std::make_unique<PopUp> (processor);
    popUp->setBounds (frame);
    popUp->setVisible (true);
    return popUp;
}
} // namespace Tonvia::Test
