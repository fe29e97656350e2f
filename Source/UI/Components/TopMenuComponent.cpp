/*
 * Places five labels side by side over a stretched background image and paints a highlight for the
 * selected one. The base class holds the selected index and is told each tab's rectangle;
 * selectionChanged() recolours the labels from that index. Children paint after their parent, so
 * the highlight lies beneath both the image and the labels.
 */
#include "UI/Components/TopMenuComponent.h"

#include "UI/Components/HeaderLabel.h"
#include "UI/Style/Colours.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

TopMenuComponent::TopMenuComponent (ParameterManager& parameters, juce::String identifier)
    : ParameterTabMenu (parameters, std::move (identifier))
{
    background.setImage (juce::ImageCache::getFromMemory (Images::create_mod_menu_bg_png, Images::create_mod_menu_bg_pngSize),
                         juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);

    const std::array<const char*, numEntries> names { "Progression", "Secondary Scale", "Modal Interchange", "Mediants", "Neo-Riemannian" };

    for (size_t i = 0; i < tabs.size(); ++i)
    {
        setUpHeaderLabel (tabs[i], names[i], 12.0f, Colours::LabelDefault, juce::Justification::centred);
        addAndMakeVisible (tabs[i]);
    }

    // A base constructor cannot reach this override, so the labels get their first colours here,
    // once they are set up.
    selectionChanged();
    readParameter();
}

juce::Rectangle<float> TopMenuComponent::getHighlightBounds() const
{
    const auto bounds = getLocalBounds().toFloat();
    const auto fifth = juce::jmax (0.0f, bounds.getWidth() / 5.0f);
    // At a width of 500, index 2 gives a highlight from 200 that is 100 wide. The bottom 7 pixels
    // stay free, as they do below the tabs.
    return { static_cast<float> (getSelectedIndex()) * bounds.getWidth() / 5.0f, bounds.getY(), fifth,
             juce::jmax (0.0f, bounds.getHeight() - 7.0f) };
}

void TopMenuComponent::selectionChanged()
{
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i].setColour (juce::Label::textColourId, static_cast<int> (i) == getSelectedIndex() ? Colours::LabelActive : Colours::LabelDefault);
}

void TopMenuComponent::paint (juce::Graphics& g)
{
    g.setColour (Colours::TopMenuHighlight);
    g.fillRect (getHighlightBounds());
}

void TopMenuComponent::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds (bounds);
    // Whole pixels only: a width of 503 gives five tabs of 100 and leaves 3 pixels at the right.
    const auto width = bounds.getWidth() / numEntries;
    const auto height = bounds.getHeight() < 8 ? 0 : bounds.getHeight() - 7;
    auto x = bounds.getX();

    for (auto i = 0; i < numEntries; ++i)
    {
        const juce::Rectangle<int> tab { x, bounds.getY(), juce::jmin (width, bounds.getRight() - x), height };
        tabs[static_cast<size_t> (i)].setBounds (tab);
        // The base class gets the same rectangle as the label, so both must be updated together.
        setEntryBounds (i, tab);
        x += tab.getWidth();
    }
}
} // namespace Tonvia::UI::Components
