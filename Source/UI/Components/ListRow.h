#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Tonvia::UI::Components
{
/** The colours every list sets on itself and every row copies from its list when it is built.
    The identifiers are 0x90009000 … 0x90009007, read as the framework's int colour identifiers. */
enum ListColourIds : int
{
    rowStrokeColourId = static_cast<int> (0x90009000u),             /**< 1-pixel line at a row's bottom */
    rowEdgeColourId = static_cast<int> (0x90009001u),               /**< lines at a row's top and 2 pixels from its right edge */
    rowSelectedBackgroundColourId = static_cast<int> (0x90009002u), /**< background of the selected row */
    rowHoveredBackgroundColourId = static_cast<int> (0x90009003u),  /**< background of the row under the mouse */
    rowBackgroundColourId = static_cast<int> (0x90009004u),         /**< background of other rows */
    rowHighlightedTextColourId = static_cast<int> (0x90009005u),    /**< text of the selected or hovered row, and the arrow */
    rowTextColourId = static_cast<int> (0x90009006u),               /**< text of other rows */
    rowDisabledTextColourId = static_cast<int> (0x90009007u)      /**< text of unselected rows of a disabled list */
};

/** A list's eight row colours, indexed by identifier − `rowStrokeColourId`: rows keep a copy, as
    looking a component colour up by identifier costs a string-pool search (thousands of rows are
    built at a time). */
using RowColours = std::array<juce::Colour, 8>;

/** The row colours a component holds; transparent for one neither it nor its look and feel sets
    yet (a list reads them while it is built and as each colour is set). */
inline RowColours readRowColours (const juce::Component& component)
{
    RowColours colours;
    for (size_t i = 0; i < colours.size(); ++i)
        if (const auto id = rowStrokeColourId + static_cast<int> (i); component.isColourSpecified (id) || component.getLookAndFeel().isColourSpecified (id))
            colours[i] = component.findColour (id);
    return colours;
}

/** One of the row colours. */
inline juce::Colour rowColour (const RowColours& colours, ListColourIds id)
{
    return colours[static_cast<size_t> (id - rowStrokeColourId)];
}

/** The base of every list row: one entry, a selected flag, and hooks for the list to tell the
    row when it comes into view. Clicks go to the list box underneath (children may take them);
    the row repaints when the mouse enters or leaves it. */
template <typename EntryType>
class ListRow : public juce::Component
{
public:
    /** The entry type the row shows. */
    using Entry = EntryType;

    ListRow()
    {
        setInterceptsMouseClicks (false, true);
        addMouseListener (this, true);
    }

    ~ListRow() override
    {
        if (auto* parent = listenedParent.getComponent())
            parent->removeMouseListener (this);
    }

    /** Stores the flag and repaints. */
    virtual void setSelected (bool shouldBeSelected)
    {
        selected = shouldBeSelected;
        repaint();
    }

    /** Whether the row is the list's selected row. */
    virtual bool isSelected() const { return selected; }

    /** Whether the mouse lies over the row (right and bottom edges outside). */
    virtual bool isHovered() const { return getLocalBounds().contains (getMouseXYRelative()); }

    /** Copies the whole entry. */
    virtual void setEntry (const Entry& newEntry) { entry = newEntry; }

    /** Tells the row whether it lies in the list's visible area; rows build heavy contents only
        while visible. Does nothing here. */
    virtual void visibilityUpdate (bool) {}

    /** Repaints. */
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    /** Repaints. */
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    /** The list box's row component holding this row takes the mouse: hear its entering and leaving. */
    void parentHierarchyChanged() override
    {
        auto* parent = getParentComponent();

        if (parent == listenedParent.getComponent())
            return;

        if (auto* old = listenedParent.getComponent())
            old->removeMouseListener (this);

        listenedParent = parent;

        if (parent != nullptr)
            parent->addMouseListener (this, false);
    }

    /** The entry shown. */
    const Entry& getEntry() const noexcept { return entry; }

protected:
    Entry entry;
    bool selected = false;

private:
    juce::Component::SafePointer<juce::Component> listenedParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListRow)
};
} // namespace Tonvia::UI::Components
