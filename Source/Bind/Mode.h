#pragma once

namespace Tonvia::Bind
{
/** The key pattern bound chords are laid out on, in the order of the "bind_mode" choices. */
enum class Mode : int
{
    WhiteKeys = 0,
    BlackKeys = 1,
    AllKeys = 2,
    ScaleKeys = 3 ///< the selected scale's intervals from its root; white keys without a scale
};
} // namespace Tonvia::Bind
