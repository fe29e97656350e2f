/*
 * Lays out a panel header from ready-made labels, images and toggles. The constructor fills it
 * with placeholder texts and a default background, which the owner then replaces through the
 * setters. Its own paint is empty, so what shows comes from the children.
 */
#include "UI/Components/HeaderComponent.h"

#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

HeaderComponent::HeaderComponent (Plugin::PluginAudioProcessor& processor, Bind::Zone zone)
    : playToggle (processor, true), linkToggle (processor, zone)
{
    setUpHeaderLabel (titleLabel, "NO TITLE SET", 15.0f, Colours::LabelActive);
    setUpHeaderLabel (semiLabel, "Semi", 12.0f, Colours::LabelDefault);

    setBgImage (juce::ImageCache::getFromMemory (Images::browse_header_png, Images::browse_header_pngSize));
    background.setBufferedToImage (true);

    // Children are painted in the order they are added, so the background has to come first or it
    // would cover the rest.
    for (auto* child : std::initializer_list<juce::Component*> { &background, &letter, &titleLabel, &playToggle, &semiLabel, &linkToggle })
        addAndMakeVisible (child);
}

void HeaderComponent::setBgImage (juce::Image image)
{
    background.setImage (image, juce::RectanglePlacement::stretchToFit);
}

void HeaderComponent::setLetterImage (juce::Image image)
{
    letter.setImage (image);
}

void HeaderComponent::setTitleLabel (juce::String title)
{
    titleLabel.setText (title, juce::dontSendNotification);
}

// Only the background follows the header's size. The link toggle ends at x = 1236 + 44 = 1280, so
// a narrower header clips it.
void HeaderComponent::resized()
{
    background.setBounds (getLocalBounds());
    letter.setBounds (12, 24, 28, 28);
    titleLabel.setBounds (54, 29, 114, 19);
    playToggle.setBounds (384, 19, 38, 38);
    semiLabel.setBounds (1157, 32, 39, 13);
    linkToggle.setBounds (1236, 16, 44, 44);
}
} // namespace Tonvia::UI::Components
