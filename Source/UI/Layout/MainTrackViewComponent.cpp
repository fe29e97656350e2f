/*
 * Draws the suggestion box, the empty-track hint and the loop handles around the chords' lane, and
 * handles the pointer over them. The box is kept in the lane's content coordinates by resized,
 * while paint and the hit test subtract the scroll position to reach view coordinates. Loop points
 * arrive from the transport in beats and are stored as ticks, ready for the same time-to-pixel
 * conversion as the clips. Zooming collects wheel movement into steps, changes the ratio and then
 * runs resized again, since the box's place and width depend on the zoom.
 */
#include "UI/Layout/MainTrackViewComponent.h"

#include "Plugin/PluginProcessor.h"
#include "Sequencer/Arrangement.h"
#include "UI/Components/PopUpOpener.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"
#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

#include <cmath>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;
namespace Images = Assets::Images;

namespace
{
constexpr float ticksPerBeat = 960.0f;
// Four beats of 960 ticks.
constexpr double oneBarOfQuarters = 3840.0;
constexpr float boxHeight = 52.0f;
constexpr float wheelUnit = 0.01f;
constexpr float zoomPerUnit = 0.002f;
} // namespace

MainTrackViewComponent::MainTrackViewComponent (Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Sequencer::Track>& trackToShow,
                                                Base::TrackComponent::ClipSelection* selection)
    : TrackViewComponent (processorToUse, trackToShow, selection, 1.0f, false),
      processor (processorToUse),
      suggestionIcon (juce::ImageCache::getFromMemory (Images::suggestion_icon_png, Images::suggestion_icon_pngSize)),
      suggestionArrow (juce::ImageCache::getFromMemory (Images::suggestion_arrow_icon_png, Images::suggestion_arrow_icon_pngSize))
{
    // The base already listens to the lane and its chords, so their moves and presses reach here.
    loopPointsChanged (processor.getTransport().getLoopPointsPPQ());
}

MainTrackViewComponent::~MainTrackViewComponent() = default;

void MainTrackViewComponent::loopPointsChanged (Playback::Transport::LoopPoints points)
{
    // Beats become ticks here: a loop from 4 to 8 is stored as 3840 to 7680.
    loopStart = points.start * ticksPerBeat;
    loopEnd = points.end * ticksPerBeat;
    repaint();
}

void MainTrackViewComponent::loopStateChanged (bool)
{
    repaint();
}

bool MainTrackViewComponent::isOnMainArrangement()
{
    // Compares addresses, so only a track of the processor's own arrangement counts, not one with
    // equal content. A true result also guarantees a non-null track, which paint relies on when it
    // counts the clips.
    const auto shown = getTrackComponent().getSequencerTrack();
    return shown != nullptr && &shown->getArrangement() == processor.getArrangement().get();
}

void MainTrackViewComponent::resized()
{
    TrackViewComponent::resized();

    const auto shown = getTrackComponent().getSequencerTrack();

    if (shown == nullptr)
        return;

    const auto clips = shown->getClips();
    // The box starts where the last clip in the list ends, or at 0 on an empty track. With clips
    // ending at 7680 ticks and 80 pixels per bar, it starts at 160 and is 80 wide.
    const auto x = clips.empty() ? 0.0f : seqTimeToXFloat (shown->getClipStart (clips.back()) + shown->getClipLength (clips.back()));
    const juce::Rectangle<float> area { x, 0.0f, seqTimeToXFloat (oneBarOfQuarters), boxHeight };

    if (area == suggestionArea)
        return;

    // The box is painted here, under the lane: where it stood must be painted over too.
    suggestionArea = area;
    repaint();
}

void MainTrackViewComponent::paint (juce::Graphics& g)
{
    if (! isOnMainArrangement())
        return;

    const auto scroll = static_cast<float> (getTrackViewPort().getViewPositionX());
    // Insets the 52 pixel high box to 50. The clamps keep the size from going negative while the
    // area is still empty, before resized has found a track.
    const auto box = juce::Rectangle<float> (suggestionArea.getX() - scroll, suggestionArea.getY() + 1.0f,
                                             juce::jmax (suggestionArea.getWidth() - 2.0f, 0.0f),
                                             juce::jmax (suggestionArea.getHeight() - 2.0f, 0.0f));
    g.setColour (Colours::SecHighlight.withAlpha (0.15f));
    g.fillRoundedRectangle (box, 4.0f);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (box.getX() + 1.0f, box.getY() + 1.0f, juce::jmax (box.getWidth() - 2.0f, 0.0f),
                                 juce::jmax (box.getHeight() - 2.0f, 0.0f), 4.0f);
    // Dashes of 7 pixels with gaps of 4. createDashedStroke yields the finished shape of the
    // dashes, so it is filled rather than stroked.
    const float dashes[] = { 7.0f, 4.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (Colours::SecHighlightBright);
    g.fillPath (dashed);

    // Centres the 20 by 16 icon: in a box of 78 by 50 it sits 29 from the left and 17 from the
    // top.
    const auto iconOrigin = box.getPosition() + juce::Point<float> ((box.getWidth() - 20.0f) / 2.0f, (box.getHeight() - 16.0f) / 2.0f);
    g.drawImage (suggestionIcon, { iconOrigin.x, iconOrigin.y, 20.0f, 16.0f });

    // An empty track has its box at the far left, so the arrow and hint use fixed positions to its
    // right. The return also means no loop handles are drawn in this state.
    if (getTrackComponent().getSequencerTrack()->getNumClips() == 0)
    {
        g.drawImage (suggestionArrow, { 92.0f, 19.0f, 19.0f, 14.0f });
        g.setColour (Colours::LabelDefault);
        g.setFont (Stylesheet::getInterMedium().withHeight (15.0f));
        g.drawText ("Drag Chord Here", juce::Rectangle<int> (116, 15, 131, 21), juce::Justification::centred, true);
        return;
    }

    if (! processor.getTransport().isLooping())
        return;

    const auto handle = juce::ImageCache::getFromMemory (Images::loop_handle_png, Images::loop_handle_pngSize);
    // Half the handle's width of 11 is subtracted so that its middle sits on the loop point.
    for (const auto point : { loopStart, loopEnd })
        g.drawImage (handle, { seqTimeToXFloat (point) - scroll - 5.5f, 0.0f, 11.0f, 7.0f }, juce::RectanglePlacement::centred);
}

bool MainTrackViewComponent::isInSuggestionArea (juce::Point<float> position)
{
    // Takes a position in view coordinates. The left and top edges count as inside, the right and
    // bottom edges do not, and the full area is tested rather than the slightly smaller painted
    // box.
    const auto left = suggestionArea.getX() - static_cast<float> (getTrackViewPort().getViewPositionX());
    return left <= position.x && position.x < left + suggestionArea.getWidth() && suggestionArea.getY() <= position.y
           && position.y < suggestionArea.getBottom();
}

void MainTrackViewComponent::mouseMove (const juce::MouseEvent& event)
{
    setTooltip (isInSuggestionArea (event.getEventRelativeTo (this).position) ? Tooltips::MainTrackSuggest : juce::String());
}

void MainTrackViewComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! isInSuggestionArea (event.getEventRelativeTo (this).position))
        return;

    if (auto* opener = PopUpOpener::find (processor))
        opener->openPopUp (PopUpOpener::suggest, std::nullopt);
}

float MainTrackViewComponent::takeZoomStep (float delta, float& remainder) noexcept
{
    const auto total = static_cast<double> (delta) + remainder;

    if (! std::isfinite (total))
    {
        // A remainder that is not finite would spoil each later sum, so it is dropped along with
        // the movement.
        remainder = 0.0f;
        return 0.0f;
    }

    // Whole units beyond the first, counted rather than stepped through one at a time.
    const auto beyond = std::abs (total) - wheelUnit;
    // Rounding up leaves a remainder of at most one unit, with the sign of the movement. A total
    // of 0.035 is 0.025 beyond the first unit, giving 3 units, a step of 0.006 and a remainder of
    // 0.005. A total of exactly one unit gives no step and is carried over whole.
    const auto units = beyond > 0.0 ? std::ceil (beyond / wheelUnit) : 0.0;
    const auto signedUnits = total < 0.0 ? -units : units;
    remainder = static_cast<float> (total - signedUnits * wheelUnit);
    return static_cast<float> (signedUnits * zoomPerUnit);
}

void MainTrackViewComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! juce::ModifierKeys::currentModifiers.isCommandDown())
        return;

    // The remainder is updated even when the resulting ratio is refused below.
    const auto step = takeZoomStep (wheel.deltaY, wheelRemainder);
    auto& port = getTrackViewPort();
    auto& content = getTrackComponent();
    // The spare sizes are measured before the new ratio is applied. With a spare width of 1000 and
    // the pointer 300 into the port, the view goes to 0.3 of its scroll range, which JUCE applies
    // to the lane's size after the zoom.
    const auto spareWidth = static_cast<float> (content.getWidth() - port.getWidth());
    const auto spareHeight = static_cast<float> (content.getHeight() - port.getHeight());
    const auto mouseX = event.getEventRelativeTo (this).position.x;
    const auto ratio = getZoomRatio() + step;

    // A step that would reach or pass a limit is dropped, not clamped: from 2.499, a step of 0.002
    // leaves the ratio at 2.499.
    if (! (0.4f < ratio && ratio < 2.5f))
        return;

    setZoomRatio (ratio);
    resized();
    port.recreateScrollbars();
    // A lane no wider (or higher) than the view has nowhere to scroll: show its start.
    port.setViewPositionProportionately (spareWidth > 0.0f ? (mouseX - static_cast<float> (port.getX())) / spareWidth : 0.0,
                                         spareHeight > 0.0f ? static_cast<float> (port.getY()) / spareHeight : 0.0);
    repaint();
}
} // namespace Tonvia::UI::Components
