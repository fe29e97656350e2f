#pragma once

namespace Tonvia::Bind
{
/** The track whose clips are bound to keys: the index of the "bind_zone" choice. */
enum Zone : int
{
    None = 0,
    ChordSelection = 1,
    ChordSet = 2,
    ScaleSet = 3,
    MainTrack = 4,
    CreateProgMain = 5,
    CreateProgModulationPath = 6,
    CreateProgDestinationScale = 7,
    CreateSecScaleModulationPath = 8,
    CreateSecScaleDestinationScale = 9,
    CreateModalIntTrack1 = 10,
    CreateMediantsTrack1 = 17,
    CreateNeoRiemTrack1 = 21,
    CreateExplore = 25,
    CreateColoursTrack1 = 26,
    CreateSketchTrack1 = 31,
    CreateSketchTrack7 = 37,
    ArrangeTrack0 = 38,
    ArrangeTrack11 = 49
};
} // namespace Tonvia::Bind
