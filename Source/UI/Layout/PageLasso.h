#pragma once

#include "Sequencer/Clip.h"
#include "UI/Base/ClipComponent.h"
#include "UI/Base/TrackComponent.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** The rubber band of a page (the Browse page, its scale panel, the Create page) over the
    clip views of its chord rows: what it covers replaces the editor-wide clip selection. The
    page decides which presses begin it and which lanes it searches; this holds the band, the
    set it fills and the common steps.

    Lassoed views are held safely: a row rebuilt during the drag deletes its views, which then
    drop out. Message thread only. */
class PageLasso
{
public:
    using ClipView = juce::Component::SafePointer<Components::ClipComponent>;
    using ClipSelection = Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>;

    /** Adds the band to the page as an invisible child; the page's listener hears the lassoed
        set change. The selection may be null: the band then draws but selects nothing. */
    PageLasso (juce::Component& page, juce::LassoSource<ClipView>& source, juce::ChangeListener& listener, ClipSelection* selection);
    ~PageLasso();

    /** Begins the band at the press (with a copy of the lassoed set as its start). */
    void begin (const juce::MouseEvent& event);

    /** Drags the band to the position, once the mouse has moved since the press. Returns
        whether the band is being dragged. */
    bool drag (const juce::MouseEvent& event);

    /** Ends the band and hides it. */
    void end();

    /** Whether a press began the band and no release ended it. */
    bool isActive() const noexcept { return active; }

    /** The set the band fills. */
    juce::SelectedItemSet<ClipView>& getLassoedViews() noexcept { return lassoedViews; }

    /** The band itself, kept in front of the page's other children. */
    juce::LassoComponent<ClipView>& getBand() noexcept { return band; }
    void bringToFront() { band.toFront (false); }

    /** An area of the page in screen coordinates, at the page's display scale. */
    juce::Rectangle<int> toScreenArea (juce::Rectangle<int> area) const;

    /** Adds every clip view of the lane whose screen bounds overlap the screen area (and, when
        asked, that is itself visible) to the results, once. */
    static void addViewsOverlapping (juce::Array<ClipView>& results, const Base::TrackComponent& lane, juce::Rectangle<int> screenArea,
                                     bool onlyVisibleViews);

    /** Whether the press landed on a clip view or a control (a button, slider, scroll bar, text
        editor, combo, pathway pager or the circle of fifths), or inside one, below the page:
        such presses are the control's own and begin no band. */
    static bool pressesClipViewOrControl (const juce::Component* pressed, const juce::Component& page);

    /** Makes the shared selection follow the lassoed set: clips no lassoed view shows leave
        it, then the lassoed views' clips join it. */
    void followLassoedViews();

private:
    juce::Component& page;
    juce::LassoSource<ClipView>& source;
    juce::ChangeListener& listener;
    ClipSelection* selection;
    juce::LassoComponent<ClipView> band;
    juce::SelectedItemSet<ClipView> lassoedViews;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageLasso)
};
} // namespace Tonvia::UI::Layout
