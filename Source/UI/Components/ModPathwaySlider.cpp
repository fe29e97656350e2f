/*
 * Pages through the Create model's modulation pathways. Pages count from 1 here and from 0 in the
 * model, so showPage subtracts one and selectedModPathwayPageChanged adds it back. Arrow clicks
 * and double-clicks go through showPage, which updates both the local page and the model, while
 * the observer callbacks change only local state and repaint.
 */
#include "UI/Components/ModPathwaySlider.h"

#include "UI/Components/ArrowComboComponent.h"
#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
ModPathwaySlider::ModPathwaySlider (State::Create& model)
    : create (model),
      background (juce::ImageCache::getFromMemory (Assets::Images::text_slider_bg_png, Assets::Images::text_slider_bg_pngSize)),
      leftArrow (ArrowComboComponent::leftArrowIcons()), rightArrow (ArrowComboComponent::rightArrowIcons())
{
    addAndMakeVisible (leftArrow);
    addAndMakeVisible (rightArrow);

    leftArrow.onClick = [this]
    {
        if (page > 1)
            showPage (page - 1);
    };

    // Only while a further page exists: a count that dropped below the page must not be passed.
    rightArrow.onClick = [this]
    {
        if (page < numPages)
            showPage (page + 1);
    };
}

ModPathwaySlider::~ModPathwaySlider() = default;

void ModPathwaySlider::showPage (int newPage)
{
    page = newPage;
    create.setSelectedModPathwayPage (page - 1);
    repaint();
}

juce::String ModPathwaySlider::getText() const
{
    // Caps the page for display only: if the count drops from 5 to 3 on page 5, this reads "3 / 3"
    // while `page` stays 5.
    return juce::String (juce::jmin (page, numPages)) + " / " + juce::String (numPages);
}

void ModPathwaySlider::selectedModPathwayPageChanged (int index)
{
    page = index + 1;
    repaint();
}

// A count of 0 or 1 leaves one possible page, so it is set here too; a larger count keeps the
// current page.
void ModPathwaySlider::numModPathwayPagesChanged (int count)
{
    if (count <= 0)
        page = numPages = 0;
    else if (count == 1)
        page = numPages = 1;
    else
        numPages = count;

    repaint();
}

void ModPathwaySlider::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    g.setColour (Stylesheet::Colours::LabelDefault);
    g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);
}

void ModPathwaySlider::resized()
{
    const auto [left, right] = ArrowComboComponent::getArrowBounds (getLocalBounds());
    leftArrow.setBounds (left);
    rightArrow.setBounds (right);
}

void ModPathwaySlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Without this guard, a double-click with no pages would select page 1.
    if (numPages > 1)
        showPage (1);
}
} // namespace Tonvia::UI::Components
