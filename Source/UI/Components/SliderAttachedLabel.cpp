/*
 * Shows the text an emitter sends and dresses the label's text editor while it is open. Text comes
 * in through textChanged. When the editor opens, the text is reduced to a bare number; when it
 * closes, the label's text goes to the emitter, which is then told to hide it.
 */
#include "UI/Components/SliderAttachedLabel.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Components
{
namespace Colours = Stylesheet::Colours;

SliderAttachedLabel::SliderAttachedLabel (Utility::ControlAttachedLabelEmitter& source) : emitter (source)
{
    emitter.addListener (this);
    label.addListener (this);
    addAndMakeVisible (label);
    label.setColour (juce::Label::textColourId, Colours::LabelDefault);
    label.setFont (Stylesheet::getInterMedium().withHeight (fontHeight));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, true, true);
    label.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (true, false);
}

// Undoes both registrations made in the constructor, so that neither source calls a destroyed
// listener.
SliderAttachedLabel::~SliderAttachedLabel()
{
    emitter.removeListener (this);
    label.removeListener (this);
}

void SliderAttachedLabel::textChanged (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    repaint();
}

void SliderAttachedLabel::resized() { label.setBounds (getLocalBounds()); }

void SliderAttachedLabel::mouseDoubleClick (const juce::MouseEvent&) {}

// Drops the unit and turns kilohertz into hertz: "1.5 kHz" becomes "1500", "-6.4 dB" stays "-6.4".
// Whole numbers lose their decimals, others keep one, and text without a leading number gives "0".
juce::String SliderAttachedLabel::getEditableNumber (const juce::String& text)
{
    auto number = text.getDoubleValue();

    if (text.containsIgnoreCase ("khz"))
        number *= 1000.0;

    return juce::approximatelyEqual (std::fmod (number, 1.0), 0.0) ? juce::String (juce::roundToInt (number))
                                                                   : juce::String (number, 1);
}

void SliderAttachedLabel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // Set before the styling, since the apply calls below restyle the text the editor holds at
    // that moment.
    editor.setText (getEditableNumber (editor.getText()), false);
    editor.selectAll();
    editor.removeColour (juce::TextEditor::textColourId);
    editor.applyFontToAllText (Stylesheet::getInterMedium().withHeight (fontHeight));
    editor.applyColourToAllText (Colours::LabelDefault);
    editor.setMultiLine (false);
    editor.setJustification (juce::Justification::centred);
    // Negative borders enlarge the text area by one pixel at the bottom and two at the right.
    editor.setBorder ({ 0, 0, -1, -2 });
    editor.setIndents (0, 0);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
}

void SliderAttachedLabel::editorHidden (juce::Label*, juce::TextEditor&)
{
    emitter.setValueFromText (label.getText());
    emitter.hideText();
}

void SliderAttachedLabel::labelTextChanged (juce::Label*) {}
} // namespace Tonvia::UI::Components
