/*
 * Draws one fretboard tile from the state flags held on the component. The flags are plain public
 * fields, so code that changes one must also call repaint() for it to show. paint() picks a fill,
 * then draws the name, then on some tiles an octave number.
 */
#include "UI/Layout/FretboardNote.h"

#include "UI/Style/Stylesheet.h"

namespace Tonvia::UI::Layout
{
namespace Palette = Stylesheet::Colours;

FretboardNote::FretboardNote (std::shared_ptr<MusicTheory::Note> noteToShow, int pitch, int slot)
    : note (std::move (noteToShow)), midiPitch (pitch), stringSlot (slot), font (Stylesheet::getInterSemiBold().withHeight (11.0f))
{
    // The tile itself lets clicks through to whatever lies behind it.
    setInterceptsMouseClicks (false, true);
}

void FretboardNote::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const juce::Rectangle<float> tile { 4.0f, 1.0f, juce::jmax (0.0f, width - 8.0f), juce::jmax (0.0f, height - 2.0f) };

    // A slot without a string is finished here, because everything below dereferences the note.
    if (note == nullptr)
    {
        g.setColour (Palette::FretboardNoteUnusedString);
        g.fillRoundedRectangle (tile, 4.0f);
        g.setColour (Palette::FretboardNoteEmptyText);
        g.setFont (font);
        g.drawText ("x", tile, juce::Justification::centred, true);
        return;
    }

    const auto highlightFill = inScale ? Palette::FretboardNoteInScaleHighlightedFill : Palette::FretboardNoteHighlightedFill;
    // Later tests overwrite earlier ones: sounding beats hover or highlight, which beats the chord
    // mark. A tile that is both chordHighlighted and mouseOver therefore gets the half-transparent
    // fill.
    auto fill = Palette::FretboardNoteBg;
    if (chordHighlighted)
        fill = highlightFill;
    if (highlighted || mouseOver)
        fill = highlightFill.withAlpha (0.5f);
    if (down)
        fill = inScale ? Palette::FretboardNoteDownInScaleBg : Palette::FretboardNoteDownNotInScaleBg;

    g.setColour (fill);
    g.fillRoundedRectangle (tile, 4.0f);

    const auto textColour = inScale ? (down ? Palette::FretboardNoteDownText : Palette::FretboardNoteInScaleText) : Palette::LabelGrey;
    const auto nameFont = font.withHeight (inScale ? 12.0f : 11.0f);
    const auto& name = note->getName();
    g.setColour (textColour);
    g.setFont (nameFont);
    g.drawText (name, tile, juce::Justification::centred, true);

    if (note->getPitch() % 12 != 0 || stringSlot <= 0 || name == "-")
        return;

    const auto nameWidth = nameFont.getStringWidthFloat (name + "  ");
    g.setColour (textColour.withAlpha (0.6f));
    // Integer division, less two: pitch 60 is drawn as 3 and pitch 48 as 2.
    g.drawText (juce::String (midiPitch / 12 - 2),
                juce::Rectangle<float> { 4.0f + nameWidth, 3.0f, juce::jmax (0.0f, width - 8.0f - nameWidth), juce::jmax (0.0f, height - 4.0f) },
                juce::Justification::centred, true);
}
} // namespace Tonvia::UI::Layout
