#pragma once

#include "UI/Utility/ControlAttachedLabelEmitter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tonvia::UI::Components
{
/** The small text under a slider: its name while idle, its value while hovered or changing.
    The slider (the emitter) must outlive the label. */
class SliderAttachedLabel : public juce::Component,
                            public Utility::ControlAttachedLabelEmitter::Listener,
                            public juce::Label::Listener
{
public:
    /** Registers with the emitter, which sends the current text at once. */
    explicit SliderAttachedLabel (Utility::ControlAttachedLabelEmitter& emitter);
    ~SliderAttachedLabel() override;

    /** Shows the text. */
    void textChanged (const juce::String& text) override;

    void resized() override;

    /** Consumed: a double-click does not open the editor. */
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Starts the editor with the bare number (kHz as Hz), all selected. */
    void editorShown (juce::Label*, juce::TextEditor& editor) override;

    /** Hands the typed text to the slider; the name returns after the delay. */
    void editorHidden (juce::Label*, juce::TextEditor& editor) override;

    void labelTextChanged (juce::Label*) override;

    /** The inner label, for the framework's accessibility and for tests. */
    juce::Label& getLabel() noexcept { return label; }

    /** The number an editor starts with: a kHz text times 1000, whole numbers without decimals. */
    static juce::String getEditableNumber (const juce::String& text);

private:
    Utility::ControlAttachedLabelEmitter& emitter;
    juce::Label label;
    float fontHeight = 12.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderAttachedLabel)
};
} // namespace Tonvia::UI::Components
