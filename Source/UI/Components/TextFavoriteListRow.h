#pragma once

#include "UI/Components/LinkedFavouritesToggle.h"
#include "UI/Components/ListRow.h"
#include "UI/Components/TextListEntry.h"

#include <memory>

namespace Tonvia::UI::Components
{
class TextFavoriteList;

/** A text row with a favourite star for final entries; the star exists only while the row is in
    view. */
class TextFavoriteListRow : public ListRow<TextFavoriteListEntry>
{
public:
    /** Takes its colours from the list. */
    explicit TextFavoriteListRow (TextFavoriteList& list);
    ~TextFavoriteListRow() override;

    /** Copies the entry. A recycled row keeps its star only when the key and the final flag are
        unchanged; otherwise the star is rebuilt for the new key (when the row is in view). */
    void setEntry (const TextFavoriteListEntry& newEntry) override;

    /** Builds the star on coming into view, drops it on leaving. */
    void visibilityUpdate (bool visible) override;

    /** The favourite star, or null. */
    LinkedFavouritesToggle* getFavouriteToggle() const noexcept { return favouriteToggle.get(); }

    /** Background, edges and the text (or the secondary text). */
    void paint (juce::Graphics&) override;
    /** The star at the right. */
    void resized() override;

private:
    void createContents();
    void removeContents();

    TextFavoriteList& list;
    std::unique_ptr<LinkedFavouritesToggle> favouriteToggle;
    bool contentsCreated = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextFavoriteListRow)
};
} // namespace Tonvia::UI::Components
