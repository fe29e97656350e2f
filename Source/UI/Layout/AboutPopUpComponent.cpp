/*
 * Joins a menu column to a page column inside the pop-up frame. Choosing a row writes its index
 * into the page component, refreshes that component and lays the pop-up out again, because the
 * height of the page depends on which one is shown. Both columns are viewports placed in
 * resized().
 */
#include "UI/Layout/AboutPopUpComponent.h"

#include "UI/Layout/MenuColumns.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "Utilities/Constants.h"

namespace Tonvia::UI::Layout
{
namespace
{
    constexpr int columnWidth = 256, legalHeight = 540;
} // namespace

AboutPopUpComponent::AboutPopUpComponent (Plugin::PluginAudioProcessor& processorToUse)
    : Components::PopUpComponent (processorToUse), processor (processorToUse), menu (processorToUse), about (processorToUse)
{
    setWindowSize (800, 538);
    setTitleLabel ("About");

    versionLabel.setText (juce::String ("Tonvia 3 v") + Config::VersionString, juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setFont (Stylesheet::getInterMedium().withHeight (10.0f));
    versionLabel.setColour (juce::Label::textColourId, Stylesheet::Colours::LabelDefault);
    versionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionLabel);

    addMenuColumn (*this, menuColumn, menu);
    pageColumn.setScrollBarsShown (false, false);
    // The page component is a member, so false tells the viewport not to delete it.
    pageColumn.setViewedComponent (&about, false);
    addAndMakeVisible (pageColumn);

    menu.entriesProvider = [] { return juce::StringArray { "Credits", "Help", "Legal" }; };
    // The row index is used directly as AboutComponent::Page, so the menu strings must keep the
    // enum's order: Credits 0, Help 1, Legal 2.
    menu.onRowSelected = [this] (int row)
    {
        about.shownPage = row;
        about.updateMenu();
        resized();
    };
    // Entries are read and the first row chosen only after both callbacks are in place.
    menu.menuEntriesChanged();
    menu.setSelectedRow (0, true);
}

AboutPopUpComponent::~AboutPopUpComponent() = default;

void AboutPopUpComponent::paint (juce::Graphics& g)
{
    Components::PopUpComponent::paint (g);
}

void AboutPopUpComponent::resized()
{
    Components::PopUpComponent::resized();
    const auto window = windowBounds.toNearestInt();
    const auto content = contentBounds.toNearestInt();
    const auto x = content.getX(), y = content.getY(), w = content.getWidth(), h = content.getHeight();

    versionLabel.setBounds (window.getX() + 36, window.getY() + 24, 252, 19);

    placeMenuColumn (menuColumn, menu, { x, y, columnWidth, h });

    // Never negative: a content width of 800 leaves 544 for the page, one of 200 leaves 0.
    const auto pageWidth = juce::jmax (w, columnWidth) - columnWidth;
    const auto pageFloor = about.shownPage == AboutComponent::Legal ? legalHeight : 0;
    const auto position = pageColumn.getViewPosition();
    pageColumn.setBounds (x + columnWidth, y + 10, pageWidth, juce::jmax (h - 20, 0));
    // Legal gets at least 540 − 20 = 520 pixels, so in a content area 400 high it exceeds the 380
    // of its viewport and can scroll. Other pages match the viewport's height.
    about.setSize (pageWidth, juce::jmax (juce::jmax (h, pageFloor) - 20, 0));
    // Puts back the scroll position read before the bounds changed.
    pageColumn.setViewPosition (position);
}
} // namespace Tonvia::UI::Layout
