/*
 * Builds the children of three pages once, hidden, and then switches pages by visibility alone. A
 * caller sets shownPage first and then calls updateMenu(), which reads it. A help button's onClick
 * doubles as the sign that it has something to open: updateMenu() shows the button and resized()
 * gives it a slot of its own only when the callback is set. Both documents go through
 * openInstalled(), which hands the file's path to xdg-open in a child process.
 */
#include "UI/Layout/AboutComponent.h"

#include "ImagesData.h"
#include "TextData.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "Utilities/FileLocations.h"

namespace Tonvia::UI::Layout
{
namespace
{
    namespace Colours = Stylesheet::Colours;
} // namespace

AboutComponent::AboutComponent (Plugin::PluginAudioProcessor& processorToUse) : processor (processorToUse)
{
    logo.setImage (juce::ImageCache::getFromMemory (Assets::Images::tonvia_logo_credits_png, Assets::Images::tonvia_logo_credits_pngSize));
    addChildComponent (logo);
    for (auto& entry : credits)
        addChildComponent (entry);
    addChildComponent (notice);

    // The order matters: wireHelpButtons() addresses the buttons by index, 0 for the website and 2
    // for the manual. The list needs at least as many names as helpButtons has slots, since the
    // loop runs over the slots.
    const char* names[] { "Our Website", "Video Tutorials", "Open Manual", "Community Forum", "FAQ" };
    for (size_t index = 0; index < helpButtons.size(); ++index)
    {
        helpButtons[index] = std::make_unique<Components::HelpButton> (names[index]);
        addChildComponent (*helpButtons[index]);
    }
    addChildComponent (legalText);

    fillCredits();
    wireHelpButtons();
    setUpLegalText();
    // Comes after wireHelpButtons(), because a help button's visibility is decided by whether its
    // onClick is set.
    updateMenu();
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::fillCredits()
{
    // One entry for each of the four slots in credits, in display order. resized() gives the
    // second slot the tallest row, so the long contributor list has to stay there.
    const std::pair<const char*, const char*> entries[] {
        { "Creative Director:", "Mara Lindqvist" },
        { "Contributors:", "Oskar Brenner, Ines Aldana, Tomasz Weller, Priya Raman, Jonah Achterberg, Lucia Ferrante, Elif Sorensen" },
        { "Special thanks to the original Tonvia 2 development team:", "Hugo Marchetti, Anneke Vos, Rafael Quintero, Saskia Holm" },
        { "Design and Development:", "Northfield Audio Works, Lantern Bay Studio" },
    };
    for (size_t index = 0; index < credits.size(); ++index)
    {
        credits[index].heading = entries[index].first;
        credits[index].names = entries[index].second;
    }

    notice.setText (juce::String::fromUTF8 ("\xc2\xa9 Tonvia Music. All rights reserved."), juce::dontSendNotification);
    notice.setJustificationType (juce::Justification::centred);
    notice.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    notice.setColour (juce::Label::textColourId, Colours::LabelDefault);
    notice.setInterceptsMouseClicks (false, false);
}

void AboutComponent::wireHelpButtons()
{
    // The project's own pages are its README, installed with the plug-in; tutorials, forum and FAQ
    // have no page of their own, so their buttons get no link and are not shown.
    helpButtons[0]->onClick = [this] { openReadme(); };
    // The bool result is dropped, so a click does nothing visible when the file is not installed.
    helpButtons[2]->onClick = [this] { openManual(); };
}

void AboutComponent::setUpLegalText()
{
    legalText.setMultiLine (true, true);
    legalText.setReadOnly (true);
    legalText.setCaretVisible (false);
    legalText.setScrollbarsShown (false);
    legalText.setIndents (0, 0);
    legalText.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    legalText.setColour (juce::TextEditor::textColourId, Colours::LabelDefault);
    legalText.setColour (juce::TextEditor::highlightColourId, Colours::SecHighlight.withAlpha (0.5f));
    legalText.setColour (juce::TextEditor::highlightedTextColourId, Colours::SecHighlight);
    // With the background and both outlines transparent, only the text itself is drawn, also while
    // the editor has the focus.
    for (const auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        legalText.setColour (id, juce::Colours::transparentBlack);
    // Set last, because a TextEditor applies its font and text colour to text inserted afterwards.
    // The size is passed along, so the length does not depend on a terminator, and false keeps the
    // change from being notified.
    legalText.setText (juce::String::fromUTF8 (Assets::Text::about_box_legal_txt, Assets::Text::about_box_legal_txtSize), false);
}

void AboutComponent::updateMenu()
{
    // Hiding every child first means that no branch needs to know which page was shown before. A
    // shownPage outside the enum leaves the area empty.
    for (auto* child : getChildren())
        child->setVisible (false);

    if (shownPage == Credits)
    {
        logo.setVisible (true);
        for (auto& entry : credits)
            entry.setVisible (true);
        notice.setVisible (true);
    }
    else if (shownPage == Help)
    {
        for (auto& button : helpButtons)
            button->setVisible (button->onClick != nullptr);
    }
    else if (shownPage == Legal)
    {
        legalText.setVisible (true);
    }
    repaint();
}

juce::File AboutComponent::getManualFile()
{
    return Utilities::FileLocations::getSharedDataDirectory().getChildFile ("Tonvia 3 User Guide.pdf");
}

juce::File AboutComponent::getReadmeFile()
{
    return Utilities::FileLocations::getSharedDataDirectory().getChildFile ("README.md");
}

bool AboutComponent::openManual()
{
    return openInstalled (getManualFile());
}

bool AboutComponent::openReadme()
{
    return openInstalled (getReadmeFile());
}

// Returns false for a missing file, and for a folder of that name too. True says that the opener
// process was started; what xdg-open makes of the document is not checked. The process object is a
// member, so it outlives this call, and the next opening replaces it.
bool AboutComponent::openInstalled (const juce::File& document)
{
    if (! document.existsAsFile())
        return false;

    // The path goes as one argument: no shell ever parses it.
    manualOpener = std::make_unique<juce::ChildProcess>();
    return manualOpener->start (juce::StringArray { "xdg-open", document.getFullPathName() }, 0);
}

void AboutComponent::resized()
{
    const auto bounds = getLocalBounds();
    logo.setBounds (157, 42, 198, 47);

    // The container and every item are 484 wide, so wrapping puts one item on each row. The
    // heights add up to 4 × 33.3 + 88.8 = 222, the height of the layout area, so the five rows
    // fill it.
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::row;
    box.flexWrap = juce::FlexBox::Wrap::wrap;
    box.alignContent = juce::FlexBox::AlignContent::center;
    box.alignItems = juce::FlexBox::AlignItems::center;
    box.justifyContent = juce::FlexBox::JustifyContent::center;
    const float heights[] { 33.3f, 88.8f, 33.3f, 33.3f };
    for (size_t index = 0; index < credits.size(); ++index)
        box.items.add (juce::FlexItem (credits[index]).withWidth (484.0f).withHeight (heights[index]));
    box.items.add (juce::FlexItem (notice).withWidth (484.0f).withHeight (33.3f));
    box.performLayout (juce::Rectangle<float> (14.0f, 127.0f, 484.0f, 222.0f));

    // The buttons with a link stack from the top, without gaps for those that have none.
    auto y = 140;
    for (auto& button : helpButtons)
    {
        // A button without a link gets the same place as the next one but stays hidden. With links
        // on 0 and 2, button 0 sits at 140, buttons 1 and 2 at 188, and 3 and 4 at 236.
        button->setBounds (156, y, 200, 32);
        if (button->onClick != nullptr)
            y += 48;
    }

    // The legal text takes the full height with 10 pixels free on each side; the width stops at
    // zero when the component is narrower than 20.
    legalText.setBounds (bounds.getX() + 10, bounds.getY(), juce::jmax (bounds.getWidth() - 20, 0), bounds.getHeight());
}
} // namespace Tonvia::UI::Layout
