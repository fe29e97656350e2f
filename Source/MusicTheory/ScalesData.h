#pragma once

#include "MusicTheory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Tonvia::MusicTheory
{
class Note;
class Scale;
class ScaleType;
class Voicing;

/** The process-wide scale catalogue: every scale type of the embedded data on every root note.

    Built on first use and never changed afterwards (each scale's chord cache aside), so lookups may run
    on any thread without locks.
*/
class ScalesData
{
public:
    /** Builds a catalogue from scale data in the embedded JSON format; entries without formula or uuid are skipped. */
    explicit ScalesData (const juce::String& scalesJson);
    ~ScalesData();

    /** The catalogue built from the embedded data on first use. It lives until the process ends, so that
        no plug-in instance can pull it away from another.
    */
    static const ScalesData& get();

    /** The roman numerals of the seven steps, and below the name of each step. */
    inline static const std::vector<juce::String> degrees { "I", "II", "III", "IV", "V", "VI", "VII" };
    inline static const std::vector<juce::String> degreeNames { "Tonic", "Supertonic", "Mediant", "Subdominant",
                                                                "Dominant", "Submediant", "Leading tone" };

    /** The roman numeral of a step number counted from 1, wrapping every seven steps. */
    static const juce::String& getDegreeName (int stepNumber);

    /** The scale of a full name ("C Major", "Db Major", "C#/Db Major"), or an empty pointer. */
    std::shared_ptr<Scale> getScaleFromName (const juce::String& name) const;
    /** The scale spelled with its root named rootName ("Eb" for the D#/Eb scale the catalogue spells
        with D#): where rootName is the root's other spelling, a twin of the catalogue's scale that
        differs only in its spelling, kept apart from the lookups by name and identity (which hand out
        the catalogue's own); otherwise the scale itself. */
    std::shared_ptr<Scale> getScaleSpelledWithRoot (const std::shared_ptr<Scale>& scale, const juce::String& rootName) const;
    /** The scale of a stored identity, or an empty pointer; the second argument is ignored. */
    std::shared_ptr<Scale> getScaleFromScaleId (const ScaleId& id, bool unused = true) const;
    /** The modes of a family (lower-case name, "harmonic minor") keyed by degree; empty for an unknown family. */
    std::map<int, std::shared_ptr<ScaleType>> getScaleFamilyFromScaleParentScaleName (const juce::String& family) const;
    /** The scales matching a root (by pitch), an exact type name and a free-text search, each ignored when empty.
        A search starting with "b" puts scales on B first; otherwise the minor scale follows the major. */
    std::vector<std::shared_ptr<Scale>> getFilteredScales (const juce::String& rootName, const juce::String& typeName,
                                                           const juce::String& search) const;
    /** The MIDI notes moved from one scale to another degree by degree, sorted, duplicates removed; fold keeps
        the root shift within about half an octave. Empty when either scale is missing. */
    std::vector<int> transposeMidiNotes (const std::vector<int>& midiNotes, const std::shared_ptr<Scale>& from,
                                         const std::shared_ptr<Scale>& to, bool fold) const;

    /** The notes a voicing's intervals sound with its transposition and root offset, in voicing order;
        repeats dropped unless keepDuplicates. */
    static std::vector<std::shared_ptr<Note>> getNotesFromVoicingIntervals (const std::shared_ptr<Voicing>& voicing, bool keepDuplicates);
    /** The (octave, degree number from 1) that a voicing interval value encodes. */
    static std::pair<int, int> getOctaveDegreePairForVoicingIntervalValue (int value);
    /** The scale notes on the degrees a voicing's intervals encode, in voicing order; repeats dropped unless
        keepDuplicates. Empty without a voicing or a scale. */
    static std::vector<std::shared_ptr<Note>> getNotesFromVoicingIntervalsFittedInScale (const std::shared_ptr<Voicing>& voicing,
                                                                                         const std::shared_ptr<Scale>& scale,
                                                                                         bool keepDuplicates);
    /** 1 to 7 for the white keys C to B of any octave, -1 for a black key; the remainder keeps the
        note's sign, so only whole octaves below 0 count as white keys.
    */
    static int getWhiteNotePositionInOctave (int note);

    /** Every scale type in the order of the data. */
    const std::vector<std::shared_ptr<ScaleType>>& getScaleTypes() const noexcept { return scaleTypes; }
    /** Every scale: for each root note, one scale per type in type order. */
    const std::vector<std::shared_ptr<Scale>>& getScales() const noexcept { return scales; }

    /** The scale types by name. */
    std::map<juce::String, std::shared_ptr<ScaleType>> scaleTypesByName;
    /** For each family (lower-case name), its modes keyed by degree. */
    std::map<juce::String, std::map<int, std::shared_ptr<ScaleType>>> scaleFamilies;
    /** For each family, its modes in the order of the data. */
    std::map<juce::String, std::vector<std::shared_ptr<ScaleType>>> scaleFamilyLists;
    /** The lower-case names of all families. */
    std::set<juce::String> parentScaleNames;
    /** Every style word of the scale types, for the style filter. */
    std::set<juce::String> styleWords;

private:
    struct SearchKeys;

    void initScaleTypesFromJSON (const juce::String& scalesJson);
    void addScaleType (std::shared_ptr<ScaleType> type);
    void initScales();

    std::vector<std::shared_ptr<ScaleType>> scaleTypes;
    std::vector<std::shared_ptr<Scale>> scales;
    std::map<juce::Uuid, std::shared_ptr<ScaleType>> scaleTypesByUuid;
    std::map<ScaleId, std::shared_ptr<Scale>> scalesById;
    std::map<juce::String, std::shared_ptr<Scale>> scalesByName;
    std::map<ScaleId, std::shared_ptr<Scale>> otherwiseSpelledScales; // the scales on accidental roots, with the other root spelling
    std::vector<SearchKeys> searchKeys; // one per scale, in the order of scales

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalesData)
};
} // namespace Tonvia::MusicTheory
