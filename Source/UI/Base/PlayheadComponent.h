#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The play position marker: a thin outlined line with a small head. Clicks pass through it. */
class PlayheadComponent : public juce::Component
{
public:
    explicit PlayheadComponent (Plugin::PluginAudioProcessor& processor);
    ~PlayheadComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayheadComponent)
};
} // namespace Tonvia::UI::Components
