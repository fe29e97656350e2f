/*
 * Paints the key column one row per pitch, from the highest down, and tints the keys that belong
 * to the current scale or chord. The fold mode and the scale are read afresh at paint time, so a
 * change of either needs only a repaint. Just the chord notes are stored here; the note grid hands
 * them in through setChordNotes.
 */
#include "UI/Layout/MIDIKeysComponent.h"

#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Style/Colours.h"
#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Layout
{
namespace
{
const juce::String foldKeysId { "fold_keys" };
}

MIDIKeysComponent::MIDIKeysComponent (Plugin::PluginAudioProcessor& processorToUse)
    : processor (processorToUse), browse (processorToUse.getBrowseState())
{
    processor.getParameterManager().addParameterListener (foldKeysId, this);
    browse.removeListener (this);
    browse.addListener (this);
}

MIDIKeysComponent::~MIDIKeysComponent()
{
    cancelPendingUpdate();
    browse.removeListener (this);
    processor.getParameterManager().removeParameterListener (foldKeysId, this);
}

void MIDIKeysComponent::setChordNotes (std::vector<Sequencer::TransformedNote> notes)
{
    chordNotes = std::move (notes);
    repaint();
}

juce::String MIDIKeysComponent::getKeyLabel (int pitch)
{
    // Only C keys have a label, and the octave counts from the lowest row: pitch 60 gives (60 -
    // 24) / 12, so "C3".
    if (pitch % 12 != 0 || pitch < lowestShownPitch || pitch > highestShownPitch)
        return {};

    return "C" + juce::String ((pitch - lowestShownPitch) / 12);
}

bool MIDIKeysComponent::isHighlighted (int pitch, int foldMode) const
{
    if (foldMode == 1)
    {
        const auto scale = browse.getScale();
        return scale != nullptr && scale->containsPitch (pitch % 12);
    }

    // Compares pitch classes, so one chord note lights its key in every octave: 64 and 76 both
    // leave 4.
    if (foldMode == 2)
        return std::any_of (chordNotes.begin(), chordNotes.end(), [pitch] (const auto& note) { return note.noteKey % 12 == pitch % 12; });

    return false;
}

void MIDIKeysComponent::paint (juce::Graphics& g)
{
    const auto foldMode = juce::roundToInt (processor.getParameterManager().getValue (foldKeysId));
    const auto font = Stylesheet::getInterMedium().withHeight (rowHeight);

    for (int row = 0; row < numRows; ++row)
    {
        const auto pitch = highestShownPitch - row;
        const auto black = BLACK_NOTE_ARRAY[static_cast<size_t> (pitch % 12)];
        auto colour = black ? Stylesheet::Colours::MidiEditorBlackNoteKey : Stylesheet::Colours::MidiEditorWhiteNoteKey;

        if (isHighlighted (pitch, foldMode))
            colour = colour.interpolatedWith (Stylesheet::Colours::MidiEditorKeyInScale, 0.5f);

        // The row gives up one pixel as a gap; jmax keeps the height from going negative while
        // rows are under a pixel high, as before the first layout.
        const juce::Rectangle<float> key { 0.0f, static_cast<float> (row) * rowHeight, 36.0f, juce::jmax (0.0f, rowHeight - 1.0f) };
        juce::Path shape;
        shape.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(), 2.0f, 2.0f, false, true, false, true);
        g.setColour (colour);
        g.fillPath (shape);

        if (const auto label = getKeyLabel (pitch); label.isNotEmpty())
        {
            g.setColour (Stylesheet::Colours::MidiEditorNoteLabel);
            g.setFont (font);
            g.drawText (label, key.withTrimmedRight (3.0f), juce::Justification::centredRight, false);
        }
    }
}

void MIDIKeysComponent::resized()
{
    rowHeight = static_cast<float> (getHeight()) / static_cast<float> (numRows);
}

void MIDIKeysComponent::selectedScaleChanged (State::Browse::ScalePtr)
{
    repaint();
}

void MIDIKeysComponent::parameterChanged (const juce::String& parameterID, float)
{
    // The async update moves the repaint to the message thread, whichever thread reports the
    // parameter.
    if (parameterID == foldKeysId)
        triggerAsyncUpdate();
}

void MIDIKeysComponent::handleAsyncUpdate()
{
    repaint();
}
} // namespace Tonvia::UI::Layout
