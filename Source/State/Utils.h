#pragma once

#include "State/ColourSettings.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Chord;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Data
{
class TonviaData;
} // namespace Tonvia::Data

/** The harmony generators behind the Create rows and the Browse colour rows: stateless, message thread.

    Every chord they return is the caller's own: the catalogues and the scales' chord caches are shared by
    every plug-in instance and read by other threads, so nothing here changes a chord it did not make.
    Inside one result the same chord object may appear more than once (a pathway that comes back to a chord).
*/
namespace Tonvia::State::Utils
{
using ScalePtr = std::shared_ptr<MusicTheory::Scale>;
using ChordPtr = std::shared_ptr<MusicTheory::Chord>;
using ConstChordPtr = std::shared_ptr<const MusicTheory::Chord>;
using ChordList = std::vector<ChordPtr>;
using ConstChordList = std::vector<ConstChordPtr>;

//==============================================================================
// Scale chord groups, secondary scales and modulation pathways

/** The modes of the scale's family on the scale's root, in the order of fetchChordsGroupFromMusicData;
    an empty pointer for a mode the catalogue lacks. Empty for no scale. */
std::vector<ScalePtr> getModesInGroupOrder (const ScalePtr& scale);

/** One list of numNotes-note diatonic chords (octave 2) per mode of the scale's family on the scale's
    root: the scale's own mode first, then the modes after it in degree order, wrapping. Empty for no scale. */
std::vector<ChordList> fetchChordsGroupFromMusicData (const ScalePtr& scale, int numNotes);

/** Per scale degree, the degree-2 numNotes-note chord of the same scale type on that degree's note. */
ChordList getAllTwoChords (const ScalePtr& scale, int numNotes, int octave);

/** Per scale degree, the dominant seventh a fifth above it: the degree-5 four-note chord of the major
    scale on that degree's note (the same scale type would give minor sevenths in minor keys). */
ChordList getAllFiveChords (const ScalePtr& scale, int octave);

/** The secondary scale's diatonic numNotes-note chords, placed so that the two roots lie at most a tritone
    apart: an octave lower when its root lies more than six semitones above the scale's, one higher when
    more than five below. Empty if either scale is missing. */
ChordList getSecondaryScaleChords (const ScalePtr& scale, const ScalePtr& secondaryScale, int numNotes, int octave);

/** Each chord's MIDI notes moved degree by degree from one scale into the other, recognised. Empty if
    either scale is missing. */
ChordList getTransposedChords (const ChordList& chords, const ScalePtr& from, const ScalePtr& to);

/** The source scale's diatonic triads at the octave that the destination scale also holds, in degree order. */
ChordList getCommonChords (const ScalePtr& source, const ScalePtr& destination, int octave);

/** The modulation pathways from one key to another: short progressions ending on a cadence into the
    destination. Empty if either scale is missing, no rule applies, or a rule needs a degree a scale lacks. */
std::vector<ChordList> getAllSuggestedChords (const ScalePtr& source, const ScalePtr& destination, int octave);

//==============================================================================
// Mediants and neo-Riemannian transforms

/** The eight chromatic-mediant triads of the chord's root at the octave (those whose root lies below it one
    octave up): minor and major on the minor sixth, major sixth, minor third and major third above. Empty for
    a chord without a root. */
ChordList getAllMediantsChords (const ConstChordPtr& chord, int octave);

/** The chord reduced to a major or minor triad on its root (a diminished chord gives minor, augmented and
    suspended ones major, or minor with a sharp ninth), keeping octave and inversion. Null for no chord or root. */
ChordPtr getMajorOrMinorBasicTriad (const ConstChordPtr& chord);

/** Parallel: the basic triad with major and minor exchanged. Null for no chord. */
ChordPtr getPTransformationChord (const ConstChordPtr& chord);

/** Leading-tone exchange of the basic triad (C major gives E minor). Null for no chord. */
ChordPtr getLTransformationChord (const ConstChordPtr& chord);

/** Relative of the basic triad (C major gives A minor). Null for no chord. */
ChordPtr getRTransformationChord (const ConstChordPtr& chord);

/** P of L of R (C major gives F minor); null when a step gives null. */
ChordPtr getNTransformationChord (const ConstChordPtr& chord);

/** R of P of L (C major gives C sharp minor); null when a step gives null. */
ChordPtr getSTransformationChord (const ConstChordPtr& chord);

/** The transform named "P", "L", "R", "N" or "S" (case-sensitive) of the chord; any other name gives the
    basic triad. */
ChordPtr neoRiemannianTransformChord (const ConstChordPtr& chord, const juce::String& transformName);

/** P, L, R, N and S of the chord, in this order; empty for no chord. */
ChordList getAllNeoRiemannianChords (const ConstChordPtr& chord);

//==============================================================================
// Colour chords, related chords and negative harmony

/** Every catalogue chord on the degree's note that lies in the scale, at the octave. Empty for a degree
    outside the scale or no scale. */
ChordList getVariationChords (const ScalePtr& scale, VariationSubcategory degree, int octave);

/** The diatonic triads at the octave in first or second inversion, or as drop 2 or drop 2 and 3 voicings
    (kept at the octave's number); any other subcategory leaves them in root position. */
ChordList getInversionChords (const ScalePtr& scale, InversionSubcategory subcategory, int octave);

/** The chord recognised after lowering the chosen voices (second, third, fourth from the top) by an
    octave. Null for no chord. */
ChordPtr applyDropVoicing (const ConstChordPtr& chord, bool dropSecond, bool dropThird, bool dropFourth);

/** The voicing set's chords one octave above the octave, moved into the scale when the set names the scale
    it was written in, with the set's name; empty and unnamed when there is no such set. */
std::pair<ChordList, juce::String> getVoicingChords (const Data::TonviaData& data, const ScalePtr& scale, int voicingSetId, int octave);

/** The parallel (P) of each diatonic triad, in degree order. */
ChordList getParallelChords (const ScalePtr& scale, int octave);

/** The scale reflected about the axis between its root and fifth, as triads in degree order (C major gives
    C minor, B flat, A flat, G minor, F minor, E flat, D diminished). */
ChordList getNegativeHarmonyChords (const ScalePtr& scale, int octave);

/** For each diatonic triad, the diatonic triad a fifth above it, where the scale has one. */
ChordList getDominantChords (const ScalePtr& scale, int octave);

/** For each diatonic triad, the diatonic triad a fourth above it, where the scale has one. */
ChordList getSubdominantChords (const ScalePtr& scale, int octave);

/** The triads of mode group modeIndex of fetchChordsGroupFromMusicData at the octave; empty for an index
    outside the groups. */
ChordList getModalChords (const ScalePtr& scale, int octave, int modeIndex);

/** Catalogue chords of common types on the chord's root, near it in size and of another type, at octave 2,
    smallest first (equal sizes in catalogue order). */
ChordList getRelatedChords (const ConstChordPtr& chord);

/** Orders chords by note count, then by root pitch class; an empty pointer goes last. */
struct OrderChordByNumberOfNotesAndPitch
{
    bool operator() (const ConstChordPtr& first, const ConstChordPtr& second) const;
};

/** The chords, in order, whose note count compared with the value gives true. */
ConstChordList filterChordsBySize (const ConstChordList& chords, const std::function<bool (int, int)>& comparison, int value);

/** The chords, in order, for which the predicate holds. */
ConstChordList filterChords (const ConstChordList& chords, const std::function<bool (const ConstChordPtr&)>& predicate);

//==============================================================================
// Voice preservation

/** The previous notes moved as little as possible onto the next notes' pitch classes, in the previous
    notes' order: a shared pitch class stays, every other note steps the short way to the nearest new one;
    voices that land together then spread to pitch classes still unsounded. No MIDI number twice; empty if
    either list is. */
std::vector<int> preserveMidiNotes (const std::vector<int>& previousMidiNotes, const std::vector<int>& nextMidiNotes);

/** Voices the chord on exactly these MIDI notes (relative to its octave), in root position. An empty list
    or no chord changes nothing. */
void applyMidiNotesToChord (const ChordPtr& chord, const std::vector<int>& midiNotes);

/** Revoices the next chord to move as little as possible from the previous one; nothing happens when
    either is missing or nothing can be preserved. */
void preserveVoices2 (const ConstChordPtr& previous, const ChordPtr& next);
} // namespace Tonvia::State::Utils
