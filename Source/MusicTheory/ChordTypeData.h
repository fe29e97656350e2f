#pragma once

#include "MusicTheory/ChordType.h"

#include <dawgdic/dictionary.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
/** The chord-type catalogue: the qualities of the chord data in file order, found by name or by the
    interval key under which they are recognised ("0-4-7" gives "maj"), plus the rest type "Rest".

    Read-only once built, so it may be read from any thread.
*/
class ChordTypeData
{
public:
    /** Builds a catalogue from chord data in the embedded JSON format; malformed entries are skipped. */
    explicit ChordTypeData (const juce::String& chordsJson);

    /** The catalogue built from the embedded chord data on first use; it lives until the process ends. */
    static const ChordTypeData& get();

    /** The catalogue types in file order. */
    const std::vector<std::shared_ptr<ChordType>>& getChordTypes() const noexcept { return chordTypes; }

    /** Case-sensitive. */
    std::shared_ptr<ChordType> getChordTypeFromName (const juce::String& name) const;

    /** The type recognised under exactly these intervals, in the order given (no sorting, no folding). */
    std::shared_ptr<ChordType> lookupChordTypeByInterval (const std::vector<int>& intervals) const;
    std::shared_ptr<ChordType> lookupChordTypeByInterval (const juce::String& intervalKey) const;

    std::shared_ptr<ChordType> getRestChordType() const { return restChordType; }

    /** The interval key of a list: its numbers joined by "-" ("0-4-7"); empty for an empty list. */
    static juce::String getIntervalsString (const std::vector<int>& intervals);

    /** Semitones of a formula item ("b3" 3, "9" 14); 0 for an unknown item. */
    static int getIntervalValueFromFormulaItem (const juce::String& item);
    static std::vector<int> getIntervalsFromFormula (const std::vector<juce::String>& formula);

    /** The formula item of a semitone value ("6" for 9); empty for a value without one. */
    static juce::String getFormulaFromInterval (int semitones);

    /** The lower-cased interval name of a distance ("fifth" for 7), compound intervals folded onto 1-12
        and whole octaves onto "octave"; used as the type name of two-note chords.
    */
    static juce::String getIntervalChordTypeName (int semitones);

    /** Orders (id, interval key) pairs by key. */
    static bool sortIntervalsString (const std::pair<int, juce::String>& first, const std::pair<int, juce::String>& second);

    /** The note0, note1, ... attributes of an "INTERVALS" element of an old user chord set. */
    static std::vector<int> getIntervalsFromXML (const juce::XmlElement* element);

    /** The note name a chord name starts with, ignoring case ("Db" for "Dbmaj7"), or empty text. */
    juce::String getStartingTonicName (const juce::String& chordName) const;

    /** Splits a typed chord name into its tonic (possibly empty) and the type names it may continue as. */
    std::pair<juce::String, std::vector<juce::String>> getStartingTonicAndPossiblesTypeNames (const juce::String& chordName) const;

    static const std::map<juce::String, int> formulaToInterval;
    static const std::map<int, juce::String> intervalToFormula;

    /** "Unison" up to "Octave", indexed by semitones 0-12. */
    static const std::vector<juce::String> intervalNames;

    const juce::String restChordTypeName { "Rest" };

private:
    void initChordTypesFromJSON (const juce::String& chordsJson);
    void addChordType (int id, const juce::var& entry);
    void initMatchingDictionary();
    std::shared_ptr<ChordType> getChordTypeFromId (int id) const;

    static std::string toIntervalKey (const std::vector<int>& intervals);

    dawgdic::Dictionary intervalDictionary;
    std::map<int, std::shared_ptr<ChordType>> chordTypesById;
    std::vector<std::shared_ptr<ChordType>> chordTypes;
    std::shared_ptr<ChordType> restChordType;
    std::map<juce::String, std::shared_ptr<ChordType>> chordTypesByName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordTypeData)
};
} // namespace Tonvia::MusicTheory
