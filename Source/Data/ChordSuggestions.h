#pragma once

#include <dawgdic/dictionary.h>
#include <dawgdic/ranked-guide.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Analyse;
class Chord;
class Scale;
} // namespace Tonvia::MusicTheory

namespace Tonvia::Data
{
class ChordSet;
class ChordSets;

/** Suggests the chords that may follow a chord in a scale, from two-chord steps of the factory
    progressions counted in two word graphs: a tonal one ("5_maj-7_maj": semitones above the
    scale's root and chord type) and a scale-degree one ("IV_maj-V_maj").

    Built once on the message thread and read-only afterwards; a query keeps its completion
    state in locals, but allocates, so it belongs on the message thread too.
*/
class ChordSuggestions
{
public:
    using Chords = std::vector<std::shared_ptr<MusicTheory::Chord>>;
    using StringList = std::vector<std::string>;
    using StringLists = std::vector<StringList>;
    using SetPtr = std::shared_ptr<const ChordSet>;
    using SetsById = std::map<int, SetPtr>;

    /** Empty dictionaries, no chord sets. */
    ChordSuggestions();

    /** Builds both dictionaries, with transpositions, from the factory song sets and the artist and
        community sets of the chord sets, which must outlive this object. They depend only on the
        shared catalogue: while another instance holds dictionaries of the same catalogue, those are
        shared instead of built again.
    */
    void initialise (const ChordSets& chordSetsToUse);

    /** True when both dictionaries are the very ones the other object reads. */
    bool sharesDictionariesWith (const ChordSuggestions& other) const noexcept { return tonalGraph == other.tonalGraph && degreeGraph == other.degreeGraph; }

    /** The chord sets of the last initialise from chord sets, or null. */
    const ChordSets* getChordSets() const noexcept { return chordSets; }

    /** The tonal and the scale-degree string lists, each holding one list from the song sets and one
        from the artist and community sets; two empty outer lists without chord sets.
    */
    std::pair<StringLists, StringLists> preBuildSuggestionDictsParallel() const;

    /** The tonal and the scale-degree strings of every set, in ascending id, one analyser for all. */
    static std::pair<StringList, StringList> getAllTonalAndScaleDegreeSuggestionStringsFromChordSet (const SetsById& sets);

    /** Appends one set's steps, as getTonalAndDegreeSuggestionFromChords does for its chords. */
    static void getTonalAndDegreeSuggestionFromChordSet (StringList& tonal, StringList& degree, const SetPtr& set,
                                                         MusicTheory::Analyse& analyse);

    /** Fills chords with the set's chords and scale with their analysed scale (null without a result). */
    static void getScaleAndChordsFromChordSet (const SetPtr& set, std::shared_ptr<const MusicTheory::Scale>& scale,
                                               Chords& chords, MusicTheory::Analyse& analyse);

    /** One chord per voicing of the untransposed set, in order, at the octave and inversion 0;
        empty for a null set.
    */
    static Chords getChordsFromChordSet (const SetPtr& set, int octave);

    /** Builds both dictionaries from collections of progressions (each a list of chords, one per
        voicing of a chord set): one analyser per collection, steps counted with their transpositions.
    */
    void initialise (const std::vector<std::vector<Chords>>& collections);

    /** Appends one progression's tonal and scale-degree steps: of n >= 4 chords the n - 2 steps
        from positions 0 to n - 3, in the progression's analysed scale, skipping steps between
        equal chords and, in scale-degree form, steps with a root outside the scale.
    */
    static void getTonalAndDegreeSuggestionFromChords (StringList& tonal, StringList& degree, const Chords& chords,
                                                       MusicTheory::Analyse& analyse);

    /** "<semitones above the scale's root>_<type>", or empty without a chord, root, type or scale. */
    static std::string getTonalProgressionStringForChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                 const std::shared_ptr<const MusicTheory::Scale>& scale);

    /** "<degree numeral>_<type>" (numeral empty for a root outside the scale), or empty as above. */
    static std::string getScaleDegreeProgressionStringForChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                                       const std::shared_ptr<const MusicTheory::Scale>& scale);

    /** Adds the 11 transpositions when asked, then builds the tonal dictionary. */
    void buildTonalSuggestionDic (const StringLists& lists, bool withTranspositions);

    /** Adds the 6 degree rotations when asked, then builds the scale-degree dictionary. */
    void buildScaleDegreeSuggestionDic (const StringLists& lists, bool withTranspositions);

    /** Counts every distinct string and builds one word graph with its ranked guide. */
    static void buildSuggestionDic (const StringLists& lists, dawgdic::Dictionary& dictionary, dawgdic::RankedGuide& guide);

    /** Every key beginning with token + "-", with its count, highest count first. */
    static std::vector<std::pair<std::string, int>> getSuggestionStringsForProgressionStringInDic (
        const std::string& token, const dawgdic::Dictionary& dictionary, const dawgdic::RankedGuide& guide);

    /** The most frequent next chords after a chord in a scale, at most maximum, tonal form. */
    Chords getTonalSuggestionFromChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                               const std::shared_ptr<const MusicTheory::Scale>& scale, int maximum) const;

    /** The same in scale-degree form; only chords the scale contains. */
    Chords getScaleDegreeSuggestionFromChordInScale (const std::shared_ptr<const MusicTheory::Chord>& chord,
                                                     const std::shared_ptr<const MusicTheory::Scale>& scale, int maximum) const;

    /** The seven degree numerals, "I" to "VII". */
    const juce::StringArray degreeNumerals;

private:
    /** One word graph with its ranked guide; immutable once built, so instances can share it. */
    struct WordGraph
    {
        dawgdic::Dictionary dictionary;
        dawgdic::RankedGuide guide;
    };

    static std::shared_ptr<const MusicTheory::Scale> analyseScale (const Chords& chords, MusicTheory::Analyse& analyse);
    static std::shared_ptr<const WordGraph> buildWordGraph (const std::function<void (WordGraph&)>& build);

    const ChordSets* chordSets = nullptr;
    std::shared_ptr<const WordGraph> tonalGraph;
    std::shared_ptr<const WordGraph> degreeGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordSuggestions)
};
} // namespace Tonvia::Data
