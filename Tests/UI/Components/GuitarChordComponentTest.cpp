/*
 * Renders guitar chord charts off screen and probes small patches of pixels for the nut, dots,
 * rings, barres and finger numbers. Chart holds the component at a fixed size and repeats the
 * geometry of its painting, so tests can name a string and a fret space instead of pixels. Where a
 * colour probe is not enough, two whole images are compared to show that some input does or does
 * not matter. The selector is pressed with synthetic mouse events and checked through its index
 * and the reported changes.
 */
#include "UI/Components/GuitarChordComponent.h"

#include "Data/ChordPositionData.h"
#include "Data/InstrumentData.h"
#include "UI/Style/Colours.h"

#include "Support/ComponentRender.h"
#include "Support/MouseEvents.h"

#include <gtest/gtest.h>

namespace Tonvia::UI::Components
{
namespace
{
namespace Colours = Stylesheet::Colours;
using Tonvia::Test::anyPixelNear;

using Shape = std::shared_ptr<const Data::ChordPositionData>;

// A 10 px digit's strokes blend with the dot's grey (138) at their edges; the dot alone is far off.
constexpr int digitTolerance = 240;

// The lists hold one entry per string, lowest string first. Frets count from the nut and not from
// baseFret: fret 7 at base fret 5 belongs in space 7 - 5 = 2, the third. A fret of 0 is an open
// string and -1 a muted one.
Shape shape (std::vector<int> frets, std::vector<int> fingers, std::vector<int> openFingers, std::vector<int> barres, int baseFret = 1)
{
    auto made = std::make_shared<Data::ChordPositionData>();
    made->frets = std::move (frets);
    made->fingers = std::move (fingers);
    made->openFingers = std::move (openFingers);
    made->barres = std::move (barres);
    made->baseFret = baseFret;
    return made;
}

// An E major shape at the nut, an F barre chord, and A minor over E up at the fifth fret.
const Shape openE = shape ({ 0, 2, 2, 1, 0, 0 }, { 1, 3, 4, 2, 1, 1 }, { -1, 2, 3, 1, -1, -1 }, { 0, 0, 0, 0, 0, 0 });
// Barre and fingering agree in both finger lists, so this shape does not depend on which of them
// is drawn.
const Shape barreF = shape ({ 1, 3, 3, 2, 1, 1 }, { 1, 3, 4, 2, 1, 1 }, { 1, 3, 4, 2, 1, 1 }, { 1, 1, 1, 1, 1, 1 });
const Shape fifthFret = shape ({ -1, 7, 7, 5, 5, 5 }, { -1, 3, 4, 1, 1, 1 }, { -1, 3, 4, 1, 1, 1 }, { -1, -1, -1, 0, 0, 0 }, 5);

/** A chart at its design size and the geometry its paint uses: margin w/7, grid from y 29 + m. */
struct Chart
{
    // The 42 is an arbitrary uid that must come back with each reported position change.
    explicit Chart (GuitarChordComponent::Positions shapes, juce::String name = "E maj")
        : component (std::make_shared<const Data::InstrumentData>(), std::move (shapes), std::move (name), 42u)
    {
        component.setBounds (0, 0, 82, 151);
    }

    juce::Image render (const juce::String& name = {}) { return Tonvia::Test::renderComponent (component, name); }

    // At a width of 82 the margin is about 11.7, the grid 58.6 wide and its top at 40.7. These
    // values have to change along with the component's painting, or the probes miss their targets.
    static constexpr float m = 82.0f / 7.0f;
    static constexpr float side = 82.0f - 2.0f * m;
    static constexpr float top = 29.0f + m;
    // Five fret lines of 1 px leave four spaces of about 13.4 px.
    static constexpr float fretSpace = (side - 5.0f) / 4.0f;
    // Six string lines of 1 px leave five gaps of about 10.5 px.
    static constexpr float stringGap = (side - 6.0f) / 5.0f;

    // The middle of the string's line: string 0 is at about 12.2 and string 1 at 23.7.
    static float stringX (int string) { return m + static_cast<float> (string) * (1.0f + stringGap) + 0.5f; }
    // The middle of a space, past the fret line above it: space 0 is at about 48.4 and space 2 at
    // 77.2.
    static float spaceY (int space) { return top + static_cast<float> (space) * (1.0f + fretSpace) + 1.0f + fretSpace / 2.0f; }

    /** The inner part of the dot of a string in a fret space (0 = the first under the nut). */
    static juce::Rectangle<int> dot (int string, int space)
    {
        return juce::Rectangle<int> (5, 5).withCentre (juce::Point<float> (stringX (string), spaceY (space)).roundToInt());
    }

    /** Above the grid, where open rings and mutes are drawn. */
    static juce::Rectangle<int> aboveString (int string)
    {
        // The top rounds to 41, so this square covers y 29 to 35 and stays clear of the grid.
        return juce::Rectangle<int> (juce::roundToInt (stringX (string)) - 3, juce::roundToInt (top) - 12, 7, 7);
    }

    GuitarChordComponent component;
};

TEST (GuitarChordComponent, TheSelectorStepsThroughTheShapesAndWraps)
{
    Chart chart ({ openE, barreF, fifthFret });
    std::vector<std::pair<int, unsigned int>> reported;
    chart.component.onPositionChanged = [&reported] (int index, unsigned int uid) { reported.emplace_back (index, uid); };

    auto& selector = chart.component.getSelector();
    std::vector<int> shown;
    // Three presses on three shapes give the indices 1, 2 and 0, so the last one proves the wrap.
    for (int press = 0; press < 3; ++press)
    {
        selector.mouseDown (Tonvia::Test::mouseEventAt (selector, { 10.0f, 10.0f }));
        // The index counts from 0 and the pill from 1.
        shown.push_back (selector.getIndex() + 1);
    }

    EXPECT_EQ (shown, (std::vector<int> { 2, 3, 1 })) << "the pill reads P2, P3, P1";
    EXPECT_EQ (reported, (std::vector<std::pair<int, unsigned int>> { { 1, 42u }, { 2, 42u }, { 0, 42u } }));
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (8, 119, 66, 28));
}

TEST (GuitarChordComponent, AnOpenShapeShowsTheNutRingsAndTheOpenFingering)
{
    Chart chart ({ openE });
    const auto image = chart.render ("GuitarChord_open_E");

    EXPECT_TRUE (anyPixelNear (image, { 20, 39, 40, 2 }, Colours::ChordChartGrey, 6)) << "the nut";
    // Strings 0, 4 and 5 have fret 0: a ring above the grid and no dot in any of the four spaces.
    // The reduced probe of 3 px keeps further away from the dots of neighbouring strings.
    for (const auto string : { 0, 4, 5 })
    {
        EXPECT_TRUE (anyPixelNear (image, Chart::aboveString (string), Colours::ChordChartFinger, 20)) << "open ring on " << string;
        for (int space = 0; space < 4; ++space)
            EXPECT_FALSE (anyPixelNear (image, Chart::dot (string, space).reduced (1), Colours::ChordChartFinger, 20)) << string;
    }

    // Pairs of string and space, where the space is the fret less one: frets 2, 2 and 1 become 1,
    // 1 and 0.
    for (const auto& [string, space] : { std::pair { 1, 1 }, std::pair { 2, 1 }, std::pair { 3, 0 } })
    {
        EXPECT_TRUE (anyPixelNear (image, Chart::dot (string, space), Colours::ChordChartFinger, 20)) << string;
        EXPECT_TRUE (anyPixelNear (image, Chart::dot (string, space), Colours::ChordChartBlack, digitTolerance)) << "a finger number on " << string;
    }

    // With open strings the chart writes the open fingering, whatever the other list says.
    auto otherFingers = std::make_shared<Data::ChordPositionData> (*openE);
    // Changes a list that must not matter here, so the image has to stay identical.
    otherFingers->fingers = { 4, 4, 4, 4, 4, 4 };
    Chart same ({ otherFingers });
    EXPECT_TRUE (Tonvia::Test::sameImage (same.render(), image));

    // The counterpart: changing the open fingering must show, otherwise the comparison above would
    // prove little.
    auto otherOpen = std::make_shared<Data::ChordPositionData> (*openE);
    otherOpen->openFingers = { -1, 4, 4, -1, -1, -1 };
    Chart changed ({ otherOpen });
    EXPECT_FALSE (Tonvia::Test::sameImage (changed.render(), image));

    auto unfingered = std::make_shared<Data::ChordPositionData> (*openE);
    unfingered->openFingers = { -1, -1, -1, -1, -1, -1 };
    Chart blank ({ unfingered });
    // String 3 carries finger 1 in openE, so this probe is one that finds a digit when there is
    // one.
    EXPECT_FALSE (anyPixelNear (blank.render(), Chart::dot (3, 0), Colours::ChordChartBlack, digitTolerance)) << "finger -1 writes no number";
}

TEST (GuitarChordComponent, ABarreIsOneCapsuleWithItsFingerAtBothEnds)
{
    Chart chart ({ barreF }, "F maj");
    const auto image = chart.render ("GuitarChord_barre_F");

    // Between the strings, where only a capsule reaches.
    for (int string = 0; string < 5; ++string)
    {
        // The midpoint between two strings: for 0 and 1 it is 18, so the first probe is the single
        // pixel (18, 50).
        const auto between = juce::roundToInt ((Chart::stringX (string) + Chart::stringX (string + 1)) / 2.0f);
        EXPECT_TRUE (anyPixelNear (image, { between, juce::roundToInt (Chart::spaceY (0)) + 2, 1, 1 }, Colours::ChordChartFinger, 20)) << string;
    }

    EXPECT_TRUE (anyPixelNear (image, Chart::dot (0, 0), Colours::ChordChartBlack, digitTolerance));
    EXPECT_TRUE (anyPixelNear (image, Chart::dot (5, 0), Colours::ChordChartBlack, digitTolerance));
    // String 2 is inside the span of the barre but is itself fretted at 3, so its number belongs
    // further down.
    EXPECT_FALSE (anyPixelNear (image, Chart::dot (2, 0), Colours::ChordChartBlack, digitTolerance)) << "no number inside the capsule";

    // Frets 3, 3 and 2 become spaces 2, 2 and 1; these dots are drawn besides the capsule.
    for (const auto& [string, space] : { std::pair { 1, 2 }, std::pair { 2, 2 }, std::pair { 3, 1 } })
        EXPECT_TRUE (anyPixelNear (image, Chart::dot (string, space), Colours::ChordChartFinger, 20)) << string;
    // A spot without a dot, which shows that the probes do not match just anywhere.
    EXPECT_FALSE (anyPixelNear (image, Chart::dot (0, 2), Colours::ChordChartFinger, 20));
}

TEST (GuitarChordComponent, AShapeUpTheNeckShowsItsFretNumberAndMutes)
{
    Chart chart ({ fifthFret }, "A min/E");
    const auto image = chart.render ("GuitarChord_base_fret_5");

    // Row 39 alone, unlike the two rows probed for the open shape: the grid starts at 40.7, so row
    // 40 already touches its top line.
    EXPECT_FALSE (anyPixelNear (image, { 20, 39, 40, 1 }, Colours::ChordChartGrey, 6)) << "no nut";
    // The patch covers the left margin beside the first space, x 0 to 10 from y 41 down.
    EXPECT_TRUE (anyPixelNear (image, { 0, juce::roundToInt (Chart::top), juce::roundToInt (Chart::m) - 1, juce::roundToInt (Chart::fretSpace) },
                               Colours::ChordChartGrey.brighter (0.25f), 30))
        << "the number 5 left of the first space";

    EXPECT_TRUE (anyPixelNear (image, Chart::aboveString (0), Colours::ChordChartFinger, 20)) << "the muted string's cross";
    // A muted string gets its cross above the grid and no dot in any space.
    for (int space = 0; space < 4; ++space)
        EXPECT_FALSE (anyPixelNear (image, Chart::dot (0, space).reduced (1), Colours::ChordChartFinger, 20));

    EXPECT_TRUE (anyPixelNear (image, Chart::dot (1, 2), Colours::ChordChartFinger, 20)) << "fret 7 in the third space";
    EXPECT_TRUE (anyPixelNear (image, Chart::dot (4, 0), Colours::ChordChartFinger, 20)) << "fret 5 in the first";
}

TEST (GuitarChordComponent, FretsOutsideTheGridAndIndicesOutsideTheShapesDrawNothingStray)
{
    // Fret 5 at base fret 1 lies one space below the four shown; validate() lets it through.
    Chart low ({ shape ({ 5, -1, -1, -1, -1, -1 }, { 1, -1, -1, -1, -1, -1 }, { 1, -1, -1, -1, -1, -1 }, { 0, 0, 0, 0, 0, 0 }) });
    const auto image = low.render();
    // The grid ends at about 99.3, so the probe runs from y 100 to 118, just above the selector,
    // which starts at 119.
    const auto gridBottom = juce::roundToInt (Chart::top + Chart::side) + 1;
    EXPECT_FALSE (anyPixelNear (image, { 0, gridBottom, 82, 119 - gridBottom }, Colours::ChordChartFinger, 20));

    Chart three ({ openE, barreF, fifthFret });
    const auto first = three.render();
    // An index past the end falls back to the first shape. It does not wrap, which would give 5 %
    // 3 = 2.
    three.component.setPositionIndex (5);
    EXPECT_EQ (three.component.getSelector().getIndex(), 0) << "P1";
    EXPECT_TRUE (Tonvia::Test::sameImage (three.render(), first));

    Chart none ({});
    // With no shapes there is nothing to step to, so a press must leave the index at 0.
    none.component.getSelector().mouseDown (Tonvia::Test::mouseEventAt (none.component.getSelector(), { 5.0f, 5.0f }));
    EXPECT_EQ (none.component.getSelector().getIndex(), 0);
    // The patch spans y 30 to 114, where the grid would be, and stops before the selector.
    EXPECT_FALSE (Tonvia::Test::anyPainted (none.render(), { 0, 30, 82, 85 })) << "only the label without shapes";
}
} // namespace
} // namespace Tonvia::UI::Components
