/*
 * Arranges a lane's views on two rings around its centre and paints dashed circles and links
 * behind them. A view's index alone decides its place: 0 to 4 go on the inner ring, 5 to 15 on the
 * outer one, and later views are not placed here. The layout is computed from angles in
 * updateClipPositions, while paint reads a fixed table of centres, so the two must be changed
 * together.
 */
#include "UI/Base/ExploreTrackComponent.h"

#include "UI/Base/ChordComponent.h"
#include "UI/Style/Tooltips.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::UI::Components
{
namespace
{
// tileCentres holds the rounded positions for these radii. Index 1 lies at 90 + 72 = 162 degrees,
// and 75 times its cosine and sine gives -71 and 23.
constexpr float innerRadius = 75.0f, outerRadius = 160.0f;

// The tiles' centres relative to the circles' centre, and the lines between them.
constexpr std::array<juce::Point<int>, 16> tileCentres { { { 0, 75 }, { -71, 23 }, { -44, -61 }, { 44, -61 }, { 71, 23 }, { 0, -160 },
                                                          { 87, -135 }, { 146, -66 }, { 158, 23 }, { 121, 105 }, { 45, 154 }, { -45, 154 },
                                                          { -121, 105 }, { -158, 23 }, { -146, -66 }, { -87, -135 } } };
// Each pair indexes tileCentres, from an inner tile to an outer one, so no number may exceed 15.
// Tile 5 appears twice because it is joined to both 2 and 3.
constexpr std::array<std::pair<int, int>, 12> tileLines { { { 0, 10 }, { 0, 11 }, { 1, 12 }, { 1, 13 }, { 2, 14 }, { 2, 15 },
                                                           { 2, 5 }, { 3, 5 }, { 3, 6 }, { 3, 7 }, { 4, 8 }, { 4, 9 } } };

template <size_t size>
bool isAmong (const std::array<int, size>& positions, int index)
{
    return std::find (positions.begin(), positions.end(), index) != positions.end();
}

void strokeDashed (juce::Graphics& g, const juce::Path& path)
{
    const float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    // The stroke comes back as the outline of the dashes, three pixels on and three off, which is
    // why it is filled rather than stroked.
    juce::PathStrokeType (0.5f).createDashedStroke (dashed, path, dashes, 2);
    g.fillPath (dashed);
}
} // namespace

ExploreTrackComponent::~ExploreTrackComponent() = default;

bool ExploreTrackComponent::interestedInDraggedClip (ClipPtr)
{
    return false;
}

void ExploreTrackComponent::clipDropped (ClipPtr, juce::Point<int>, juce::Point<float>) {}

void ExploreTrackComponent::resized()
{
    // The base class goes first so that the ring positions replace any bounds it gives the views.
    TrackComponent::resized();
    updateClipPositions();
}

void ExploreTrackComponent::updateClipPositions()
{
    const auto width = getWidth(), height = getHeight();
    int index = 0;

    for (const auto& view : getClipComponents())
    {
        if (index == 16)
            break;

        if (auto* chord = dynamic_cast<ChordComponent*> (view.get()))
        {
            // Positions 0 and 5 are in neither list, so their tooltips are left as they are.
            if (isAmong (kDarkSideClips, index))
                chord->setTooltip (Tooltips::ChordExploreDark);
            else if (isAmong (kLightSideClips, index))
                chord->setTooltip (Tooltips::ChordExploreLight);

            chord->setIsRound (true);
        }

        // With y growing downwards, the inner ring starts straight below the centre at +90 degrees
        // and the outer one straight above it at -90.
        const auto inner = index < 5;
        const auto radius = inner ? innerRadius : outerRadius;
        const auto angle = inner ? static_cast<float> (index) * juce::MathConstants<float>::twoPi / 5.0f + juce::MathConstants<float>::halfPi
                                 : static_cast<float> (index - 5) * juce::MathConstants<float>::twoPi / 11.0f - juce::MathConstants<float>::halfPi;
        // Taking off 36, half the 72-pixel tile, centres the tile on its point: index 1 in a lane
        // 400 wide gets x = -71 + 200 - 36 = 93.
        const auto x = static_cast<int> (std::nearbyint (radius * std::cos (angle))) + width / 2 - 36;
        const auto y = static_cast<int> (std::nearbyint (radius * std::sin (angle))) + height / 2 - 36;
        view->setBounds (x, y, 72, 72);
        ++index;
    }
}

void ExploreTrackComponent::paint (juce::Graphics& g)
{
    const auto centre = juce::Point<float> (static_cast<float> (getWidth()) * 0.5f, static_cast<float> (getHeight()) * 0.5f);

    g.setColour (juce::Colours::white.withAlpha (0.3f));
    for (const auto radius : { innerRadius, outerRadius })
    {
        juce::Path circle;
        circle.addEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
        strokeDashed (g, circle);
    }

    // Truncating the centre matches the integer halves used for the tile bounds, so the lines meet
    // the tiles at odd sizes too.
    const auto origin = juce::Point<int> (static_cast<int> (centre.x), static_cast<int> (centre.y));
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    for (const auto& [from, to] : tileLines)
    {
        juce::Path line;
        line.startNewSubPath ((origin + tileCentres[static_cast<size_t> (from)]).toFloat());
        line.lineTo ((origin + tileCentres[static_cast<size_t> (to)]).toFloat());
        strokeDashed (g, line);
    }
}
} // namespace Tonvia::UI::Components
