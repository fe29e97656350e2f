#pragma once

#include "State/AllScalesFilters.h"
#include "UI/Components/ClearFiltersButton.h"
#include "UI/Components/SearchTextEditor.h"

#include <functional>
#include <vector>

namespace Tonvia::UI::Components
{
/** The filter panel of the all-scales table: a one-octave keyboard, the "MODE" column of
    parent-scale families, the "MOOD" column of style words (two per row) and a search field.
    Every key and cell is one parameter of the filter model, read when painting and toggled on a
    click; the panel keeps only what is under the mouse. It repaints when the model announces a
    new filtered list, so a change made elsewhere shows at once. */
class AllScalesComponent : public juce::Component,
                           public juce::ValueTree::Listener,
                           public juce::TextEditor::Listener,
                           public juce::SettableTooltipClient,
                           private State::AllScalesFilters::Listener
{
public:
    /** Builds the panel over the filters; its height is 48 px per row of `getNumRows`. */
    explicit AllScalesComponent (State::AllScalesFilters& filters);
    ~AllScalesComponent() override;

    /** Called with the trimmed search text whenever it changes and when Return is pressed. */
    std::function<void (const juce::String&)> onSearchTextChanged;

    /** The rows of the taller column, header included. */
    int getNumRows() const noexcept { return juce::jmax (numParentRows, numStyleRows); }

    /** The family names as shown, and the style words. */
    const std::vector<juce::String>& getParentScaleNames() const noexcept { return parentScaleNames; }
    const std::vector<juce::String>& getStyleNames() const noexcept { return styleNames; }

    /** What is under the mouse; -1 for nothing. */
    int getHoveredKey() const noexcept { return hoveredKey; }
    int getHoveredParent() const noexcept { return hoveredParent; }
    int getHoveredStyle() const noexcept { return hoveredStyle; }

    /** The search field and the button that clears every filter. */
    SearchTextEditor& getSearchEditor() noexcept { return searchEditor; }
    ClearFiltersButton& getClearButton() noexcept { return clearButton; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    using Filters = State::AllScalesFilters;

    void filteredScalesChanged (const Filters::ScaleList&) override;
    void layoutColumn (juce::Rectangle<float>& area, int numRows, bool twoCells, std::vector<juce::Rectangle<float>>& cells);
    int keyAt (juce::Point<float> point) const;
    void updateHover (int& index, int newIndex);
    void toggle (Filters::ParameterType type, int index);
    void paintKey (juce::Graphics&, int pitchClass) const;
    void paintCell (juce::Graphics&, juce::Rectangle<float> cell, const juce::String& name, bool selected, bool hovered) const;
    void searchChanged();

    Filters& filters;
    juce::Rectangle<float> parentArea;
    juce::Rectangle<float> styleArea;
    std::vector<juce::String> parentScaleNames;
    std::vector<juce::String> styleNames;
    std::vector<juce::Rectangle<float>> parentRects;
    std::vector<juce::Rectangle<float>> styleRects;
    juce::Label modeLabel, moodLabel;
    int hoveredKey = -1, hoveredParent = -1, hoveredStyle = -1;
    int numParentRows = 1, numStyleRows = 1;
    bool isWhiteKey[12] {};
    juce::Rectangle<float> keysArea;
    juce::Rectangle<float> keyRects[12];
    juce::String keyNames[12];
    ClearFiltersButton clearButton;
    SearchTextEditor searchEditor { "Search..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AllScalesComponent)
};
} // namespace Tonvia::UI::Components
