#pragma once

#include "Playback/ClipInfo.h"

#include <cstdint>

namespace Tonvia::Playback
{
/** Where the sequence that plays live came from. */
enum class Source : int
{
    None = 0,      ///< nothing plays
    MidiInput = 1, ///< notes played on the MIDI input, turned into a motion
    BoundKey = 2,  ///< the chord bound to a keyboard key
    Queue = 3      ///< a clip or track queued by the editor
};

/** The unit the live playback engine swaps into its player: an item and its origin. */
struct SequenceInfo : public ClipInfo
{
    SequenceInfo() = default;

    /** Takes the item over. */
    SequenceInfo (ClipInfo&& item, Source from, std::uint8_t key) noexcept : ClipInfo (std::move (item)), source (from), boundKey (key) {}

    Source source = Source::None;
    std::uint8_t boundKey = noKey; ///< the key that started it
    unsigned int injectTrackUid = 0; ///< the main arrangement's track whose engine plays it; 0 for the block's MIDI

    /** No key started it. */
    static constexpr std::uint8_t noKey = 255;
};
} // namespace Tonvia::Playback
