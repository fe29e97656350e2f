#pragma once

#include "Sequencer/Track.h"
#include "UI/Utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tonvia::UI::Layout
{
/** What the Arrange page's track rows (headers and lanes) share. */

/** A click on a track's header or lane shows one of its clips: unless the selection's first clip
    is already on the track (or the release ends a drag, or lands on a clip view), the selection
    becomes the track's earliest clip, or nothing when it has none. */
void selectTrackClipOnClick (const juce::MouseEvent& event, Sequencer::Track& track,
                             Utility::MultiSelectedItem<std::shared_ptr<Sequencer::Clip>>* selection);

/** The track menu's own item: "Clear Track" (2) on the master track, "Delete Track" (1) on others. */
juce::PopupMenu createTrackMenu (bool isMaster);

/** A track row's marks over the area: a light veil while selected or hovered, and the selected
    row's outline lines along the top and bottom. */
void paintTrackRowHighlight (juce::Graphics& g, juce::Rectangle<float> area, bool selected, bool hovered);
} // namespace Tonvia::UI::Layout
