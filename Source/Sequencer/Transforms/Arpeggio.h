#pragma once

#include "Sequencer/Transforms/MotionTransform.h"

#include <juce_core/juce_core.h>

namespace Tonvia::Sequencer::Arpeggio
{
/** The order in which the pool is played; the texts are getPatternToDescription. */
enum PatternType : int
{
    Up = 0,
    Down,
    UpDown,
    UpDownRepeat,
    DownUp,
    DownUpRepeat,
    DoubledUp,
    DoubledDown,
    Converge,
    Diverge,
    ConvergeDiverge,
    ThumbUp,
    ThumbUpDown,
    PinkyUp,
    PinkyUpDown,
    SpanishTremolo
};

/** The step of the grid: whole to thirty-second notes, each plain, dotted and triplet. */
enum StepSize : int
{
    Note1_1 = 0, Note1_1d, Note1_1t,
    Note1_2, Note1_2d, Note1_2t,
    Note1_4, Note1_4d, Note1_4t,
    Note1_8, Note1_8d, Note1_8t,
    Note1_16, Note1_16d, Note1_16t,
    Note1_32, Note1_32d, Note1_32t
};

/** How much of its step each note lasts: a quarter, a half or all of it. */
enum NoteDuration : int
{
    QuarterStep = 0,
    HalfStep,
    FullStep
};

/** The 16 pattern texts, "Up" to "Spanish Tremolo"; built once. */
const juce::StringArray& getPatternToDescription();

/** The 18 step-size texts, "1/1" to "1/32t", in step-size order; built once. */
const juce::StringArray& getStepSizeDescription();

/** The 3 note-length texts, "Quarter", "Half" and "Full"; built once. */
const juce::StringArray& getNoteDurationRatioDescription();

/** The step's length in ticks: the note value of its group of three, dotted (x 1.5) or triplet
    (x 2/3) by its remainder; below 0 a whole note, from 18 on thirty-seconds. */
float getStepSizeInTicks (StepSize stepSize);

/** The fraction of a step a note lasts: 0.25, 0.5, 1; any other value 1. */
float getNoteDurationRatio (NoteDuration duration);

/** The pattern's index list for a pool of n notes, replacing `indices`; "Up" for a value
    outside the sixteen. */
void getPatternIndices (PatternType pattern, int n, std::vector<int>& indices);

/** Appends "Diverge": from the middle out, the step below before the step above. */
void fillDivergePattern (std::vector<int>& indices, int n);

/** Appends "Thumb Up": the lowest note between each of the others, going up. */
void fillThumbUpPattern (std::vector<int>& indices, int n);

/** Appends "Thumb Up/Down": "Thumb Up", then from four notes on back down to the third-lowest. */
void fillThumbUpDownPattern (std::vector<int>& indices, int n);

/** Appends "Pinky Up": the highest note after each of the others. */
void fillPinkyUpPattern (std::vector<int>& indices, int n);

/** Appends "Pinky Up/down": "Pinky Up", then from four notes on back down to the second-lowest. */
void fillPinkyUpDownPattern (std::vector<int>& indices, int n);

/** Appends "Spanish Tremolo": each lower note followed by the highest twice, up and back down. */
void fillSpanishTremoloPattern (std::vector<int>& indices, int n);

/** An arpeggio's settings, taken once: it plays like the arpeggio, but never reads the
    transform again. Without the transform the timing stages are left out, as for a global
    motion. */
struct Snapshot : public MotionTransform::Pattern
{
    MotionTransform::Settings motion;
    PatternType pattern = Up;
    StepSize stepSize = Note1_4;
    NoteDuration duration = FullStep;
    int octaveRange = 1;

    /** The arpeggio of one slice, built in the workspace's pool and indices. */
    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const override;

    /** The whole motion over the notes; allocates nothing once the workspace fits. */
    bool apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const;
};

/** Breaks every chord into single notes on a rhythmic grid, in the order of a pattern, over one
    or more octaves. */
class Transform : public MotionTransform
{
public:
    /** Writes the pattern and the step size invisibly, then registers "Pattern", "Timing",
        "Note Length" and "Octave Range" after the timing parameters. */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, PatternType pattern = Up, StepSize stepSize = Note1_8);

    std::type_index getType() const override { return typeid (Transform); }

    /** "arpeggioTransform". */
    std::string_view getTypeString() const override { return "arpeggioTransform"; }

    /** The step in ticks: the pattern repeats on the step grid. */
    double getQuantization() const override;

    /** The pattern's text; empty for a pattern outside the sixteen. */
    juce::String getTitle() const override;

    /** "Arpeggio". */
    juce::String getMainTitle() const override { return "Arpeggio"; }

    /** 0: an arpeggio is never played early. */
    double getAnticipationTime() const override { return 0.0; }

    /** applyArpeggioTransform with the current pattern, step and note length. */
    bool applyMotionTransform (std::vector<TransformedNote>& slice) const override;

    /** Replaces the slice by one pass of the pattern over the pool: the slice's notes, then again
        an octave higher for each further octave of "octaveRange" (notes above MIDI 127 left out,
        octaves stop when none fits). True. */
    bool applyArpeggioTransform (std::vector<TransformedNote>& slice, PatternType pattern, StepSize stepSize, NoteDuration duration) const;

    /** The current settings, to be applied without the transform. */
    Snapshot getSnapshot() const;

private:
    int getOctaveRange() const;
};
} // namespace Tonvia::Sequencer::Arpeggio
