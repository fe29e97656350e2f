#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tonvia::Plugin
{
class PluginAudioProcessor;
}

namespace Tonvia::UI::Components
{
/** The column of page names at the left of a settings-like pop-up: 44-pixel rows with hover and
    selection highlighting, a separator at the right edge and an arrow at the selected row. The
    owner supplies the texts and hears the chosen row. */
class PopUpMenuComponent : public juce::Component
{
public:
    /** The height of every row. */
    static constexpr int rowHeight = 44;

    explicit PopUpMenuComponent (Tonvia::Plugin::PluginAudioProcessor& processor);
    ~PopUpMenuComponent() override;

    /** Hears the row chosen by a click, or set with notification. */
    std::function<void (int row)> onRowSelected;

    /** Supplies the entry texts at each `menuEntriesChanged`. */
    std::function<juce::StringArray()> entriesProvider;

    /** Drops hover and selection, takes the entries from the provider (when set), lays the rows
        out again and repaints them. */
    void menuEntriesChanged();

    /** The number of entries. */
    int getNumMenuEntries() const noexcept { return entries.size(); }

    /** Stores the selection as given (no range check, no repaint); with `notify` tells `onRowSelected`. */
    void setSelectedRow (int row, bool notify);

    /** The selected row, or -1. */
    int getSelectedRow() const noexcept { return selectedRow; }

    /** The row under the mouse, or -1. */
    int getHoveredRow() const noexcept { return hoveredRow; }

    /** Whether the right-edge separator and the selection arrow are drawn. */
    void setHasRightStroke (bool shouldDraw) noexcept { hasRightStroke = shouldDraw; }

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Tracks the hovered row; true anywhere in the bounds. */
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    int rowAt (juce::Point<float> position) const;

    Tonvia::Plugin::PluginAudioProcessor& processor;
    std::vector<juce::Rectangle<float>> rowBounds;
    int hoveredRow = -1;
    int selectedRow = -1;
    juce::StringArray entries;
    bool hasRightStroke = true;
    std::unique_ptr<juce::Drawable> arrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpMenuComponent)
};
} // namespace Tonvia::UI::Components
