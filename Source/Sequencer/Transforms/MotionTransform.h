#pragma once

#include "Data/ExpressionEvent.h"
#include "Sequencer/Transforms/Modifiers/Timing.h"

#include <juce_core/juce_core.h>

namespace Tonvia::Sequencer
{
/** The type of an expression set, 0 "Performances" to 6 "StrummedSequences". */
enum ExpressionType : int;

namespace Strumming
{
enum class Direction : int;
enum class ProfileType : int;
} // namespace Strumming

/** The 12 motion family names, "Arpeggio" to "StrummedSequences"; built once. */
const juce::StringArray& getMotionNames();

/** The first five motion names, "Arpeggio" to "User". */
const juce::StringArray& getArticulationNames();

/** The last seven motion names, "Performances" to "StrummedSequences". */
const juce::StringArray& getExpressionNames();

/** The expression name of the type (0 "Performances" ... 6 "StrummedSequences"); empty for any
    other value. */
juce::String getExpressionName (ExpressionType type);

/** The base of every motion: cuts a clip into chord slices, asks the motion for one pattern per
    slice, lays that pattern end to end over the slice so the figure runs on from chord to chord
    (the next chord stepping in a little early), and runs the inherited timing stages on every
    pattern.

    The work itself is a static function of a settings value, the notes and a reusable
    workspace, so a player can hold a snapshot of a motion and apply it on the audio thread
    without reading the property bag: once the workspace has grown to fit, nothing allocates. */
class MotionTransform : public Transforms::Modifiers::Timing
{
public:
    /** What the motion base reads of a motion, taken once per application. */
    struct Settings
    {
        Timing::Settings timing;     ///< run on every pattern unless `global`
        double quantization = -1.0;  ///< the pattern length's grid; -1 for none
        double anticipation = -240.0;///< how early the next chord's figure steps in
        bool global = false;         ///< a global motion skips the timing stages
        bool playChordBelow = false; ///< keep the chord sounding under the figure
        bool letNotesRing = false;   ///< pattern notes may ring on to the clip's end
        bool restartOnEachChord = false; ///< every chord's figure starts at the chord's own start
    };

    /** Buffers reused from one application to the next; their capacities persist. */
    struct Workspace
    {
        std::vector<TransformedNote> result, slice, chord, pattern, pool, strum;
        std::vector<int> indices;
    };

    /** The maker of one slice's pattern. */
    class Pattern
    {
    public:
        virtual ~Pattern() = default;

        /** Replaces the slice's notes by the pattern, timed from 0; may use the workspace's
            `pool`, `strum` and `indices`, never its other buffers. False, with the slice untouched,
            when it cannot apply. */
        virtual bool makePattern (std::vector<TransformedNote>& slice, Workspace& workspace) const = 0;
    };

    /** Registers the four timing parameters. */
    MotionTransform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise);

    /** True for every motion type: a new global motion replaces the one before it. */
    bool shouldReplace (const Transform& other) const override;

    /** The motion's display title; empty here. */
    virtual juce::String getTitle() const { return {}; }

    /** The motion family's display title; empty here. */
    virtual juce::String getMainTitle() const { return {}; }

    /** Whether the chord keeps sounding under the figure; false here. */
    virtual bool shouldPlayChordBelowMotion() const { return false; }

    /** Whether pattern notes may ring past their slice; false here. */
    virtual bool letNotesRing() const { return false; }

    /** Ticks by which the next chord's figure comes in early; -240 (a sixteenth) here. */
    virtual double getAnticipationTime() const { return -240.0; }

    /** Whether each chord plays its figure from the figure's start instead of running on from the
        chord before; false here. */
    virtual bool restartsOnEachChord() const { return false; }

    /** Slices the sorted notes by chord and lays each slice's pattern over it; false, with the
        notes unchanged, when some slice's pattern is empty. */
    virtual bool sliceAndApply (std::vector<TransformedNote>& notes) const;

    /** Replaces the notes of one chord slice by the motion's pattern, timed from 0. */
    virtual bool applyMotionTransform (std::vector<TransformedNote>& slice) const = 0;

    /** The settings of the current properties and overrides. */
    Settings readMotionSettings() const;

    /** The whole motion: false, with nothing changed, for an empty list, a note whose chord is
        gone or a mix of chord and other notes; otherwise the notes are sorted stably by time and
        pitch and either handed whole to the pattern (a negative first length) or sliced. The
        timing stages and the chord below the figure need `stages`, the motion they belong to;
        without it (a snapshot) they are left out. */
    static bool applyMotion (const Settings& settings,
                             std::vector<TransformedNote>& notes,
                             Workspace& workspace,
                             const Pattern& pattern,
                             const MotionTransform* stages);

    /** True for an empty list; otherwise whether every note's chord is alive and all notes carry
        the same chord-note flag. */
    static bool validateNoteSelection (const std::vector<TransformedNote>& notes);

    /** Adds each chord note under the pattern from 0 until the figure plays its pitch (for its
        own length when it never does); then sorts and trims same-pitch overlaps. True. */
    bool playChordBelowMotion (std::vector<TransformedNote>& patternNotes, const std::vector<TransformedNote>& chordNotes) const;

    /** Strums the chord's notes in place: spreads their starts from 0 at the profile's speed
        (a strum lasts the same milliseconds at any tempo) and shapes their velocities. The
        last-direction state carries the previous strum's direction (-1 up, 1 otherwise, 0 none)
        and is updated. Choices outside their ranges strum Down at "Slow"; a tempo below 0 or not
        finite counts as 0. True. */
    static bool applyStrummingTransform (std::vector<TransformedNote>& notes,
                                         Strumming::Direction direction,
                                         Strumming::ProfileType profile,
                                         double tempo,
                                         int& lastDirection);

    /** The events in runs of equal position, each run sorted stably by note number. */
    static std::vector<std::vector<Data::ExpressionEvent>> groupSimultaneousEvents (const std::vector<Data::ExpressionEvent>& events);

protected:
    /** applyMotion with the current settings and this motion's patterns. */
    bool applyImpl (std::vector<TransformedNote>& notes) const override;

private:
    static bool slice (const Settings& settings,
                       std::vector<TransformedNote>& notes,
                       Workspace& workspace,
                       const Pattern& pattern,
                       const MotionTransform* stages);
};
} // namespace Tonvia::Sequencer
