#pragma once

#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace Tonvia::UI::Components
{
/** The main editor's page selector: three interlocking image segments (Browse, Create,
    Arrange) that follow a choice parameter. A press writes the parameter; the selection changes
    only when the parameter does.

    The parameter may change on the audio thread (host automation), so the toggle follows it
    through a parameter attachment, which calls it on the message thread only. */
class ThreeWayToggle : public juce::Component,
                       public IAttachment::Observer,
                       public juce::SettableTooltipClient
{
public:
    /** Follows the parameter; with an empty identifier it shows Browse and ignores presses. */
    ThreeWayToggle (ParameterManager& manager, const juce::String& parameterID);
    ~ThreeWayToggle() override;

    /** Segment rectangles for a width: thirds of (width − 14), each 14 wider so the images' 7-pixel
        margins overlap. */
    static std::array<juce::Rectangle<float>, 3> getSegmentBounds (juce::Rectangle<int> bounds);

    /** The segment whose hit area (its rectangle less 7 pixels at each side) holds x, or -1. */
    int getSegmentAt (float x) const;

    /** The selected segment: 0 Browse, 1 Create, 2 Arrange. */
    int getSelectedSegment() const noexcept { return selected; }

    /** Message thread: selects the segment the value names. */
    void onAttachmentParameterChanged (IAttachment& source, float value, bool startsNewStep) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Over a segment's hit area the tooltip becomes that page's; elsewhere it keeps its last text. */
    void mouseEnter (const juce::MouseEvent&) override;

    /** As `mouseEnter`. */
    void mouseMove (const juce::MouseEvent&) override;

private:
    void follow (float value);
    void followPointer (float x);

    const juce::String parameterID;
    ParameterManagerAttachment attachment;
    std::optional<Sequencer::ScopedObserver<ThreeWayToggle, IAttachment>> observer;
    int selected = 0;
    std::array<juce::Rectangle<float>, 3> segments;
    std::array<juce::Image, 3> onImages, offImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeWayToggle)
};
} // namespace Tonvia::UI::Components
