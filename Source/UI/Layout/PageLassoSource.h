#pragma once

#include "UI/Layout/PageLasso.h"

namespace Tonvia::UI::Layout
{
/** The lasso-source side that the three lassoing pages share: the band and its set, and the
    shared selection following the set. A page derives from it after juce::Component, begins,
    drags and ends the band from its mouse handlers and says where the band searches. */
class PageLassoSource : public juce::LassoSource<PageLasso::ClipView>,
                        public juce::ChangeListener
{
public:
    juce::SelectedItemSet<PageLasso::ClipView>& getLassoSelection() override { return lasso.getLassoedViews(); }

    /** The lassoed views changed: the shared selection follows them. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override { lasso.followLassoedViews(); }

    /** The band, for tests. */
    PageLasso& getPageLasso() noexcept { return lasso; }

protected:
    /** The page must be constructed already (a base listed before this one). */
    PageLassoSource (juce::Component& page, PageLasso::ClipSelection* selection) : lasso (page, *this, *this, selection) {}

    PageLasso lasso;
};
} // namespace Tonvia::UI::Layout
