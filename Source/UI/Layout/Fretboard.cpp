/*
 * Draws a playable fretboard and links it to a shared keyboard state. init() builds the strings of
 * a tuning and an index from pitch to tiles, through which notes and hovering find the tiles to
 * update. Mouse events go through updateNoteUnderMouse(), which keeps one hovered and one pressed
 * pitch per pointer and sends note-ons and note-offs. Incoming notes only raise a flag; the 20 Hz
 * timer picks it up, follows a pressed pointer, refreshes the tiles' highlights and repaints.
 */
#include "UI/Layout/Fretboard.h"

#include "Data/FretboardTunings.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "Plugin/PluginProcessor.h"
#include "UI/Style/Stylesheet.h"

#include <algorithm>
#include <utility>

namespace Tonvia::UI::Layout
{
namespace
{
namespace Palette = Stylesheet::Colours;

// paint() and tileAt() share these sizes, so a change moves the drawn frets and the clickable
// areas together.
constexpr int nutX = 23, nutWidth = 3, openWidth = 20, numFrets = 15, bottomHeight = 5;
constexpr int markedFrets[] { 3, 5, 7, 9, 12, 15 };
} // namespace

Fretboard::Fretboard (Plugin::PluginAudioProcessor& processorToUse, juce::MidiKeyboardState& state)
    : processor (processorToUse), keyboardState (state), modelObservation (*this, processorToUse.getFretboardModel())
{
    // -1 stands for no pitch in both tables.
    hoveredPitchBySource.fill (-1);
    pressedPitchBySource.fill (-1);
    keyboardState.addListener (this);
    processor.getBrowse().addListener (this);
    startTimerHz (20);
    init (processor.getFretboardModel().getFretboardTuningId());
    selectedScaleChanged (processor.getBrowse().getScale());
}

Fretboard::~Fretboard()
{
    // The keyboard state is not owned here, so a note still pressed would keep sounding after the
    // component is gone.
    for (int source = 0; source < numSources; ++source)
        release (source);

    processor.getBrowse().removeListener (this);
    keyboardState.removeListener (this);
}

void Fretboard::init (int tuningId)
{
    tuning = Data::FretboardTunings::findTuning (tuningId);
    removeAllChildren();
    strings.clear();
    // The index holds positions in strings, so both are cleared and rebuilt together.
    tilesByPitch.clear();

    auto slots = tuning.openStringMIDIPitchs;
    std::reverse (slots.begin(), slots.end());

    // A tuning with too few pitches leaves the board empty; the old strings are already gone by
    // now.
    if (slots.size() < numRows)
    {
        repaint();
        return;
    }

    for (int slot = 0; slot < numRows; ++slot)
    {
        const auto pitch = slots[static_cast<size_t> (slot)];
        // A negative pitch marks a slot without a string.
        if (pitch < 0)
            continue;

        auto string = std::make_unique<FretboardString> (MusicTheory::NotesData::get().getNoteFromPitch (pitch % 12), pitch, slot);
        string->leftHanded = leftHanded;
        // The row is the position in strings, not the slot: if slot 2 is skipped, slot 3 becomes
        // row 2. Lookups through tilesByPitch depend on this.
        const auto row = static_cast<int> (strings.size());

        for (int fret = 0; fret < FretboardString::numTiles; ++fret)
            tilesByPitch[string->tiles[static_cast<size_t> (fret)]->midiPitch].emplace_back (row, fret);

        addAndMakeVisible (*string);
        strings.push_back (std::move (string));
    }

    selectedScaleChanged (processor.getBrowse().getScale());
    // The new strings have no bounds yet, and an unchanged board size would not trigger a layout.
    resized();
}

void Fretboard::selectedScaleChanged (std::shared_ptr<MusicTheory::Scale> scale)
{
    if (scale == nullptr)
        return;

    // The scale is reduced to pitch classes so that it matches in every octave. A scale note of 62
    // sets class 2, which also marks a tile of pitch 50, since 50 % 12 = 2.
    std::array<bool, 12> pitchClasses {};
    for (const auto& note : scale->getNotes())
        if (note != nullptr && note->getPitch() >= 0)
            pitchClasses[static_cast<size_t> (note->getPitch() % 12)] = true;

    for (const auto& string : strings)
        for (const auto& tile : string->tiles)
            tile->inScale = tile->midiPitch >= 0 && pitchClasses[static_cast<size_t> (tile->midiPitch % 12)];

    repaint();
}

void Fretboard::onFretboardTuningChanged (juce::Uuid uuid)
{
    const auto found = Data::FretboardTunings::fretboardTuningsIdByUuid.find (uuid);
    // An unknown uuid falls back to tuning id 0.
    init (found != Data::FretboardTunings::fretboardTuningsIdByUuid.end() ? found->second : 0);
}

void Fretboard::onLeftHandedChanged (bool isLeftHanded)
{
    leftHanded = isLeftHanded;
    for (const auto& string : strings)
    {
        string->leftHanded = leftHanded;
        // Called directly because setBounds() skips resized() when the size is unchanged, and the
        // tiles must still be laid out for the other hand.
        string->resized();
    }
    resized();
    repaint();
}

// MIDI may be processed on the audio thread, so the two note handlers touch no component and leave
// the work to timerCallback().
void Fretboard::handleNoteOn (juce::MidiKeyboardState*, int, int, float) { keyStateDirty.store (true); }

void Fretboard::handleNoteOff (juce::MidiKeyboardState*, int, int, float) { keyStateDirty.store (true); }

void Fretboard::repaintNotes (int pitch)
{
    const auto found = tilesByPitch.find (pitch);
    if (found == tilesByPitch.end())
        return;

    const auto on = keyboardState.isNoteOn (midiChannel, pitch);
    // One pitch can lie on several strings, so each matching tile is updated.
    for (const auto& [row, fret] : found->second)
    {
        auto& tile = *strings[static_cast<size_t> (row)]->tiles[static_cast<size_t> (fret)];
        tile.down = on;
        tile.repaint();
    }
}

void Fretboard::resized()
{
    const auto rowsHeight = juce::jmax (getHeight() - 4, 0);
    auto remaining = rowsHeight;
    auto y = -1;

    for (const auto& string : strings)
    {
        // The height is divided by numRows, not by the number of strings, so a tuning with skipped
        // slots keeps its row height and leaves space below.
        const auto rowHeight = juce::jmin (remaining, rowsHeight / numRows);
        string->setBounds (0, y, getWidth(), rowHeight);
        y += rowHeight;
        remaining -= rowHeight;
    }
}

void Fretboard::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();
    const auto bottom = juce::jmin (height, bottomHeight);
    const auto spacing = (width - nutX) / numFrets;
    // Right-handed positions; the left-handed neck mirrors them.
    const auto place = [&] (int x, int w) { return leftHanded ? width - x - w : x; };

    g.setColour (Palette::FretboardBottomArea);
    g.fillRect (0, height - bottom, width, bottom);

    const auto lineHeight = juce::jmax (height - bottom - 2, 0);
    g.setColour (Palette::FretboardFret);
    g.fillRect (place (0, 1), 1, 1, lineHeight);
    g.fillRect (place (nutX, nutWidth), 1, nutWidth, lineHeight);
    for (int fret = 1; fret <= numFrets; ++fret)
        g.fillRect (place (nutX + fret * spacing, 1), 1, 1, lineHeight);

    constexpr float dot = 2.5f;
    const auto dotY = static_cast<float> (height - bottom + bottom / 2) - dot / 2.0f;
    g.setColour (Palette::FretboardFretNumber.withAlpha (0.7f));
    for (const auto fret : markedFrets)
    {
        // The dot sits midway between two fret lines. At a width of 773 the spacing is 50, so fret
        // 3 gives 23 + 100 + 25 = 148, between the lines at 123 and 173.
        const auto centre = static_cast<float> (nutX + (fret - 1) * spacing + (width - nutX) / 30);
        const auto mirrored = [&] (float left) { return leftHanded ? static_cast<float> (width) - left - dot : left; };

        if (fret == 12)
        {
            g.fillEllipse (mirrored (centre - dot), dotY, dot, dot);
            g.fillEllipse (mirrored (centre + dot), dotY, dot, dot);
        }
        else
            g.fillEllipse (mirrored (centre - dot / 2.0f), dotY, dot, dot);
    }
}

std::optional<std::pair<int, int>> Fretboard::tileAt (juce::Point<float> position) const
{
    const auto x = juce::roundToInt (position.x), y = juce::roundToInt (position.y);
    const auto width = getWidth(), height = getHeight();
    const auto spacing = (width - nutX) / numFrets;

    // The last two tests also protect the divisions below from a zero divisor on a very small
    // board.
    if (x < 0 || y < 0 || x > width || y > height || spacing == 0 || height < numRows)
        return std::nullopt;

    // Pixels left over by the integer division count as the last row.
    const auto row = juce::jlimit (0, numRows - 1, y / (height / numRows));
    if (row >= static_cast<int> (strings.size()))
        return std::nullopt;

    const auto along = leftHanded ? width - x : x;
    if (along < openWidth)
        return std::pair { row, 0 };

    const auto q = (along - nutX) / spacing;
    // At a spacing of 50, along = 100 gives q = 77 / 50 = 1, so fret 2. From q = 14 on the result
    // is fret 15, which takes in the pixels left over at the end of the neck.
    return std::pair { row, q < -1 ? 0 : (q <= 13 ? q + 1 : numFrets) };
}

int Fretboard::pitchAt (juce::Point<float> position) const
{
    const auto tile = tileAt (position);
    return tile ? strings[static_cast<size_t> (tile->first)]->tiles[static_cast<size_t> (tile->second)]->midiPitch : -1;
}

bool Fretboard::heldByAnySource (int pitch) const
{
    // Idle pointers hold -1, so callers must rule out a negative pitch before asking.
    return std::find (pressedPitchBySource.begin(), pressedPitchBySource.end(), pitch) != pressedPitchBySource.end();
}

void Fretboard::release (int source)
{
    auto& pressed = pressedPitchBySource[static_cast<size_t> (source)];
    // The entry is cleared before the check below, or the pointer would count as still holding its
    // own note and the note-off would not be sent.
    const auto pitch = std::exchange (pressed, -1);

    if (pitch >= 0 && ! heldByAnySource (pitch))
        keyboardState.noteOff (midiChannel, pitch, 1.0f);
}

void Fretboard::updateNoteUnderMouse (juce::Point<float> position, bool isDown, int source)
{
    // The per-pointer tables hold 32 sources, as the framework's keyboard does.
    if (! isValidSource (source))
        return;

    const auto index = static_cast<size_t> (source);
    const auto newPitch = pitchAt (position);

    if (const auto oldHover = hoveredPitchBySource[index]; newPitch != oldHover)
    {
        // Stored before the call because updateMouseOverNotes() reads this table to decide which
        // tiles stay lit.
        hoveredPitchBySource[index] = newPitch;
        updateMouseOverNotes (oldHover, newPitch);
    }

    // Dragging from pitch 60 to 62 ends 60 and starts 62; dragging off the tiles gives -1, which
    // ends 60 and starts nothing.
    if (isDown && newPitch != pressedPitchBySource[index])
    {
        release (source);

        // A pitch held by another pointer is neither struck again nor recorded here, so it ends
        // when that other pointer lets go.
        if (newPitch >= 0 && ! heldByAnySource (newPitch))
        {
            // A note already on (incoming MIDI) is struck again.
            if (keyboardState.isNoteOn (midiChannel, newPitch))
                keyboardState.noteOff (midiChannel, newPitch, 1.0f);

            keyboardState.noteOn (midiChannel, newPitch, 1.0f);
            pressedPitchBySource[index] = newPitch;
        }
    }
    else if (! isDown)
        release (source);
}

void Fretboard::updateMouseOverNotes (int oldPitch, int newPitch)
{
    for (const auto pitch : { oldPitch, newPitch })
    {
        const auto found = tilesByPitch.find (pitch);
        if (found == tilesByPitch.end())
            continue;

        // The old pitch stays lit while another pointer is still over it.
        const auto hovered = pitch >= 12 && pitch <= 127
                             && std::find (hoveredPitchBySource.begin(), hoveredPitchBySource.end(), pitch) != hoveredPitchBySource.end();
        for (const auto& [row, fret] : found->second)
            strings[static_cast<size_t> (row)]->tiles[static_cast<size_t> (fret)]->mouseOver = hovered;
    }

    repaintNotes (oldPitch);
    repaintNotes (newPitch);
}

void Fretboard::mouseDown (const juce::MouseEvent& e)
{
    if (pitchAt (e.position) < 0)
        return;

    updateNoteUnderMouse (e.position, true, e.source.getIndex());
    // From here on the timer also tracks the pointer, so the pressed note can change between mouse
    // events.
    mousePollingActive = true;
}

void Fretboard::mouseUp (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
    mousePollingActive = false;
}

void Fretboard::mouseEnter (const juce::MouseEvent& e) { updateNoteUnderMouse (e.position, false, e.source.getIndex()); }

void Fretboard::mouseExit (const juce::MouseEvent& e) { updateNoteUnderMouse (e.position, false, e.source.getIndex()); }

void Fretboard::mouseMove (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
    mousePollingActive = false;
}

void Fretboard::mouseDrag (const juce::MouseEvent& e) { updateNoteUnderMouse (e.position, true, e.source.getIndex()); }

void Fretboard::visibilityChanged()
{
    if (isVisible())
        return;

    // The timer does nothing while the board is hidden, so held notes are ended here.
    for (int source = 0; source < numSources; ++source)
        release (source);
    mousePollingActive = false;
}

void Fretboard::timerCallback()
{
    // Returning before the flag is read keeps a note change pending until the board shows again.
    if (! isShowing())
        return;

    // Reading and clearing in one step means that a note arriving during the loop raises the flag
    // again for the next tick.
    if (keyStateDirty.exchange (false))
        for (int pitch = 0; pitch <= 115; ++pitch)
            repaintNotes (pitch);

    if (mousePollingActive)
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            if (auto* under = source.getComponentUnderMouse(); under == this || isParentOf (under))
                updateNoteUnderMouse (getLocalPoint (nullptr, source.getScreenPosition()), source.isDragging(), source.getIndex());

    const auto& states = processor.getKeyboardState();
    // Highlighted keys are folded into pitch classes: keys 60, 64 and 67 set classes 0, 4 and 7,
    // so a tile of pitch 72 gets chordHighlighted, while highlighted needs the exact pitch.
    std::array<bool, 12> chordClasses {};
    for (int key = 0; key <= 115; ++key)
        if (states.isHighlighted (key))
            chordClasses[static_cast<size_t> (key % 12)] = true;

    for (const auto& string : strings)
        for (const auto& tile : string->tiles)
        {
            tile->chordHighlighted = tile->midiPitch >= 0 && chordClasses[static_cast<size_t> (tile->midiPitch % 12)];
            tile->highlighted = states.isHighlighted (tile->midiPitch);
            // This runs after repaintNotes() in the same tick, so the processor's state decides
            // what is painted as down.
            tile->down = states.isDown (tile->midiPitch);
        }

    repaint();
}
} // namespace Tonvia::UI::Layout
