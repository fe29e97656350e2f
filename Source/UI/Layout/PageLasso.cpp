/*
 * Runs a rubber band over a page and carries its result into the shared clip selection. The page
 * forwards press, drag and release to begin, drag and end, with `active` tying the three together.
 * While dragging, JUCE's lasso asks the source which views it covers, and the page's listener
 * hears the set change. followLassoedViews then copies that set to the selection; nothing in this
 * class calls it.
 */
#include "UI/Layout/PageLasso.h"

#include "UI/Components/AttachmentCombo.h"
#include "UI/Components/ChordSetCombo.h"
#include "UI/Components/CircleOfFifths.h"
#include "UI/Components/CurrentScaleCombo.h"
#include "UI/Components/DestinationCombo.h"
#include "UI/Components/HighlightCombo.h"
#include "UI/Components/ModPathwaySlider.h"

#include <set>

namespace Tonvia::UI::Layout
{
PageLasso::PageLasso (juce::Component& pageToUse, juce::LassoSource<ClipView>& sourceToUse, juce::ChangeListener& listenerToUse,
                      ClipSelection* selectionToFollow)
    : page (pageToUse), source (sourceToUse), listener (listenerToUse), selection (selectionToFollow)
{
    page.addChildComponent (band);
    lassoedViews.addChangeListener (&listener);
}

PageLasso::~PageLasso()
{
    lassoedViews.removeChangeListener (&listener);
}

void PageLasso::begin (const juce::MouseEvent& event)
{
    active = true;
    // The band is a child of the page and places itself in the page's coordinates, while the event
    // may come from a nested component.
    band.beginLasso (event.getEventRelativeTo (&page), &source);
}

bool PageLasso::drag (const juce::MouseEvent& event)
{
    // A press that has not moved returns false, so the caller can still treat it as a plain click.
    if (! active || ! event.mouseWasDraggedSinceMouseDown())
        return false;

    band.dragLasso (event.getEventRelativeTo (&page));
    return true;
}

void PageLasso::end()
{
    // A release without a begun band does nothing, so the page may forward every one.
    if (! active)
        return;

    active = false;
    band.endLasso();
}

juce::Rectangle<int> PageLasso::toScreenArea (juce::Rectangle<int> area) const
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (&page);
    // Scales position and size, then shifts by the page's screen origin, rounding outwards. At
    // scale 1.5 with the page at (100, 200), an area at (10, 20) sized 30 by 40 becomes (115, 230)
    // sized 45 by 60.
    return (area.toFloat() * scale).getSmallestIntegerContainer() + page.getScreenPosition();
}

void PageLasso::addViewsOverlapping (juce::Array<ClipView>& results, const Base::TrackComponent& lane, juce::Rectangle<int> screenArea,
                                     bool onlyVisibleViews)
{
    if (screenArea.isEmpty())
        return;

    for (const auto& view : lane.getClipComponents())
    {
        if (view == nullptr || (onlyVisibleViews && ! view->isVisible()))
            continue;

        const auto bounds = view->getScreenBounds();

        if (! bounds.isEmpty() && bounds.intersects (screenArea))
            results.addIfNotAlreadyThere (ClipView (view.get()));
    }
}

bool PageLasso::pressesClipViewOrControl (const juce::Component* pressed, const juce::Component& page)
{
    // Walks up the parents, so a label inside a combo counts as the combo. The page itself is not
    // tested. A new control type that derives from none of these needs its own entry, or presses
    // on it begin a band.
    for (auto* component = pressed; component != nullptr && component != &page; component = component->getParentComponent())
        if (dynamic_cast<const Components::ClipComponent*> (component) != nullptr || dynamic_cast<const juce::Button*> (component) != nullptr
            || dynamic_cast<const juce::Slider*> (component) != nullptr || dynamic_cast<const juce::ScrollBar*> (component) != nullptr
            || dynamic_cast<const juce::TextEditor*> (component) != nullptr || dynamic_cast<const juce::ComboBox*> (component) != nullptr
            || dynamic_cast<const Components::AttachmentCombo*> (component) != nullptr
            || dynamic_cast<const Components::HighlightCombo*> (component) != nullptr
            || dynamic_cast<const Components::DestinationCombo*> (component) != nullptr
            || dynamic_cast<const Components::CurrentScaleCombo*> (component) != nullptr
            || dynamic_cast<const Components::ChordSetCombo*> (component) != nullptr
            || dynamic_cast<const Components::ModPathwaySlider*> (component) != nullptr
            || dynamic_cast<const Components::CircleOfFifths*> (component) != nullptr)
            return true;

    return false;
}

void PageLasso::followLassoedViews()
{
    if (selection == nullptr)
        return;

    // A set, because two views may show the same clip; views deleted during the drag read as null
    // and are skipped.
    std::set<std::shared_ptr<Sequencer::Clip>> lassoed;

    for (const auto& view : lassoedViews)
        if (view != nullptr)
            if (auto clip = view->getSequencerClip())
                lassoed.insert (std::move (clip));

    // A copy: removing from the selection changes the set being walked.
    const auto selected = selection->getItems();

    // Only differences are applied: with A and B selected and B and C lassoed, A leaves, C joins
    // and B is untouched. An empty lasso clears the selection.
    for (const auto& clip : selected)
        if (lassoed.count (clip) == 0)
            selection->removeItem (clip, true);

    for (const auto& clip : lassoed)
        if (! selection->contains (clip))
            selection->addItem (clip, true);
}
} // namespace Tonvia::UI::Layout
