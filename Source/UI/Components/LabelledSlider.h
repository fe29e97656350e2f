#pragma once

#include "UI/Utility/ControlAttachedLabelEmitter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** What the value sliders share: a framework slider without text box that publishes its name
    and value text for a separate label, draws at half opacity when disabled and drags a third as
    fast while Shift is held. Subclasses say how far a drag goes and what the value text is. */
class LabelledSlider : public juce::Slider,
                       public Utility::ControlAttachedLabelEmitter
{
public:
    /** Thumb snapping is off; the name text is shown while idle, 500 ms after the mouse leaves. */
    LabelledSlider (SliderStyle style, const juce::String& nameText);

    /** Sets the drag distances: pixels for the whole range, without and with Shift. */
    void setDragDistances (float normal, float fine);

    /** Whether the running drag has Shift held. */
    bool isFineDrag() const noexcept { return fine; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void valueChanged() override;

    /** Parses the text with the slider's own conversion and shows the value. */
    void setValueFromText (const juce::String& text) override;

    /** Sets the drag distances from a track length: the whole track, three times it with Shift;
        never below a pixel, so a drag always moves. */
    void setDragDistancesFromTrack (float trackLength);

protected:
    /** The text shown while the slider is hovered or changing. */
    virtual juce::String getValueText() const;

private:
    void applyDragDistance();

    bool fine = false;
    float fineDistance = 600.0f;
    float normalDistance = 200.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelledSlider)
};
} // namespace Tonvia::UI::Components
