/*
 * Replaces the text editor's own background and outline painting with a search icon, a placeholder
 * and a rounded outline. The left indent set in the constructor ties them together: the text, the
 * icon and the placeholder all take their position from it.
 */
#include "UI/Components/SearchTextEditor.h"

#include "UI/Style/Stylesheet.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

SearchTextEditor::SearchTextEditor (juce::String placeholderText)
    : placeholder (std::move (placeholderText)),
      searchIcon (juce::ImageCache::getFromMemory (Assets::Images::search_icon_png, Assets::Images::search_icon_pngSize))
{
    setText ({}, false);
    setReadOnly (false);
    setMultiLine (false, true);
    // Reserves 28 pixels at the left for the icon; both paint methods read the indent back.
    setIndents (28, 0);
    setJustification (juce::Justification::centredLeft);

    setColour (juce::TextEditor::textColourId, Colours::LabelDefault);
    setColour (juce::TextEditor::highlightedTextColourId, Colours::LabelActive);
    setColour (juce::TextEditor::highlightColourId, Colours::LabelDefaultHover);
    setColour (juce::CaretComponent::caretColourId, Colours::LabelDefault);
}

void SearchTextEditor::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // An indent of 28 leaves an icon 24 wide with a margin of 2 on each side; the limits keep a
    // tiny field from giving negative sizes.
    const juce::Rectangle<int> icon { bounds.getX() + 2, bounds.getY() + 2,
                                      juce::jmax (0, juce::jmin (bounds.getWidth(), getLeftIndent()) - 4), juce::jmax (0, bounds.getHeight() - 4) };
    g.drawImage (searchIcon, icon.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SearchTextEditor::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    // Passing true also counts focus held by a child component.
    if (! hasKeyboardFocus (true) && isEmpty())
    {
        g.setColour (Colours::LabelDefault);
        g.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
        g.drawText (placeholder, bounds.withTrimmedLeft (getLeftIndent()), juce::Justification::centredLeft, true);
    }

    g.setColour (Colours::SearchTextEditorOutline);
    // Half a pixel of inset keeps the one-pixel line wholly inside the bounds.
    g.drawRoundedRectangle (bounds.toFloat().reduced (0.5f), 2.0f, 1.0f);
}
} // namespace Tonvia::UI::Components
