#pragma once

namespace Tonvia::Parameters
{
/** The keys-lock modes, in the order of the global keys-lock type choices. */
enum class KeysLockType : int
{
    ScaleNotesMapped = 0,
    ScaleNotesOnly = 1,
    ScaleWhiteKeys = 2,
    ChordNotes = 3,
    ChordExtensions = 4,
    ChordScales = 5
};
} // namespace Tonvia::Parameters
