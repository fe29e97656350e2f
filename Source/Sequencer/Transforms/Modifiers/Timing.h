#pragma once

#include "Sequencer/Transforms/Transform.h"

#include <array>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** The grid of the rotation: a step of 3840 / 2^r ticks. */
enum Resolution : int
{
    OneBar = 0,
    HalfBar = 1,
    QuarterBar = 2,
    EighthBar = 3,
    SixteenthBar = 4
};

/** The five texts of Resolution, "1 bar" to "1/16 bars". */
const juce::StringArray& getResolutionDescriptions();

/** The 64 steps of a bar from coarse to fine: 32; 16, 48; 8, 24, 40, 56; ...; the odd steps;
    and a final 0. Built once. */
template <size_t Size>
const std::array<int, Size>& getNoteIndexTable();

/** Reshapes the rhythm of a note list: fills or thins each 3840-tick bar ("Density"), rotates
    the notes inside the loop of the clip ("Rotate resolution", "Rotate increment") and scales
    every length ("Length"). Every motion derives from it and applies it to its patterns. */
class Timing : public Transform
{
public:
    /** The four settings, read once from the properties with out-of-range values as defaults. */
    struct Settings
    {
        int density = 0;                 ///< notes added (positive) or removed (negative) per bar
        int resolution = HalfBar;        ///< the rotation grid, 0 to 4
        int increment = 0;               ///< rotation in grid steps
        float length = 1.0f;             ///< factor on every note's length
    };

    /** Registers "Density", "Length", "Rotate resolution" and "Rotate increment". */
    Timing (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    std::type_index getType() const override { return typeid (Timing); }

    /** "timingModifierTransform". */
    std::string_view getTypeString() const override { return "timingModifierTransform"; }

    /** The properties as settings: a resolution outside 0 to 4 reads as 1, a length that is not
        finite as 1. */
    Settings readTimingSettings() const;

    /** Density, then rotation, then length; false for an empty list, otherwise the density
        stage's result (the other two stages run regardless). */
    bool applyTiming (const Settings& settings, std::vector<TransformedNote>& notes) const;

    /** Fills (positive) or thins (negative) every bar holding notes; notes before tick 0 are
        dropped. False, with nothing changed, above 64. */
    bool applyDensity (std::vector<TransformedNote>& notes, int density) const;

    /** Moves every note `increment` grid steps later inside the loop of the clip, wrapping the
        notes that would start in its last 240 ticks to its start; notes clipped below 120 ticks
        or cut to nothing are removed. Nothing happens when the loop would be empty. True only
        for an increment of 0. */
    static bool rotate (std::vector<TransformedNote>& notes, int resolution, int increment);

    /** Adds up to `count` notes to the bar on the coarsest free grid steps, each a copy of a
        note of `source` chosen repeatably, preferring pitches its neighbours do not sound. */
    static void densityAddNotesForBar (const std::vector<TransformedNote>& source,
                                       std::vector<TransformedNote>& bar,
                                       double barStart,
                                       int count);

    /** Removes up to `count` notes, spread over the bar from its middle outward; the first note
        always stays. Always true. */
    static bool densityRemoveNotes (std::vector<TransformedNote>& bar, int count);

protected:
    /** applyTiming with the current settings. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;
};
} // namespace Tonvia::Sequencer::Transforms::Modifiers
