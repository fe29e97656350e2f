#pragma once

#include "UI/Components/ListRow.h"
#include "UI/Components/ViewportWithScrollbar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tonvia::UI::Components
{
/** The list behind every browser: a list box in an overlay-scrollbar viewport holding entries,
    filtered by a search text and an optional predicate, with one row component per row. Owners
    that change the filter restart the timer with 100 ms, so a burst of keystrokes filters once.
    Rows build their heavy contents only while they lie in the visible area. Message thread only. */
template <typename Row>
class List : public ViewportWithScrollbar, public juce::ListBoxModel, public juce::Timer
{
public:
    /** The entries' type, as the rows show them. */
    using Entry = typename Row::Entry;

    List() : ViewportWithScrollbar (true, false, {})
    {
        setScrollbarsCanZoom (false);
        setInterceptsMouseClicks (false, true);

        listBox.setModel (this);
        listBox.setRowSelectedOnMouseDown (true);
        listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
        setViewedComponent (&listBox, false);
    }

    ~List() override { listBox.setModel (nullptr); }

    /** Hears every change of the selection (not during a silent `setSelectedRow`). */
    std::function<void (std::optional<Entry>)> onSelectionChanged;
    /** Hears a click on the row that the previous click selected. */
    std::function<void (std::optional<Entry>)> onSelectedRowClicked;
    /** Hears every click on a row. */
    std::function<void (std::optional<Entry>)> onRowClicked;

    /** The search text (UTF-8): entries that `matchesFilterText` accepts pass. */
    std::string filterText;
    /** A further test an entry must pass, when set. */
    std::function<bool (const Entry&)> filterPredicate;

    /** Replaces all entries and refreshes. */
    void rebuild (const std::vector<Entry>& newEntries)
    {
        clear();
        entries = newEntries;
        refresh();
    }

    /** Re-filters the current entries and refreshes. */
    void update() { refresh(); }

    /** Drops all entries and deselects (the selection callback hears the empty selection). */
    void clear()
    {
        entries.clear();
        filteredEntries.clear();
        listBox.deselectAllRows();
    }

    /** Selects one row and scrolls it into view; without `notify` the selection callback stays silent. */
    void setSelectedRow (int row, bool notify)
    {
        const auto wasSuppressed = suppressSelectionCallback;
        suppressSelectionCallback = ! notify;
        if (row < 0)
            listBox.deselectAllRows();
        else
            listBox.selectRow (row, true, true);
        suppressSelectionCallback = wasSuppressed;

        if (row < 0)
        {
            setViewPosition (getViewPositionX(), 0);
            return;
        }

        const auto rh = listBox.getRowHeight();
        scrollToShow (row * rh, (row + 1) * rh);
    }

    /** The entries that passed the filter at the last refresh, in row order. */
    const std::vector<Entry>& getShownEntries() const noexcept { return filteredEntries; }

    /** The selected filtered entry, or nothing. */
    std::optional<Entry> getSelectedRowEntry() const { return entryAt (listBox.getSelectedRow()); }

    /** `filteredEntries` = `filterList (entries)`. */
    void buildFilteredList() { filteredEntries = filterList (entries); }

    /** The entries that pass the filter, in order. */
    virtual std::vector<Entry> filterList (const std::vector<Entry>& all) const
    {
        const auto text = juce::String::fromUTF8 (filterText.c_str());
        std::vector<Entry> passing;

        for (const auto& entry : all)
            if ((text.isEmpty() || matchesFilterText (entry, text)) && (! filterPredicate || filterPredicate (entry)))
                passing.push_back (entry);

        return passing;
    }

    /** Whether the entry passes a non-empty search text: by default its text contains it, ignoring case. */
    virtual bool matchesFilterText (const Entry& entry, const juce::String& text) const { return entry.text.containsIgnoreCase (text); }

    /** A new row for the entry; the list box owns it. */
    virtual Row* createNewListRow (const Entry& entry) = 0;

    /** The filter's pause is over: refresh once. */
    void timerCallback() override
    {
        stopTimer();
        refresh();
    }

    /** The number of filtered entries. */
    int getNumRows() override { return static_cast<int> (filteredEntries.size()); }

    /** Recycles or creates the row component of a filtered entry; drops rows beyond them. */
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override
    {
        const auto entry = entryAt (row);

        if (! entry)
        {
            delete existing;
            return nullptr;
        }

        auto* rowComponent = dynamic_cast<Row*> (existing);
        if (rowComponent == nullptr)
        {
            delete existing;
            rowComponent = createNewListRow (*entry);
        }

        rowComponent->setEntry (*entry);
        rowComponent->setSelected (isRowSelected); // repaints
        return rowComponent;
    }

    /** Tells the selection callback, unless selecting silently. */
    void selectedRowsChanged (int) override
    {
        if (! suppressSelectionCallback && onSelectionChanged)
            onSelectionChanged (getSelectedRowEntry());
    }

    /** A first click on a row tells `onRowClicked`; a second one on the same row tells
        `onSelectedRowClicked` first. (Rows are selected on mouse-down, so the clicked row is
        already the selected one here.) */
    void listBoxItemClicked (int row, const juce::MouseEvent&) override
    {
        const auto clicked = [this, row] (const std::function<void (std::optional<Entry>)>& callback)
        {
            if (row == -1)
                callback (std::nullopt);
            else if (const auto entry = entryAt (row))
                callback (entry);
        };

        if (onSelectedRowClicked && row == lastClickedSelection)
            clicked (onSelectedRowClicked);

        if (onRowClicked)
            clicked (onRowClicked);

        lastClickedSelection = listBox.getSelectedRow();
    }

    /** A hidden list tells every row it is out of view. */
    void visibilityChanged() override { visibleAreaChanged (isVisible() ? getViewArea() : juce::Rectangle<int>()); }

    /** The list box is as tall as all its rows; the viewport scrolls it. */
    void resized() override
    {
        const auto height = getNumRows() * listBox.getRowHeight();
        listBox.setSize (getWidth(), height < 1 ? 0 : height);
        ViewportWithScrollbar::resized();
    }

    /** Tells each row whether it lies in the area. */
    void visibleAreaChanged (const juce::Rectangle<int>& area) override
    {
        ViewportWithScrollbar::visibleAreaChanged (area);

        forEachRowComponent ([&] (int index, Row& row)
                             {
                                 const auto bounds = listBox.getRowPosition (index, false).withWidth (listBox.getVisibleRowWidth());
                                 row.visibilityUpdate (! area.isEmpty() && bounds.intersects (area));
                             });
    }

    /** Keeps the row colours that new rows copy. */
    void colourChanged() override { rowColours = readRowColours (*this); }

    /** The row colours, as rows copy them when they are built. */
    const RowColours& getRowColours() const noexcept { return rowColours; }

    /** The list box, for owners that disable it and tests that press its rows. */
    juce::ListBox& getListBox() noexcept { return listBox; }

protected:
    juce::ListBox listBox;
    std::vector<Entry> entries;
    std::vector<Entry> filteredEntries;
    int lastClickedSelection = -1;
    bool suppressSelectionCallback = false;

private:
    RowColours rowColours = readRowColours (*this);

    std::optional<Entry> entryAt (int row) const
    {
        if (row < 0 || row >= static_cast<int> (filteredEntries.size()))
            return std::nullopt;

        return filteredEntries[static_cast<size_t> (row)];
    }

    template <typename Fn>
    void forEachRowComponent (Fn&& fn)
    {
        for (int index = 0; index < getNumRows(); ++index)
            if (auto* row = dynamic_cast<Row*> (listBox.getComponentForRowNumber (index)))
                fn (index, *row);
    }

    void refresh()
    {
        forEachRowComponent ([] (int, Row& row) { row.visibilityUpdate (false); });

        buildFilteredList();
        listBox.updateContent();

        // The viewport limits the kept position to the new content.
        const auto position = getViewPosition();
        visibilityChanged();
        resized();
        setViewPosition (position);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (List)
};
} // namespace Tonvia::UI::Components
