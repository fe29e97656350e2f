/*
 * Extends the base lane with a drop zone for chords at its left end. A chord dropped there goes
 * through the base drop, then the row's arrangement is cleared and updated from that chord; other
 * clips get the base drop alone. Drag calls reach the base only while the lane is empty, and paint
 * shows the zone under the same condition.
 */
#include "UI/Base/RiemannianTrackComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "MusicTheory/Chord.h"
#include "Sequencer/Chord.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace
{
// In pixels, and inclusive: a drop at x = 80 still counts, one at 81 is ignored.
constexpr auto zoneWidth = 80;
}

RiemannianTrackComponent::~RiemannianTrackComponent() = default;

bool RiemannianTrackComponent::interestedInDraggedClip (ClipPtr)
{
    return true;
}

void RiemannianTrackComponent::clipDragEntered (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    if (getNumClips() == 0 && position.x <= zoneWidth)
        TrackComponent::clipDragEntered (clip, position, snapped);
}

void RiemannianTrackComponent::clipDragMoved (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    // The x position is not checked here or on exit, so a drag that entered through the zone keeps
    // its feedback up to date beyond it.
    if (getNumClips() == 0)
        TrackComponent::clipDragMoved (clip, position, snapped);
}

void RiemannianTrackComponent::clipDragExit (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    if (getNumClips() == 0)
        TrackComponent::clipDragExit (clip, position, snapped);
}

int RiemannianTrackComponent::findRow (const State::CreateArrangementManager& manager) const
{
    // Looks for the row, 0 to 3, whose arrangement has this very track object as its master track.
    // The result is -1 if none matches or the track is gone.
    const auto shown = getSequencerTrack();

    for (int row = 0; row < 4 && shown != nullptr; ++row)
        if (const auto arrangement = manager.getNeoRiemannianArrangement (row).lock(); arrangement != nullptr && arrangement->getMasterTrack() == shown)
            return row;

    return -1;
}

void RiemannianTrackComponent::clipDropped (ClipPtr clip, juce::Point<int> position, juce::Point<float> snapped)
{
    if (position.x > zoneWidth)
        return;

    const auto& sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;
    const auto isChord = sequence != nullptr && sequence->properties.getOrDefault ("isChord", false);

    if (! isChord)
    {
        TrackComponent::clipDropped (clip, position, snapped);
        if (onDrop)
            onDrop();
        return;
    }

    const auto manager = getLaneProcessor().getCreateArrangementManager();

    if (manager == nullptr)
    {
        TrackComponent::clipDropped (clip, position, snapped);
        return;
    }

    const auto row = findRow (*manager);

    if (row < 0)
    {
        TrackComponent::clipDropped (clip, position, snapped);
    }
    else
    {
        // The chord is built before the row is cleared, so the refill does not depend on the clip
        // staying in place. It is null if the sequence has no chord or no internal chord.
        const auto chord = sequence->getChord();
        const auto internal = chord != nullptr ? chord->getInternalChord (false) : nullptr;
        const auto dropped = internal != nullptr ? std::make_shared<MusicTheory::Chord> (internal) : nullptr;

        // The refill rewrites the row at once, as every Create row does: no undo step.
        const Sequencer::UndoManager::ScopedSuspend unrecorded (getLaneProcessor().getUndoManager());
        // The order matters: clearing after the base drop and before the update lets the row be
        // filled from the chord alone.
        TrackComponent::clipDropped (clip, position, snapped);
        manager->clearClips (manager->getNeoRiemannianArrangement (row));
        manager->updateNeoRiemannianArrangement (row, dropped);
    }

    if (onDrop)
        onDrop();
}

void RiemannianTrackComponent::paint (juce::Graphics& g)
{
    TrackComponent::paint (g);

    if (getNumClips() > 0)
        return;

    const auto bounds = getLocalBounds();
    // Centres the zone even in a lane narrower than 80: width 60 gives x = 1 - 10 = -9, and -9 +
    // 39 is the middle, 30. From 80 upwards x stays 1.
    const auto x = static_cast<int> (std::floor (bounds.getX() + 1 - (zoneWidth - juce::jmin (bounds.getWidth(), zoneWidth)) / 2.0));
    const auto y = static_cast<int> (std::floor (bounds.getY() + (bounds.getHeight() - 52) / 2.0 + 1));
    const juce::Rectangle<float> zone (static_cast<float> (x), static_cast<float> (y), 78.0f, 50.0f);

    g.setColour (Stylesheet::Colours::ChordDropZoneFill);
    g.fillRoundedRectangle (zone, 4.0f);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (zone, 4.0f);
    const float dashes[] = { 3.0f, 6.0f };
    // The dashed stroke comes back as a shape of its own, so it is filled, not stroked.
    juce::PathStrokeType (0.5f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (Stylesheet::Colours::ChordDropZoneStroke);
    g.fillPath (dashed);

    g.setFont (Stylesheet::getInterRegular().withHeight (11.0f));
    g.drawText ("DROP", x, y + 15, 78, 10, juce::Justification::centred, true);
    g.drawText ("CHORDS", x, y + 25, 78, 10, juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Components
