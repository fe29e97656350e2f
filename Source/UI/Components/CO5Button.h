#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** One key of the circle of fifths: a round button named after its key. A key of the Browse
    scale can be marked as the origin of a modulation, drawn dashed in its own colours. */
class CO5Button : public juce::TextButton
{
public:
    /** The ring the key sits on. */
    enum Type
    {
        Major = 0,
        Minor = 1
    };

    /** A key on pitch class 0 to 11 of the note catalogue. */
    CO5Button (int pitchClass, Type type);

    /** The key's pitch class. */
    int getPitchClass() const noexcept { return pitchClass; }

    /** Whether the key is on the inner (minor) ring. */
    Type getType() const noexcept { return type; }

    /** Marks the key as the origin of a modulation (drawn so while not toggled on); repaints. */
    void setOriginMode (bool shouldBeOrigin);

    /** Whether the key is marked as the origin. */
    bool isOriginMode() const noexcept { return originMode; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The circle a key or the centre button draws in its bounds: 1 px in, the smaller side wide,
        centred. */
    static juce::Rectangle<float> circleArea (juce::Rectangle<int> bounds);

private:
    const int pitchClass;
    const Type type;
    bool originMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CO5Button)
};
} // namespace Tonvia::UI::Components
