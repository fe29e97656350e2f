#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Layout
{
/** One credit of the About page: a heading right-aligned in the left 40 % and the names
    left-aligned in the rest. */
class CreditEntry : public juce::Component
{
public:
    CreditEntry() = default;
    ~CreditEntry() override = default;

    /** The heading, in `LabelDefault`. */
    juce::String heading;
    /** The names, in `LabelActive`. */
    juce::String names;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreditEntry)
};
} // namespace Tonvia::UI::Layout
