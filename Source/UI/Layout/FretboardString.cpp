/*
 * Holds one string's tiles and places them from the nut outwards. refresh() replaces the tiles
 * without laying them out, so new ones have no size until resized() runs. leftHanded is read only
 * there, so changing it needs a new layout too.
 */
#include "UI/Layout/FretboardString.h"

#include "MusicTheory/NotesData.h"

namespace Tonvia::UI::Layout
{
FretboardString::FretboardString (std::shared_ptr<MusicTheory::Note> note, int pitch, int slot)
{
    refresh (std::move (note), pitch, slot);
}

void FretboardString::refresh (std::shared_ptr<MusicTheory::Note> note, int pitch, int slot)
{
    openNote = std::move (note);
    openPitch = pitch;
    stringSlot = slot;
    setInterceptsMouseClicks (false, true);
    removeAllChildren();
    tiles.clear();

    for (int fret = 0; fret < numTiles; ++fret)
    {
        // The note wraps at the octave while the MIDI pitch keeps rising: with note pitch 4 and
        // open pitch 40, fret 8 gets note (4 + 8) % 12 = 0 and pitch 48.
        auto tile = openNote != nullptr
                        ? std::make_unique<FretboardNote> (MusicTheory::NotesData::get().getNoteFromPitch ((openNote->getPitch() + fret) % 12),
                                                           openPitch + fret, stringSlot)
                        : std::make_unique<FretboardNote> (nullptr, -1, stringSlot);
        addAndMakeVisible (*tile);
        tiles.push_back (std::move (tile));
    }
}

void FretboardString::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto open = juce::jmin (width, 20);
    const auto cell = (width - open) / 15;

    if (! tiles.empty())
        tiles.front()->setBounds (leftHanded ? width - open : 0, 0, open, height);

    for (int fret = 1; fret < static_cast<int> (tiles.size()); ++fret)
    {
        const auto tileWidth = juce::jmax (0, juce::jmin (cell, width - open - (fret - 1) * cell));
        // The 3-pixel shift points away from the nut on either hand. At width 335 a cell is 315 /
        // 15 = 21, so fret 1 starts at 23, or at 291 when mirrored.
        const auto x = leftHanded ? width - open - fret * cell - 3 : open + (fret - 1) * cell + 3;
        tiles[static_cast<size_t> (fret)]->setBounds (x, 0, tileWidth, height);
    }
}
} // namespace Tonvia::UI::Layout
