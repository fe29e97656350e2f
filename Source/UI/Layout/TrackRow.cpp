/*
 * Holds what track headers and lanes have in common: picking a clip on a click, the basic menu and
 * the highlight marks, as free functions that keep no state of their own.
 */
#include "UI/Layout/TrackRow.h"

#include "Sequencer/Arrangement.h"
#include "UI/Base/ClipComponent.h"
#include "UI/Style/Colours.h"

namespace Tonvia::UI::Layout
{
void selectTrackClipOnClick (const juce::MouseEvent& event, Sequencer::Track& track,
                             Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection)
{
    if (selection == nullptr)
        return;

    if (const auto& items = selection->getItems(); ! items.empty())
    {
        if (dynamic_cast<Components::ClipComponent*> (event.originalComponent) != nullptr || event.mouseWasDraggedSinceMouseDown())
            return;

        // Just the first selected clip is tested, so a selection that also reaches into other
        // tracks stays untouched.
        if (track.hasClip ((*items.begin())->getUid()))
            return;
    }

    // Cleared before the lookup, so a track without clips ends with an empty selection.
    selection->clearSelection();

    if (const auto clips = track.getClips(); ! clips.empty())
        if (auto clip = track.getArrangement().getClip (clips.front()))
            selection->addItem (clip, true);
}

juce::PopupMenu createTrackMenu (bool isMaster)
{
    juce::PopupMenu menu;

    if (isMaster)
        menu.addItem (2, "Clear Track");
    else
        menu.addItem (1, "Delete Track");

    return menu;
}

void paintTrackRowHighlight (juce::Graphics& g, juce::Rectangle<float> area, bool selected, bool hovered)
{
    if (selected || hovered)
    {
        // A 55-pixel row is veiled for 54, leaving the bottom pixel free; heights under 1 give 0,
        // never a negative height.
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (area.withHeight (juce::jmax (area.getHeight(), 1.0f) - 1.0f));
    }

    if (selected)
    {
        g.setColour (Stylesheet::Colours::SecHighlightDimmed);
        g.fillRect (area.withHeight (1.0f));
        g.fillRect (area.withTop (area.getBottom() - 1.0f));
    }
}
} // namespace Tonvia::UI::Layout
