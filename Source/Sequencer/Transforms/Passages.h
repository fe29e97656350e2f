#pragma once

#include "Data/ExpressionSet.h"
#include "Sequencer/Transforms/MotionTransform.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace Tonvia::MusicTheory
{
class Note;
}

namespace Tonvia::Sequencer::Passages
{
/** How long a passage lasts: x0.5 stretches it over 8 beats, x2 over 2. */
enum Resolution : int
{
    Half = 0,
    ThreeQuarters,
    Normal,
    OneAndHalf,
    Double
};

/** The beats a passage lasts at the resolution: 4 / its factor; 4 for a value outside the five. */
double getPassageBeats (int resolution);

/** What a passage reads of its set, taken once: the events in groups of equal position, the
    template chord (the lowest run of the note list without a repeated pitch class) and the
    passage pitch classes (every class of the note list, in interval order from its lowest note). */
struct Phrase
{
    /** A phrase that plays nothing. */
    Phrase() = default;

    /** Reads the set; an empty pointer gives a phrase that plays nothing. */
    explicit Phrase (std::shared_ptr<const Data::ExpressionSet> passageSet);

    /** Lays the phrase over one chord slice, `beats` long and timed from 0: the template chord's
        blocks become the chord, its single tones the chord's notes, every other event a passing
        tone climbing through the chord's classes from its top note. False, with the notes
        untouched, when it cannot: no playable phrase, beats not above 0, fewer than three notes,
        a root class below 0 (a rest chord) or not in the chord. `result` and `taken` are reused
        buffers; nothing allocates once they have grown to fit. */
    bool play (std::vector<TransformedNote>& notes, int rootClass, double beats,
               std::vector<TransformedNote>& result, std::vector<int>& taken) const;

    /** The set the phrase was read from; it keeps the set alive. */
    std::shared_ptr<const Data::ExpressionSet> set;
    /** The events in groups of equal position, each ordered by note number. */
    std::vector<std::vector<Data::ExpressionEvent>> groups;
    /** The note numbers of the template chord, lowest first. */
    std::vector<int> templateChord;
    /** The passage pitch classes; the first `numPassageClasses` entries count. */
    std::array<int, 12> passageClasses {};
    int numPassageClasses = 0;
};

/** A passage's settings and phrase, taken once: it plays like the passage without reading the
    transform or the library again. Without the transform the timing stages are left out, as
    for a global motion. */
struct Snapshot : public MotionTransform::Pattern
{
    MotionTransform::Settings motion;
    Phrase phrase;
    double beats = 4.0;

    /** The passage of one slice, built in the workspace's pool and indices. */
    bool makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const override;

    /** The whole motion over the notes; allocates nothing once the workspace fits. */
    bool apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const;
};

/** Turns every chord into a written-out run, ornament or broken-chord figure taken from a
    passage set of the expression library, stretched over a number of beats. */
class Transform : public MotionTransform
{
public:
    /** Runs init with the pattern unless it is the null UUID (a transform about to be read). */
    Transform (unsigned int uid, Project& project, UndoManager& undoManager, bool serialise, juce::Uuid pattern);

    /** Stores the pattern invisibly, then registers "Pattern" (one choice per passage set) and
        "Resolution". */
    void init (const juce::Uuid& pattern);

    std::type_index getType() const override { return typeid (Transform); }

    /** "passageTransform". */
    std::string_view getTypeString() const override { return "passageTransform"; }

    /** The stored properties, then init with the stored pattern. */
    void deserialize (const SerializedData& data) override;

    /** A beat of the phrase in ticks: 960 / the resolution's factor. */
    double getQuantization() const override;

    /** The passage set's name; "ERROR" when the library has none. */
    juce::String getTitle() const override;

    /** "Passages". */
    juce::String getMainTitle() const override { return "Passages"; }

    /** applyPassagesTransform with the slice's chord root, the passage set and the beats of the
        resolution; false, with the slice untouched, without a set or when the notes are not all
        of one live chord. */
    bool applyMotionTransform (std::vector<TransformedNote>& slice) const override;

    /** Lays the set's phrase over the notes, `beats` long (see Phrase::play); false for no root
        or the rest note. */
    bool applyPassagesTransform (std::vector<TransformedNote>& notes,
                                 const std::shared_ptr<MusicTheory::Note>& root,
                                 const std::shared_ptr<const Data::ExpressionSet>& set,
                                 double beats) const;

    /** Sorts the notes stably by their upward distance from the root, the root first. */
    static void sortNotesRelativeToRoot (std::vector<std::shared_ptr<MusicTheory::Note>>& notes,
                                         const std::shared_ptr<MusicTheory::Note>& root);

    /** The current settings and the resolved passage set, to be applied without the transform. */
    Snapshot getSnapshot() const;

private:
    std::shared_ptr<const Data::ExpressionSet> getPassageSet() const;
    double getBeats() const;
};
} // namespace Tonvia::Sequencer::Passages
