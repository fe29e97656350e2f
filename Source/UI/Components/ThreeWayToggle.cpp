/*
 * Shows three overlapping image segments and ties the selected one to a parameter. A press only
 * writes the parameter; the value comes back through the attachment's observer to follow, which
 * repaints if the segment changed. Painting and hit testing share the rectangles set in resized,
 * so no segment can be hit before the first layout.
 */
#include "UI/Components/ThreeWayToggle.h"

#include "UI/Style/Tooltips.h"

#include <ImagesData.h>

namespace Tonvia::UI::Components
{
namespace Images = Assets::Images;

namespace
{
// Half of the 14 pixels that getSegmentBounds adds to each segment, so the two must change
// together.
constexpr float margin = 7.0f;

juce::Image image (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }
} // namespace

ThreeWayToggle::ThreeWayToggle (ParameterManager& parameters, const juce::String& identifier)
    : parameterID (identifier),
      attachment (parameters, identifier),
      onImages { image (Images::browse_tab_on_png, Images::browse_tab_on_pngSize),
                 image (Images::create_tab_on_png, Images::create_tab_on_pngSize),
                 image (Images::arrange_tab_on_png, Images::arrange_tab_on_pngSize) },
      offImages { image (Images::browse_tab_off_png, Images::browse_tab_off_pngSize),
                  image (Images::create_tab_off_png, Images::create_tab_off_pngSize),
                  image (Images::arrange_tab_off_png, Images::arrange_tab_off_pngSize) }
{
    if (parameterID.isNotEmpty())
    {
        // Takes the current value first, so the right segment shows before any change is reported.
        follow (parameters.getValue (parameterID));
        observer.emplace (*this, attachment);
    }
}

ThreeWayToggle::~ThreeWayToggle()
{
    // The observer refers to both this toggle and the attachment, so it goes before either is torn
    // down.
    observer.reset();
}

std::array<juce::Rectangle<float>, 3> ThreeWayToggle::getSegmentBounds (juce::Rectangle<int> bounds)
{
    // The last segment absorbs the remainder of the division. At width 316, c is 302 and d is 100:
    // the segments start at 0, 100 and 200 and are 114, 114 and 116 wide, ending exactly at 316.
    const auto c = juce::jmax (0, bounds.getWidth() - 14);
    const auto d = c / 3;
    std::array<juce::Rectangle<float>, 3> result;

    for (auto i = 0; i < 3; ++i)
        result[static_cast<size_t> (i)] = juce::Rectangle<int> (bounds.getX() + i * d, bounds.getY(),
                                                                (i == 2 ? c - 2 * d : d) + 14, bounds.getHeight())
                                              .toFloat();

    return result;
}

int ThreeWayToggle::getSegmentAt (float x) const
{
    for (auto i = 0; i < 3; ++i)
    {
        const auto& segment = segments[static_cast<size_t> (i)];

        // Without their margins neighbours meet but do not overlap: for segments 114 wide starting
        // at 0 and 100, the first takes 7 up to 107 and the second starts at 107. The outermost 7
        // pixels at both ends hit nothing.
        if (x >= segment.getX() + margin && x < segment.getRight() - margin)
            return i;
    }

    return -1;
}

void ThreeWayToggle::onAttachmentParameterChanged (IAttachment&, float value, bool)
{
    follow (value);
}

void ThreeWayToggle::follow (float value)
{
    // The value is truncated, so 1.9 selects segment 1. There is no range check: a value of 3 or
    // more leaves all three segments drawn as off.
    if (const auto segment = static_cast<int> (value); segment != selected)
    {
        selected = segment;
        repaint();
    }
}

void ThreeWayToggle::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < segments.size(); ++i)
        g.drawImage (static_cast<int> (i) == selected ? onImages[i] : offImages[i], segments[i],
                     juce::RectanglePlacement::fillDestination);
}

void ThreeWayToggle::resized() { segments = getSegmentBounds (getLocalBounds()); }

void ThreeWayToggle::mouseDown (const juce::MouseEvent& e)
{
    if (parameterID.isEmpty())
        return;

    if (const auto segment = getSegmentAt (e.position.x); segment >= 0)
        attachment.setValue (static_cast<float> (segment), true, false);
}

// The pointer can arrive without a move: when the tip's own window vanishes from under it, the
// display tells the toggle only that the pointer entered, at the spot it jumped to.
void ThreeWayToggle::mouseEnter (const juce::MouseEvent& e) { followPointer (e.position.x); }

void ThreeWayToggle::mouseMove (const juce::MouseEvent& e) { followPointer (e.position.x); }

void ThreeWayToggle::followPointer (float x)
{
    // In segment order, since the hit segment is the index.
    static const std::array<const juce::String*, 3> tooltips { &Tooltips::Browse, &Tooltips::Create, &Tooltips::Arrange };

    if (const auto segment = getSegmentAt (x); segment >= 0)
        setTooltip (*tooltips[static_cast<size_t> (segment)]);
}
} // namespace Tonvia::UI::Components
