/*
 * Draws one shape of a chord as a fretboard chart and lets a pill step through the other shapes. A
 * press on the pill runs stepPosition, which advances the index, tells the owner and returns the
 * new index for the pill to show. Painting starts with the label's background and stops there if
 * shownPosition finds nothing drawable. Otherwise a Grid is computed from the bounds, and the base
 * fret, the barres and the single strings are drawn from the same measures. Dots are divided
 * between the last two passes: frets listed as barres belong to drawBarres, and drawStrings skips
 * them.
 */
#include "UI/Components/GuitarChordComponent.h"

#include "Data/ChordPositionData.h"
#include "Data/InstrumentData.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

#include <algorithm>

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

/** The chart's measures for the component's width: margin, grid side, fret space and string gap. */
struct GuitarChordComponent::Grid
{
    // Lines are one pixel thick and are subtracted before the rest is shared out. A width of 70
    // with 6 strings and 4 frets gives margin 10, side 50, fret space (50 − 5) / 4 = 11.25 and
    // string gap (50 − 6) / 5 = 8.8. It needs at least two strings and one fret to avoid dividing
    // by zero, which shownPosition ensures.
    Grid (juce::Rectangle<float> bounds, int numStrings, int numFrets)
        : x0 (bounds.getX()), y0 (bounds.getY()), width (bounds.getWidth()), margin (width / 7.0f),
          side (juce::jmax (width - 2.0f * margin, 0.0f)), left (x0 + margin), top (y0 + 29.0f + margin),
          fretSpace ((side - static_cast<float> (numFrets + 1)) / static_cast<float> (numFrets)),
          stringGap ((side - static_cast<float> (numStrings)) / static_cast<float> (numStrings - 1)),
          frets (numFrets)
    {
    }

    // The half pixel gives the middle of the string's line, so dots and marks centre on it.
    float stringX (int string) const { return left + static_cast<float> (string) * (1.0f + stringGap) + 0.5f; }

    /** Whether fret v of a shape at the base fret falls in a space of the grid. */
    bool shows (int fret, int baseFret) const { return fret - baseFret >= 0 && fret - baseFret < frets; }

    juce::Rectangle<float> dot (int string, int fret, int baseFret) const
    {
        // The middle of the fret's space, below its upper line. At base fret 5, fret 5 falls in
        // the first space and fret 6 in the second.
        const auto y = top + static_cast<float> (fret - baseFret) * (1.0f + fretSpace) + 1.0f + fretSpace / 2.0f;
        return juce::Rectangle<float> (0.7f * fretSpace, 0.7f * fretSpace).withCentre ({ stringX (string), y });
    }

    // Members are initialised in this order, and later ones are computed from earlier ones, so
    // width must stay before margin, margin before side, and side before the two gaps.
    float x0, y0, width, margin, side, left, top, fretSpace, stringGap;
    int frets;
};

namespace
{
// Grid adds the same 29 to its top as a literal; the two must change together, or the nut parts
// from the grid.
constexpr int chartTop = 29;

void drawFinger (juce::Graphics& g, juce::Rectangle<float> dot, int finger)
{
    // A negative finger means no digit, which includes the −1 that entry returns past the end of a
    // list.
    if (finger < 0)
        return;

    g.setColour (Colours::ChordChartBlack);
    g.setFont (g.getCurrentFont().withHeight (10.0f));
    g.drawText (juce::String (finger), dot, juce::Justification::centred, true);
}

void fillDot (juce::Graphics& g, juce::Rectangle<float> dot, float corner, int finger)
{
    g.setColour (Colours::ChordChartFinger);
    g.fillRoundedRectangle (dot, corner);
    drawFinger (g, dot, finger);
}

// Lets shape lists be shorter than the number of strings: the −1 reads as a muted string, no barre
// or no finger, depending on the list.
int entry (const std::vector<int>& list, size_t index)
{
    return index < list.size() ? list[index] : -1;
}
} // namespace

// The label is built from the chordName member, not the moved-from parameter, so chordName must
// stay declared before label.
GuitarChordComponent::GuitarChordComponent (std::shared_ptr<const Data::InstrumentData> chartInstrument, Positions shapes,
                                            juce::String name, unsigned int uid)
    : instrument (std::move (chartInstrument)), positions (std::move (shapes)), chordName (std::move (name)), label (chordName),
      clipUid (uid)
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (Stylesheet::getInterMedium().withHeight (12.0f));
    label.setColour (juce::Label::textColourId, Colours::LabelActive);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    selector.setIndex (positionIndex);
    addAndMakeVisible (selector);
    // The pill stores the returned index itself, so stepPosition does not update it.
    selector.onSelect = [this] { return stepPosition(); };
}

GuitarChordComponent::~GuitarChordComponent() = default;

int GuitarChordComponent::stepPosition()
{
    // Wraps to the first shape: with three shapes, 2 is followed by 0. Without shapes the index
    // stays 0.
    positionIndex = positionIndex + 1 < static_cast<int> (positions.size()) ? positionIndex + 1 : 0;
    // The owner hears of every step, even when a single shape leaves the index at 0. It must not
    // delete the chart from this callback, since members are still used afterwards.
    if (onPositionChanged)
        onPositionChanged (positionIndex, clipUid);
    repaint();
    return positionIndex;
}

void GuitarChordComponent::setPositionIndex (int index)
{
    // A remembered index may outlive the shapes it counted (the clip's chord changed).
    positionIndex = juce::isPositiveAndBelow (index, static_cast<int> (positions.size())) ? index : 0;
    selector.setIndex (positionIndex);
    repaint();
}

const Data::ChordPositionData* GuitarChordComponent::shownPosition() const
{
    // Besides missing data, this rejects the counts that would make Grid divide by zero. The
    // pointer returned below stays owned by positions.
    if (instrument == nullptr || instrument->fretsOnChord <= 0 || instrument->strings < 2 || positions.empty())
        return nullptr;

    return positions[static_cast<size_t> (juce::isPositiveAndBelow (positionIndex, static_cast<int> (positions.size())) ? positionIndex : 0)].get();
}

void GuitarChordComponent::mouseEnter (const juce::MouseEvent&)
{
    label.scrollLabelStart();
}

void GuitarChordComponent::mouseExit (const juce::MouseEvent&)
{
    label.scrollLabelStop();
}

void GuitarChordComponent::resized()
{
    labelArea = { 4, 0, 74, 21 };
    label.setBounds (8, 0, 66, 21);

    const auto bounds = getLocalBounds();
    const auto height = juce::jmax (bounds.getHeight(), 4);
    const auto shown = juce::jmin (height - 4, 28);
    // The pill is always 28 high and is centred on the room left above a 4 pixel bottom margin. At
    // height 140 its top is at 108; at height 20 only 16 pixels are left, so it starts at −6 and
    // sticks out equally on both sides.
    selector.setBounds ((bounds.getWidth() - 66) / 2 + bounds.getX(), bounds.getY() + height - 4 - (shown + (28 - shown) / 2), 66, 28);
}

void GuitarChordComponent::paint (juce::Graphics& g)
{
    // The colours are indexed by Type, so their order must match the enum's values.
    static const juce::Colour typeColours[] { Colours::ChordMainInScale, Colours::ChordMainOutScale, Colours::ChordMainOutSet };
    g.setColour (juce::isPositiveAndBelow (static_cast<int> (type), 3) ? typeColours[type] : juce::Colours::red);
    g.fillRoundedRectangle (labelArea.toFloat(), 4.0f);

    const auto* shape = shownPosition();
    if (shape == nullptr)
        return;

    const auto numStrings = instrument->strings;
    const auto numFrets = instrument->fretsOnChord;
    const Grid grid (getLocalBounds().toFloat(), numStrings, numFrets);

    g.setColour (Colours::ChordChartGrey);
    // One line more than there are frets, since the last space needs a lower edge too.
    for (int fret = 0; fret <= numFrets; ++fret)
        g.drawRect (juce::Rectangle<float> (grid.left, grid.top + static_cast<float> (fret) * (1.0f + grid.fretSpace), grid.side, 1.0f), 1.0f);
    for (int string = 0; string < numStrings; ++string)
        g.drawRect (juce::Rectangle<float> (grid.stringX (string) - 0.5f, grid.top, 1.0f, grid.side), 1.0f);

    drawBaseFret (g, grid, *shape);

    // The open fingering applies only at base fret 1 and when at least one string is played open.
    const auto playsOpen = std::find (shape->frets.begin(), shape->frets.end(), 0) != shape->frets.end();
    const auto& fingers = shape->baseFret == 1 && playsOpen ? shape->openFingers : shape->fingers;
    drawBarres (g, grid, *shape, fingers);
    drawStrings (g, grid, *shape, fingers);
}

void GuitarChordComponent::drawBaseFret (juce::Graphics& g, const Grid& grid, const Data::ChordPositionData& shape) const
{
    const auto m = grid.margin;
    if (shape.baseFret == 1)
    {
        // With a margin of 10 the nut is 51 wide against a grid of 50, and starts one pixel above
        // the grid's top line.
        const juce::Rectangle<float> nut (grid.x0 + 0.95f * m, grid.y0 + chartTop + 0.9f * m, juce::jmax (grid.width - 1.9f * m, 0.0f),
                                          juce::jmin (3.0f, juce::jmax (78.0f - 1.8f * m, 0.0f)));
        g.setColour (Colours::ChordChartGrey);
        g.fillRoundedRectangle (nut, 0.25f * nut.getHeight());
        return;
    }

    // One pixel less room when a dot on the first string sits in the first space beside the number.
    const auto nudge = entry (shape.frets, 0) == 1 ? 1.0f : 0.0f;
    // The number is right-aligned beside the first fret space. With a margin of 10 and no nudge
    // its area ends at 6.5, short of the grid's left edge at 10.
    const juce::Rectangle<float> area (grid.x0 - 3.0f, grid.top + 1.0f, juce::jmin (grid.width, 0.95f * m - nudge),
                                       juce::jmin (juce::jmax (77.0f - m, 0.0f), grid.fretSpace));
    g.setColour (Colours::ChordChartGrey.brighter (0.25f));
    g.setFont (g.getCurrentFont().withHeight (m / 1.1f));
    g.drawText (juce::String (shape.baseFret), area, juce::Justification::centredRight, true);
}

void GuitarChordComponent::drawBarres (juce::Graphics& g, const Grid& grid, const Data::ChordPositionData& shape,
                                       const std::vector<int>& fingers) const
{
    const auto numStrings = static_cast<size_t> (instrument->strings);
    // Half the side of a dot, which is 0.7 of the fret space, so a single square dot comes out
    // round.
    const auto corner = 0.35f * grid.fretSpace;

    for (size_t k = 0; k < numStrings; ++k)
    {
        const auto barre = entry (shape.barres, k);
        // Entries below 1 name no barre, and a barre outside the visible frets is not drawn.
        if (barre < 1 || ! grid.shows (barre, shape.baseFret))
            continue;

        std::vector<int> singles, covered;
        auto barreStarted = false;
        for (size_t j = 0; j < numStrings; ++j)
        {
            // The bar may begin only at the first string with an entry in barres, whichever fret
            // that entry names. For frets 2 2 4 4 4 2 and barres −1 2, strings 1 and 5 are covered
            // and string 0 stays a single dot.
            barreStarted = barreStarted || entry (shape.barres, j) != -1;
            if (entry (shape.frets, j) == barre)
                (barreStarted ? covered : singles).push_back (static_cast<int> (j));
        }

        if (singles.empty() && covered.empty())
            continue;

        if (! covered.empty())
        {
            const auto first = grid.dot (covered.front(), barre, shape.baseFret);
            const auto last = grid.dot (covered.back(), barre, shape.baseFret);
            // The bar spans from the first to the last covered string, including strings between
            // them that are fretted higher. It gets no digit of its own; the digits go on its two
            // ends.
            fillDot (g, first.getUnion (last), corner, -1);
            drawFinger (g, first, entry (fingers, static_cast<size_t> (covered.front())));
            // With one covered string both ends are the same dot, so its digit is drawn once.
            if (covered.size() > 1)
                drawFinger (g, last, entry (fingers, static_cast<size_t> (covered.back())));
        }

        for (const auto string : singles)
            fillDot (g, grid.dot (string, barre, shape.baseFret), corner, entry (fingers, static_cast<size_t> (string)));
    }
}

void GuitarChordComponent::drawStrings (juce::Graphics& g, const Grid& grid, const Data::ChordPositionData& shape,
                                        const std::vector<int>& fingers) const
{
    const auto s = grid.stringGap;
    const auto f = grid.fretSpace;
    // The common lower edge of the crosses and rings, clear of the grid and the nut.
    const auto above = grid.top - 6.0f;

    for (size_t j = 0; j < static_cast<size_t> (instrument->strings); ++j)
    {
        const auto x = grid.stringX (static_cast<int> (j));
        const auto fret = entry (shape.frets, j);
        // Set again for each string because drawFinger leaves the digit's colour behind.
        g.setColour (Colours::ChordChartFinger);

        if (fret < 0)
        {
            g.drawLine (x - 0.25f * s, above - 0.5f * s, x + 0.25f * s, above, 2.0f);
            g.drawLine (x + 0.25f * s, above - 0.5f * s, x - 0.25f * s, above, 2.0f);
        }
        else if (fret == 0)
        {
            g.drawEllipse (x - 0.175f * f, above - 0.35f * f, 0.35f * f, 0.35f * f, 2.0f);
        }
        else if (grid.shows (fret, shape.baseFret) && std::find (shape.barres.begin(), shape.barres.end(), fret) == shape.barres.end())
        {
            // Only visible frets that no barre lists get here; a fret beyond the grid leaves its
            // string unmarked.
            const auto dot = grid.dot (static_cast<int> (j), fret, shape.baseFret);
            g.fillEllipse (dot);
            drawFinger (g, dot, entry (fingers, j));
        }
    }
}
} // namespace Tonvia::UI::Components
