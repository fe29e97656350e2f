/*
 * Builds groups of chords from scales: the modes of a family on one root, chords of scales built
 * on each note, and short progressions from one key to another. Scales and named chords come from
 * the ScalesData and ChordsData catalogues. Where a lookup gives null, the helpers skip it, or
 * keep it as a placeholder when the index stands for a degree. For a key change, the triads of
 * both keys are built first, and the number they share decides whether fixed pathways,
 * permutations or the rule table supply the result.
 */
#include "State/Utils.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace Tonvia::State::Utils
{
namespace
{
    using MusicTheory::Chord;
    using MusicTheory::Scale;
    using MusicTheory::ScalesData;

    int rootPitchOf (const Scale& scale)
    {
        return scale.getNote()->getPitch();
    }

    // The lookup key is the note's name, a space and the type name, as in "D Major scale", so
    // typeName must match the catalogue's spelling.
    ScalePtr sameTypeOn (const std::shared_ptr<MusicTheory::Note>& note, const juce::String& typeName)
    {
        return ScalesData::get().getScaleFromName (note->getName() + " " + typeName);
    }

    // The numNotes-note diatonic chord on a degree (counted from 0), raised an octave where its root lies
    // below the scale root; null where the scale has no such degree or cannot name the chord.
    ChordPtr chordOnDegree (const ScalePtr& scale, size_t degree, int numNotes, int octave)
    {
        if (scale == nullptr || degree >= scale->getNotes().size())
            return nullptr;

        auto chord = scale->getChordForNNotes (scale->getNotes()[degree], numNotes, octave);

        // Pitches wrap at the octave, so a degree past the wrap has a smaller pitch than the root.
        // In B major the second degree has pitch 1 against 11, and its chord moves up an octave.
        if (chord != nullptr && chord->getRoot()->getPitch() < rootPitchOf (*scale))
            chord->setOctave (chord->getOctave() + 1);

        return chord;
    }

    // One chord per degree of a scale built on each of the main scale's notes, raised an octave where
    // that note lies below the main root.
    ChordList chordsOfScalesOnEachNote (const ScalePtr& scale, const juce::String& typeName, size_t degree, int numNotes, int octave)
    {
        ChordList result;

        if (scale == nullptr)
            return result;

        for (const auto& note : scale->getNotes())
        {
            auto chord = chordOnDegree (sameTypeOn (note, typeName), degree, numNotes, octave);

            // No placeholder is kept, so once a chord is missing an index into the result is no
            // longer a degree.
            if (chord == nullptr)
                continue;

            // This raise adds to the one chordOnDegree may have made. With main root 9, note 6 and
            // chord root 1 both apply, and the chord lies two octaves above the number asked for.
            if (note->getPitch() < rootPitchOf (*scale))
                chord->setOctave (chord->getOctave() + 1);

            result.push_back (std::move (chord));
        }

        return result;
    }

    // The octave of a second scale beside a first one at the octave, so that the roots lie at most a tritone apart.
    int secondScaleOctave (const Scale& first, const Scale& second, int octave)
    {
        // Differences from -5 to 6 keep the octave. Roots 0 and 9 differ by 9 and give one octave
        // less; roots 9 and 0 differ by -9 and give one more.
        const auto difference = rootPitchOf (second) - rootPitchOf (first);
        return difference < -5 ? octave + 1 : difference > 6 ? octave - 1 : octave;
    }

    // Index d holds degree d + 1; an empty pointer where the scale cannot name that triad, so that
    // degrees keep their places.
    ChordList triadsByDegree (const Scale& scale, int octave)
    {
        ChordList result;

        for (const auto& note : scale.getNotes())
            result.push_back (scale.getChordForNNotes (note, 3, note->getPitch() < rootPitchOf (scale) ? octave + 1 : octave));

        return result;
    }

    ChordList commonChordsOf (const ChordList& sourceTriads, const Scale& destination)
    {
        ChordList result;

        // The null test comes first because triadsByDegree leaves empty pointers for chords it
        // cannot name. Matches are the source's own chord objects, so they keep its octave.
        for (const auto& chord : sourceTriads)
            if (chord != nullptr && destination.containsChord (chord))
                result.push_back (chord);

        return result;
    }

    //==============================================================================
    // A place in a pathway: S1-S7 and D1-D7 (the source's and destination's triads by degree) and the
    // extra chords X1-X6 built by name.
    enum class Slot
    {
        // The order carries meaning: PathwayChords::at compares a slot with S7 and D7 and
        // subtracts S1, D1 or X1 to get an index, so each run must stay unbroken and in this
        // sequence.
        S1, S2, S3, S4, S5, S6, S7,
        D1, D2, D3, D4, D5, D6, D7,
        X1, X2, X3, X4, X5, X6
    };

    using Pathway = std::vector<Slot>;

    enum class KeyKind
    {
        major,
        minor,
        other
    };

    KeyKind kindOf (const Scale& scale)
    {
        // Only these two exact names count. Any other type gives KeyKind::other, which no row of
        // keyChangeRules holds, so such a key never matches a rule.
        const auto& name = scale.getType()->name;
        return name == "Major scale" ? KeyKind::major : name == "Minor scale" ? KeyKind::minor : KeyKind::other;
    }

    // One row of the key-change table. A row applies when both kinds and the result of keyDistance
    // match, and getAllSuggestedChords takes the first that does.
    struct PathwayRule
    {
        KeyKind source, destination;
        int keyDistance;
        std::vector<Pathway> pathways;
    };

    using enum Slot;

    // Rows begin at distance 3, so a smaller distance gives no pathways. Each pathway ends on a
    // chord of the destination's fifth or seventh degree (D5, D7, X5 or X6), not on its tonic.
    const std::vector<PathwayRule> keyChangeRules {
        { KeyKind::major, KeyKind::major, 3, { { S3, D1, D4, X5 }, { S3, D1, X3, X5 } } },
        { KeyKind::major, KeyKind::major, 4, { { S4, S1, D4, D5 }, { S1, D1, D4, D5 } } },
        { KeyKind::major, KeyKind::major, 5, { { S6, X1, D4, D5 } } },
        { KeyKind::major, KeyKind::major, 6, { { X1, D4, D2, X5 } } },
        { KeyKind::major, KeyKind::minor, 3, { { S6, D6, D7, D5 }, { D6, D3, D4, X6 } } },
        { KeyKind::major, KeyKind::minor, 4, { { S6, D6, D7, D5 }, { S6, D3, D6, D7 } } },
        { KeyKind::major, KeyKind::minor, 5, { { X1, D6, D4, D7 }, { X1, D6, X4, X6 } } },
        { KeyKind::major, KeyKind::minor, 6, { { X1, D6, D3, D7 } } },
        { KeyKind::minor, KeyKind::major, 3, { { S6, S3, D4, D5 }, { S6, S4, D4, D5 }, { S6, D4, X3, D5 } } },
        { KeyKind::minor, KeyKind::major, 4, { { S4, D1, D4, D5 } } },
        { KeyKind::minor, KeyKind::major, 5, { { S4, S5, D4, D5 } } },
        { KeyKind::minor, KeyKind::major, 6, { { X2, D4, D2, D5 } } },
        { KeyKind::minor, KeyKind::minor, 3, { { S4, D3, D4, D5 } } },
        { KeyKind::minor, KeyKind::minor, 4, { { X2, D3, D6, D7 } } },
        { KeyKind::minor, KeyKind::minor, 5, { { S4, D6, D4, D7 } } },
        { KeyKind::minor, KeyKind::minor, 6, { { S5, D6, D3, D7 } } },
    };

    // Used when seven triads are shared. These two tables hold only D slots, so they can be
    // resolved while the extra chords are still empty.
    const std::vector<Pathway> relativeMajorPathways { { D4, D3, D4, D5 }, { D6, D1, D2, D5 } };
    const std::vector<Pathway> relativeMinorPathways { { D1, D4, D2, D5 }, { D1, D6, D4, D5 }, { D1, D2, D4, D7 },
                                                       { D1, D4, D6, D7 }, { D1, D4, D5, D4 }, { D1, D6, D7, D4 } };

    ChordPtr atDegree (const ChordList& triads, int degree)
    {
        // Degree 0 wraps to the largest size_t and fails the bound test, just as a degree past the
        // end does; both give null.
        const auto index = static_cast<size_t> (degree - 1);
        return index < triads.size() ? triads[index] : nullptr;
    }

    // The catalogue chord of that type on the triad's root, at the triad's octave.
    ChordPtr namedOnRootOf (const ChordPtr& triad, const char* typeName)
    {
        if (triad == nullptr)
            return nullptr;

        // Only the root's name is taken from the triad, so the quality may change: a D minor triad
        // with "maj" gives D major.
        auto chord = MusicTheory::ChordsData::get().getChordFromName (triad->getRoot()->getName(), typeName);

        if (chord != nullptr)
            chord->setOctave (triad->getOctave());

        return chord;
    }

    // Resolves slots for one request. Both triad lists are held by reference and must outlive this
    // object; extras is its own and must be filled in X1 to X6 order before a pathway with X slots
    // is appended.
    struct PathwayChords
    {
        const ChordList& sourceTriads;
        const ChordList& destinationTriads;
        ChordList extras;

        ChordPtr at (Slot slot) const
        {
            // D4 has the value 10, which gives degree 10 - 7 + 1 = 4 of the destination. X5 has
            // the value 18 and reads extras[4].
            const auto index = static_cast<int> (slot);

            if (slot <= S7)
                return atDegree (sourceTriads, index - static_cast<int> (S1) + 1);

            if (slot <= D7)
                return atDegree (destinationTriads, index - static_cast<int> (D1) + 1);

            return extras[static_cast<size_t> (index - static_cast<int> (X1))];
        }

        // Pathways that need a chord the keys lack are left out.
        void append (const std::vector<Pathway>& pathways, std::vector<ChordList>& result) const
        {
            for (const auto& pathway : pathways)
            {
                ChordList chords;

                // Null chords are dropped here, so the size comparison afterwards tells whether
                // every slot was filled.
                for (const auto slot : pathway)
                    if (auto chord = at (slot))
                        chords.push_back (std::move (chord));

                if (chords.size() == pathway.size())
                    result.push_back (std::move (chords));
            }
        }
    };

    // Steps around the circle of fifths, a change between major and minor counting three.
    int keyDistance (const Scale& source, const Scale& destination)
    {
        // A semitone equals seven fifths modulo 12, and folding takes the shorter way round, so
        // the sign of the difference has no effect. Roots 0 and 3 give 21 % 12 = 9, folded to 3;
        // with different types that becomes 3 + 3 = 6.
        const auto fold = [] (int steps) { return steps <= 6 ? steps : 12 - steps; };
        auto steps = fold ((7 * std::abs (rootPitchOf (destination) - rootPitchOf (source))) % 12);

        if (source.getType() != destination.getType())
            steps = fold (steps + 3);

        return steps;
    }

    // Every ordering of the common chords, reversed, followed by the cadence chord.
    std::vector<ChordList> permutationPathways (const ChordList& common, const ChordPtr& cadence)
    {
        std::vector<ChordList> result;

        if (cadence == nullptr)
            return result;

        // Indices are permuted instead of pointers, so the order follows the degrees and not
        // memory addresses. Starting sorted lets next_permutation reach every ordering: three
        // chords give 6 pathways and four give 24.
        std::vector<size_t> order (common.size());
        std::iota (order.begin(), order.end(), size_t { 0 });

        do
        {
            ChordList pathway;

            // The first ordering 0, 1, 2 is read as 2, 1, 0. The pathways share their chord
            // objects, so changing a chord in one changes it in the others.
            for (auto index = order.rbegin(); index != order.rend(); ++index)
                pathway.push_back (common[*index]);

            pathway.push_back (cadence);
            result.push_back (std::move (pathway));
        } while (std::next_permutation (order.begin(), order.end()));

        return result;
    }
} // namespace

// The scale's own mode first, then those after it in degree order, wrapping; an empty pointer keeps
// the indices of the modes after it. Each mode keeps the scale's root name (E flat Phrygian in E flat
// major, not the catalogue's D sharp Phrygian).
std::vector<ScalePtr> getModesInGroupOrder (const ScalePtr& scale)
{
    std::vector<ScalePtr> result;

    if (scale == nullptr)
        return result;

    const auto& root = scale->getNote();
    // The scale's name may use its own spelling of the root or the note's, so the current mode is
    // looked for under both.
    const auto spelledRoot = scale->getPitchName (root->getPitch());
    const auto currentName = scale->getName();
    size_t insertAt = 0;

    for (const auto& [degree, type] : ScalesData::get().getScaleFamilyFromScaleParentScaleName (scale->getType()->parentScaleName))
    {
        // Going back to 0 puts the current mode and its successors ahead of those already
        // inserted. If the third of seven is current, the list grows from 1, 2 to 3, 1, 2, then 3,
        // 4, 1, 2, and ends as 3, 4, 5, 6, 7, 1, 2. With no match the family order stays.
        if (spelledRoot + " " + type->name == currentName || root->getName() + " " + type->name == currentName)
            insertAt = 0;

        result.insert (result.begin() + static_cast<std::ptrdiff_t> (insertAt++),
                       ScalesData::get().getScaleSpelledWithRoot (sameTypeOn (root, type->name), scale->getRootName()));
    }

    return result;
}

std::vector<ChordList> fetchChordsGroupFromMusicData (const ScalePtr& scale, int numNotes)
{
    std::vector<ChordList> result;

    // A missing mode gives an empty list, so the group indices stay the same as those
    // getModalChords accepts.
    for (const auto& mode : getModesInGroupOrder (scale))
        result.push_back (mode != nullptr ? mode->getDiatonicChordsForNNotes (numNotes, true, 2) : ChordList());

    return result;
}

ChordList getModalChords (const ScalePtr& scale, int octave, int modeIndex)
{
    // Only the one group asked for is built: recognising the others' chords would be wasted.
    const auto modes = getModesInGroupOrder (scale);

    // The range test must come first: it turns away negative indices and an empty mode list before
    // modes is indexed.
    if (! juce::isPositiveAndBelow (modeIndex, static_cast<int> (modes.size())) || modes[static_cast<size_t> (modeIndex)] == nullptr)
        return {};

    auto chords = modes[static_cast<size_t> (modeIndex)]->getDiatonicChordsForNNotes (3, true, 2);

    for (const auto& chord : chords)
        chord->setOctave (octave);

    return chords;
}

ChordList getAllTwoChords (const ScalePtr& scale, int numNotes, int octave)
{
    // The null test is needed here because the type name is read before the helper makes its own
    // test. Degree 1 counts from 0 and is the second degree.
    return scale != nullptr ? chordsOfScalesOnEachNote (scale, scale->getType()->name, 1, numNotes, octave) : ChordList();
}

ChordList getAllFiveChords (const ScalePtr& scale, int octave)
{
    // Degree 4 counts from 0, so the note C gives the four-note chord on the fifth degree of C
    // major, G7. The helper deals with a null scale.
    return chordsOfScalesOnEachNote (scale, "Major scale", 4, 4, octave);
}

ChordList getSecondaryScaleChords (const ScalePtr& scale, const ScalePtr& secondaryScale, int numNotes, int octave)
{
    if (scale == nullptr || secondaryScale == nullptr)
        return {};

    return secondaryScale->getDiatonicChordsForNNotes (numNotes, true, secondScaleOctave (*scale, *secondaryScale, octave));
}

ChordList getTransposedChords (const ChordList& chords, const ScalePtr& from, const ScalePtr& to)
{
    ChordList result;

    if (from == nullptr || to == nullptr)
        return result;

    const auto& catalogue = MusicTheory::ChordsData::get();
    const auto& scales = ScalesData::get();

    // Null chords are passed over, so the result can be shorter than the input. Each recognised
    // chord goes into a new object that the caller may change.
    for (const auto& chord : chords)
        if (chord != nullptr)
            result.push_back (std::make_shared<Chord> (
                catalogue.getActiveChordFromMidiNotes (scales.transposeMidiNotes (chord->getMidiNotes(), from, to, true))));

    return result;
}

ChordList getCommonChords (const ScalePtr& source, const ScalePtr& destination, int octave)
{
    if (source == nullptr || destination == nullptr)
        return {};

    return commonChordsOf (triadsByDegree (*source, octave), *destination);
}

std::vector<ChordList> getAllSuggestedChords (const ScalePtr& source, const ScalePtr& destination, int octave)
{
    std::vector<ChordList> result;

    if (source == nullptr || destination == nullptr)
        return result;

    const auto sourceTriads = triadsByDegree (*source, octave);
    // Placing the destination near the source keeps the roots close where a pathway crosses from S
    // slots to D slots.
    const auto destinationTriads = triadsByDegree (*destination, secondScaleOctave (*source, *destination, octave));
    const auto common = commonChordsOf (sourceTriads, *destination);
    PathwayChords chords { sourceTriads, destinationTriads, {} };

    if (common.size() == 7)
    {
        const auto kind = kindOf (*destination);

        if (kind != KeyKind::other)
            chords.append (kind == KeyKind::major ? relativeMajorPathways : relativeMinorPathways, result);

        return result;
    }

    if (common.size() >= 2 && common.size() <= 4)
    {
        // If a shared chord already stands on the destination's V, the fourth degree closes the
        // pathways instead of the fifth. C major and F major share C, Dm, F and Am; C is V of F,
        // so each pathway ends on B flat.
        const auto onDominant = std::any_of (common.begin(), common.end(), [&] (const ChordPtr& chord)
                                             { return destination->getPitchDegree (chord->getRoot()->getPitch()) == "V"; });
        return permutationPathways (common, atDegree (destinationTriads, onDominant ? 4 : 5));
    }

    // One shared triad, or more than four other than seven, gives no pathways. The rule table
    // serves only keys with none in common.
    if (! common.empty())
        return result;

    const auto distance = keyDistance (*source, *destination);
    const auto rule = std::find_if (keyChangeRules.begin(), keyChangeRules.end(), [&] (const PathwayRule& candidate)
                                    { return candidate.source == kindOf (*source) && candidate.destination == kindOf (*destination)
                                             && candidate.keyDistance == distance; });

    if (rule == keyChangeRules.end())
        return result;

    // The entries must follow the order X1 to X6, because slots are turned into positions in this
    // list. A null entry makes append leave out the pathways that use it.
    chords.extras = { namedOnRootOf (atDegree (sourceTriads, 2), "maj"),  namedOnRootOf (atDegree (sourceTriads, 4), "maj"),
                      namedOnRootOf (atDegree (destinationTriads, 2), "maj"), namedOnRootOf (atDegree (destinationTriads, 4), "min7"),
                      namedOnRootOf (atDegree (destinationTriads, 5), "7"), namedOnRootOf (atDegree (destinationTriads, 5), "min7") };
    chords.append (rule->pathways, result);
    return result;
}
} // namespace Tonvia::State::Utils
