/*
 * Draws a clip as a rounded tile with a small bar for each finished note, and places the two edge
 * handles. Data flows one way: updateMidi exports the clip's notes into `midi`, updateRectList
 * turns them into `noteBars`, and paint only fills those. A content change therefore runs the
 * whole chain, while a resize repeats just the second step. The clip is held weakly and locked for
 * each use, so the view can outlive it.
 */
#include "UI/Base/ClipComponent.h"

#include "Sequencer/Arrangement.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
ClipComponent::ClipComponent (Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow,
                              Utility::MultiSelectedItem<ClipPtr>* selection, Utility::HoveredItem<ClipPtr>* hover, bool)
    : SyncedMultiSelectable<ClipPtr> (selection, clipToShow, false, true),
      SyncedHoverable<ClipPtr> (hover, clipToShow),
      processor (processorToUse),
      leftHandle (*this, EdgeResizer::leftEdge, true, true),
      rightHandle (*this, EdgeResizer::rightEdge, true, true),
      clip (clipToShow)
{
    // A view without a clip observes nothing, and updateMidi below then leaves it without notes.
    if (clipToShow != nullptr)
        clipObservation.emplace (*this, *clipToShow);

    setRepaintsOnMouseActivity (true);
    // Without clipping, whatever paint draws has to stay inside the component by its own
    // arithmetic.
    setPaintingIsUnclipped (true);
    addAndMakeVisible (leftHandle);
    addAndMakeVisible (rightHandle);
    updateMidi();
}

ClipComponent::~ClipComponent() = default;

void ClipComponent::setCursorMode (CursorModes mode)
{
    cursorMode = mode;
    setMouseCursor (mode == cut ? Stylesheet::getCutCursor() : juce::MouseCursor::NormalCursor);
}

void ClipComponent::updateMidi()
{
    midi.clear();
    const auto shown = clip.lock();

    if (shown == nullptr)
        return;

    // Only a clip of type 1 with a note sequence refreshes the flag; for others it keeps its
    // earlier value.
    if (shown->getType() == 1 && shown->getNoteSequence() != nullptr)
        detached = shown->getNoteSequence()->properties.getOrDefault ("detached", false);

    shown->exportMidiMessages (midi, -1.0f);
    updateRectList();
}

void ClipComponent::updateRectList()
{
    // Cleared before the checks, so a clip that has no live arrangement, no track or no length
    // shows no bars rather than old ones.
    noteBars.clear();
    const auto shown = clip.lock();
    auto* arrangement = shown != nullptr ? shown->getLiveArrangement() : nullptr;
    const auto track = arrangement != nullptr ? arrangement->getTrack (arrangement->getClipTrack (shown->getUid())) : nullptr;

    if (track == nullptr)
        return;

    const auto bounds = getDrawnBounds();
    const auto width = juce::jmax (bounds.getWidth() - 2.0f, 0.0f);
    const auto height = juce::jmax (bounds.getHeight() - 10.0f, 0.0f);
    // The length comes from the track, not from the clip, and is the divisor for the positions
    // below, hence the check for zero.
    const auto length = track->getClipLength (shown->getUid());

    if (length <= 0.0)
        return;

    for (const auto* event : midi)
    {
        if (! event->message.isNoteOn() || event->noteOffObject == nullptr)
            continue;

        const auto start = event->message.getTimeStamp();
        const auto end = event->noteOffObject->message.getTimeStamp();
        // Pitch runs downwards: note 127 gives row 0 at the top, note 0 gives row 1 at the bottom,
        // and note 60 gives 67 / 127, about 0.53. The five pixels left free below keep the lowest
        // two-pixel bar inside the tile.
        const auto row = static_cast<float> (127 - event->message.getNoteNumber()) / 127.0f;
        // With a clip length of 4 and a drawn width of 102, a note from 1 to 2 starts 26 pixels in
        // and is 25 wide. Very short notes still get one pixel.
        noteBars.add (bounds.getX() + 1.0f + static_cast<float> (start / length) * width, bounds.getY() + 5.0f + row * height,
                      juce::jmax (1.0f, static_cast<float> ((end - start) / length) * width), 2.0f);
    }
}

void ClipComponent::paint (juce::Graphics& g)
{
    const auto bounds = getDrawnBounds();
    g.setColour (detached ? Stylesheet::Colours::NoteDetachedBackground : Stylesheet::Colours::NoteDefaultBackground);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (Stylesheet::Colours::NoteLine);
    g.fillRectList (noteBars);
}

void ClipComponent::paintOverChildren (juce::Graphics& g)
{
    if (! isSelected())
        return;

    // Drawn over the children so that the handles cannot cover the outline; the half-pixel inset
    // keeps the one-pixel stroke within the tile.
    g.setColour (Stylesheet::Colours::ChordSelectedStroke);
    g.drawRoundedRectangle (getDrawnBounds().reduced (0.5f), 4.0f, 1.0f);
}

void ClipComponent::resized()
{
    const auto width = juce::roundToInt (getFloatLocalBounds().getWidth());
    const auto height = juce::roundToInt (getFloatLocalBounds().getHeight());
    const auto x = juce::roundToInt (getFloatLocalBounds().getX());
    const auto y = juce::roundToInt (getFloatLocalBounds().getY());
    // The left handle takes its width first and the right one gets what remains, so they never
    // overlap: a width of 20 gives 5 and 5, 8 gives 5 and 3, and 3 gives 3 and 0.
    const auto leftWidth = juce::jlimit (0, juce::jmax (width, 0), 5);
    const auto rightWidth = juce::jmax (0, juce::jmin (5, width - leftWidth));
    const auto handleHeight = juce::jmax (0, height - 8);

    leftHandle.setBounds (x, y + 4, leftWidth, handleHeight);
    rightHandle.setBounds (x + width - rightWidth, y + 4, rightWidth, handleHeight);
    // The bars are stored in pixels, so they must be worked out again for the new size.
    updateRectList();
}

void ClipComponent::mouseEnter (const juce::MouseEvent& event)
{
    SyncedHoverable<ClipPtr>::mouseEnter (event);
}

void ClipComponent::mouseExit (const juce::MouseEvent& event)
{
    SyncedHoverable<ClipPtr>::mouseExit (event);
}

void ClipComponent::onSelectedItemsChanged (const ClipPtr& item, bool selected)
{
    SyncedMultiSelectable<ClipPtr>::onSelectedItemsChanged (item, selected);
    // The outline depends on isSelected, so the base class takes in the change before the repaint
    // is requested.
    repaint();
}

void ClipComponent::onHoveredItemChanged (const ClipPtr& item)
{
    SyncedHoverable<ClipPtr>::onHoveredItemChanged (item);
    repaint();
}

void ClipComponent::onClipContentChanged (Sequencer::Clip&)
{
    // The bars are rebuilt first because paint reads only the stored ones.
    updateMidi();
    repaint();
}
} // namespace Tonvia::UI::Components
