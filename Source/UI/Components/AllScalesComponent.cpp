/*
 * Draws and operates a filter panel: a one-octave keyboard, a column of parent scales, a column of
 * styles in pairs, a clear button and a search field. The selection lives in the shared filters
 * object, while this component keeps just the hover indices and the rectangles. A click finds its
 * cell and flips the matching parameter; the filters' listener callback then repaints from the
 * stored values. The rectangles are computed in resized and serve both painting and hit testing,
 * so what is drawn and what reacts stay aligned.
 */
#include "UI/Components/AllScalesComponent.h"

#include "MusicTheory/ScalesData.h"
#include "UI/Components/TitleCase.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <cmath>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;

constexpr float rowHeight = 48.0f;
const juce::Colour whiteKeyFill { 0xFFB7B7B7 };
const juce::Colour blackKeyFill { 0xFF1C1C1C };
const juce::Colour keySelectedFill { 0xFF456A9C };
const juce::Colour cellSelectedFill { 0xFF284772 };
const juce::Colour cellFill { 0xFF2A2A2A };

bool isAbove (float value) { return value > 0.5f; }

// Returns -1 when no cell matches. The count limits the search to cells that have an entry behind
// them, and may exceed the number of cells without harm.
int firstContaining (const std::vector<juce::Rectangle<float>>& cells, juce::Point<float> point, size_t count)
{
    for (size_t index = 0; index < juce::jmin (count, cells.size()); ++index)
        if (cells[index].contains (point))
            return static_cast<int> (index);
    return -1;
}
} // namespace

AllScalesComponent::AllScalesComponent (State::AllScalesFilters& filtersToUse) : filters (filtersToUse)
{
    static constexpr bool white[12] { true, false, true, false, true, true, false, true, false, true, false, true };
    static const char* const names[12] { "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B" };
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        isWhiteKey[pitchClass] = white[pitchClass];
        keyNames[pitchClass] = names[pitchClass];
    }
    setRepaintsOnMouseActivity (true);

    const auto& catalogue = MusicTheory::ScalesData::get();
    // Catalogue order must be kept in both lists, because a name's position is also the index
    // passed to the filters.
    for (const auto& family : catalogue.parentScaleNames)
        parentScaleNames.push_back (toTitleCase (family));
    styleNames.assign (catalogue.styleWords.begin(), catalogue.styleWords.end());

    numParentRows = static_cast<int> (parentScaleNames.size()) + 1;
    // The extra row is the header. Styles sit two to a row and an odd count rounds up: 7 styles
    // give 3.5, so 4 rows plus the header make 5.
    numStyleRows = static_cast<int> (std::lround (static_cast<double> (styleNames.size()) / 2.0)) + 1;

    addAndMakeVisible (clearButton);
    clearButton.setTooltip (Tooltips::AllScalesClear);
    clearButton.onClick = [this] { filters.clear(); };

    for (auto [label, text] : { std::pair { &modeLabel, "MODE" }, std::pair { &moodLabel, "MOOD" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (Stylesheet::getInterMedium().withHeight (10.0f));
        label->setColour (juce::Label::textColourId, Colours::LabelDefault);
        // Lets the mouse through to the panel behind the labels.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }

    addAndMakeVisible (searchEditor);
    searchEditor.addListener (this);
    searchEditor.setTooltip (Tooltips::AllScalesSearch);

    filters.addListener (this);
}

AllScalesComponent::~AllScalesComponent()
{
    // The filters are held by reference and must outlive this panel; unregistering here keeps them
    // from calling a destroyed listener.
    filters.removeListener (this);
}

void AllScalesComponent::resized()
{
    clearButton.setBounds (104, 4, 119, 36);
    keysArea = { 8.0f, 49.0f, 313.0f, 130.0f };

    auto left = 9.0f, remaining = 311.0f;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (! isWhiteKey[pitchClass])
        {
            // Each black key follows a white one, so the previous rectangle is already set. C ends
            // at 52, which puts C#/Db from 36 to 69, centred on the one-pixel gap before D.
            keyRects[pitchClass] = { keyRects[pitchClass - 1].getRight() - 16.0f, 49.0f, 33.0f, 79.0f };
            continue;
        }

        // Seven keys of 43 and six gaps of 1 take 307 of the 311 pixels; the minimum would narrow
        // the last keys if the space were smaller.
        const auto width = juce::jmin (remaining, 43.0f);
        keyRects[pitchClass] = { left, 50.0f, width, 128.0f };
        const auto gap = pitchClass < 11 ? 1.0f : 0.0f;
        left += width + gap;
        remaining -= width + gap;
    }

    parentArea = { 323.0f, 0.0f, 323.0f, rowHeight * static_cast<float> (numParentRows) };
    styleArea = { 646.0f, 0.0f, 323.0f, rowHeight * static_cast<float> (numStyleRows) };
    // Besides filling the cells, this cuts the header off the area it is given, so from here on
    // the areas cover the rows alone and the header never counts as hovered.
    layoutColumn (parentArea, numParentRows, false, parentRects);
    layoutColumn (styleArea, numStyleRows, true, styleRects);
    // Each column starts at the top, so its y after the header is the header's height.
    modeLabel.setBounds (343, 0, 303, static_cast<int> (juce::jmin (rowHeight, parentArea.getY()) - 4.0f));
    moodLabel.setBounds (666, 0, 303, static_cast<int> (juce::jmin (rowHeight, styleArea.getY()) - 4.0f));

    searchEditor.setBounds (76, 185, 174, 28);
}

void AllScalesComponent::layoutColumn (juce::Rectangle<float>& area, int numRows, bool twoCells, std::vector<juce::Rectangle<float>>& cells)
{
    area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));
    cells.clear();

    auto rows = area;
    const auto width = juce::jmax (area.getWidth() - 8.0f, 0.0f);
    // Starts at 1 because the header row is already removed. Each line keeps 4 of its 48 pixels as
    // the gap to the next, leaving cells 44 high.
    for (int row = 1; row < numRows; ++row)
    {
        const auto line = rows.removeFromTop (juce::jmin (rows.getHeight(), rowHeight));
        const auto height = juce::jmax (line.getHeight() - 4.0f, 0.0f);
        const auto x = area.getX() + 4.0f;

        if (! twoCells)
        {
            cells.emplace_back (x, line.getY(), width, height);
            continue;
        }

        // Both halves give up 2 pixels for a gap of 4: a width of 315 yields two cells of 155.5.
        // Pairs are appended left then right, so an index reads across the rows.
        const auto half = width / 2.0f;
        cells.emplace_back (x, line.getY(), juce::jmax (half - 2.0f, 0.0f), height);
        cells.emplace_back (x + half + 2.0f, line.getY(), juce::jmax (width - half - 2.0f, 0.0f), height);
    }
}

int AllScalesComponent::keyAt (juce::Point<float> point) const
{
    // Black keys lie on top of the white ones.
    auto found = -1;
    // The break leaves just the inner loop, so the black pass can replace a white hit. At (40, 60)
    // C is found first and C#/Db overrides it; at (40, 150), below the black keys, C stands.
    for (const auto black : { false, true })
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            if (isWhiteKey[pitchClass] != black && keyRects[pitchClass].contains (point))
            {
                found = pitchClass;
                break;
            }
    return found;
}

void AllScalesComponent::updateHover (int& index, int newIndex)
{
    // Hit tests come often, so an unchanged index must not trigger a repaint.
    if (index == newIndex)
        return;

    index = newIndex;
    repaint();
}

bool AllScalesComponent::hitTest (int x, int y)
{
    const juce::Point<float> point { static_cast<float> (x), static_cast<float> (y) };
    // Outside the area the hover clears, on a cell it moves there, and in a gap between cells the
    // current one stays lit, which avoids flicker while crossing.
    const auto within = [point] (juce::Rectangle<float> area, int found, int current) { return ! area.contains (point) ? -1 : found >= 0 ? found : current; };

    updateHover (hoveredKey, within (keysArea, keyAt (point), hoveredKey));
    updateHover (hoveredParent, within (parentArea, firstContaining (parentRects, point, parentRects.size()), hoveredParent));
    updateHover (hoveredStyle, within (styleArea, firstContaining (styleRects, point, styleRects.size()), hoveredStyle));

    // The answer depends on the bounds alone; the hover updates above are a side effect of being
    // asked.
    return getLocalBounds().contains (x, y);
}

void AllScalesComponent::mouseExit (const juce::MouseEvent&)
{
    // A key left through the panel's edge would otherwise stay lit.
    updateHover (hoveredKey, -1);
    updateHover (hoveredParent, -1);
    updateHover (hoveredStyle, -1);
}

void AllScalesComponent::mouseMove (const juce::MouseEvent& event)
{
    setTooltip (keysArea.contains (event.position) ? Tooltips::AllScalesFilter : juce::String());
}

void AllScalesComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto point = event.position;

    // An odd number of styles leaves a last cell without a name. Limiting the style search to the
    // names makes a click there do nothing.
    if (const auto key = keyAt (point); key >= 0)
        toggle (Filters::IsKeySelected, key);
    else if (const auto parent = firstContaining (parentRects, point, parentRects.size()); parent >= 0)
        toggle (Filters::IsParentScaleSelected, parent);
    else if (const auto style = firstContaining (styleRects, point, styleNames.size()); style >= 0)
        toggle (Filters::IsScaleStyleSelected, style);
}

void AllScalesComponent::toggle (Filters::ParameterType type, int index)
{
    // Zero becomes 1 and any other value becomes 0. No repaint is issued here;
    // filteredScalesChanged does that.
    filters.setParameter (type, index, filters.getParameterValue (type, index) == 0.0f ? 1.0f : 0.0f);
}

void AllScalesComponent::filteredScalesChanged (const Filters::ScaleList&)
{
    repaint();
}

void AllScalesComponent::paint (juce::Graphics& g)
{
    // White keys go first so that the overlapping black ones end up on top, matching the order in
    // keyAt.
    for (const auto white : { true, false })
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            if (isWhiteKey[pitchClass] == white)
                paintKey (g, pitchClass);

    for (size_t index = 0; index < parentRects.size() && index < parentScaleNames.size(); ++index)
        paintCell (g, parentRects[index], parentScaleNames[index], isAbove (filters.getParameterValue (Filters::IsParentScaleSelected, static_cast<int> (index))),
                   hoveredParent == static_cast<int> (index));

    for (size_t index = 0; index < styleRects.size() && index < styleNames.size(); ++index)
        paintCell (g, styleRects[index], styleNames[index], isAbove (filters.getParameterValue (Filters::IsScaleStyleSelected, static_cast<int> (index))),
                   hoveredStyle == static_cast<int> (index));
}

void AllScalesComponent::paintKey (juce::Graphics& g, int pitchClass) const
{
    const auto& key = keyRects[pitchClass];
    const auto white = isWhiteKey[pitchClass];
    const auto selected = isAbove (filters.getParameterValue (Filters::IsKeySelected, pitchClass));
    const auto hovered = hoveredKey == pitchClass;
    const auto isRoot = juce::roundToInt (filters.getParameterValue (Filters::RootKey)) == pitchClass;

    g.setColour (white ? whiteKeyFill : blackKeyFill);
    g.fillRoundedRectangle (key, 4.0f);

    // The tint lies over the base fill, and the root colour wins over selection, which wins over
    // hover. A root key therefore looks the same whether or not it is selected.
    g.setColour (isRoot ? keySelectedFill.darker (0.5f) : selected ? keySelectedFill : hovered ? keySelectedFill.withAlpha (0.3f) : juce::Colours::transparentBlack);
    g.fillRoundedRectangle (key, 4.0f);

    g.setColour (juce::Colours::black.withAlpha (white ? 0.8f : 0.6f));
    // Growing the outline by half a pixel puts the one-pixel stroke just outside the fill instead
    // of across its edge.
    g.drawRoundedRectangle (key.getX() - 0.5f, key.getY() - 0.5f, key.getWidth() + 1.0f, key.getHeight() + 1.0f, 4.0f, 1.0f);

    const auto lit = selected || hovered;
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    if (white)
    {
        g.setColour (lit ? Colours::LabelActive : juce::Colours::black.withAlpha (0.8f));
        g.drawText (keyNames[pitchClass], key.withY (key.getY() + 105.0f).withHeight (12.0f), juce::Justification::centred, true);
        return;
    }

    g.setColour (lit ? Colours::LabelActive : Colours::LabelDefault);
    const auto& name = keyNames[pitchClass];
    // The two spellings are stacked: "C#/Db" shows "C#" with "Db" 15 pixels below, both above the
    // key's lower end.
    g.drawText (name.upToFirstOccurrenceOf ("/", false, false), key.withY (key.getY() + 47.0f).withHeight (12.0f), juce::Justification::centred, true);
    g.drawText (name.fromFirstOccurrenceOf ("/", false, false), key.withY (key.getY() + 62.0f).withHeight (12.0f), juce::Justification::centred, true);
}

void AllScalesComponent::paintCell (juce::Graphics& g, juce::Rectangle<float> cell, const juce::String& name, bool selected, bool hovered) const
{
    g.setColour (selected ? cellSelectedFill : hovered ? cellSelectedFill.withAlpha (0.4f) : cellFill);
    g.fillRoundedRectangle (cell, 4.0f);
    g.setColour (selected || hovered ? Colours::LabelActive : Colours::LabelDefault);
    g.setFont (Stylesheet::getInterRegular().withHeight (12.0f));
    g.drawText (name, cell.withTrimmedLeft (juce::jmin (20.0f, cell.getWidth())), juce::Justification::centredLeft, true);
}

void AllScalesComponent::textEditorTextChanged (juce::TextEditor&)
{
    searchChanged();
}

void AllScalesComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    searchChanged();
}

void AllScalesComponent::searchChanged()
{
    // The callback is optional. Return sends the trimmed text again even if it has not changed
    // since the last keystroke.
    if (onSearchTextChanged)
        onSearchTextChanged (searchEditor.getText().trim());
}
} // namespace Tonvia::UI::Components
