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

// The process-wide scale catalogue: every scale type of the embedded data on every root note.
// Built on first use and never changed afterwards (each scale's chord cache aside).
class ScalesData
{
public:
    // Builds a catalogue from scale data in the embedded JSON format.
    explicit ScalesData (const juce::String& scalesJson);
    ~ScalesData();

    // The catalogue built from the embedded data on first use. It lives until the process ends, so that
    // no plug-in instance can pull it away from another.
    static const ScalesData& get();

    inline static const std::vector<juce::String> degrees { "I", "II", "III", "IV", "V", "VI", "VII" };
    inline static const std::vector<juce::String> degreeNames { "Tonic", "Supertonic", "Mediant", "Subdominant",
                                                                "Dominant", "Submediant", "Leading tone" };

    // The roman numeral of a step number counted from 1, wrapping every seven steps.
    static const juce::String& getDegreeName (int stepNumber);

    std::shared_ptr<Scale> getScaleFromName (const juce::String& name) const;
    std::shared_ptr<Scale> getScaleFromScaleId (const ScaleId& id, bool unused = true) const;
    std::map<int, std::shared_ptr<ScaleType>> getScaleFamilyFromScaleParentScaleName (const juce::String& family) const;
    std::vector<std::shared_ptr<Scale>> getFilteredScales (const juce::String& rootName, const juce::String& typeName,
                                                           const juce::String& search) const;
    std::vector<int> transposeMidiNotes (const std::vector<int>& midiNotes, const std::shared_ptr<Scale>& from,
                                         const std::shared_ptr<Scale>& to, bool fold) const;

    static std::vector<std::shared_ptr<Note>> getNotesFromVoicingIntervals (const std::shared_ptr<Voicing>& voicing, bool keepDuplicates);
    // (octave, degree number from 1) that a voicing interval value encodes.
    static std::pair<int, int> getOctaveDegreePairForVoicingIntervalValue (int value);
    static std::vector<std::shared_ptr<Note>> getNotesFromVoicingIntervalsFittedInScale (const std::shared_ptr<Voicing>& voicing,
                                                                                         const std::shared_ptr<Scale>& scale,
                                                                                         bool keepDuplicates);
    // 1 to 7 for the white keys C to B of any octave, -1 for a black key; the remainder keeps the
    // note's sign, so only whole octaves below 0 count as white keys.
    static int getWhiteNotePositionInOctave (int note);

    const std::vector<std::shared_ptr<ScaleType>>& getScaleTypes() const noexcept { return scaleTypes; }
    const std::vector<std::shared_ptr<Scale>>& getScales() const noexcept { return scales; }

    std::map<juce::String, std::shared_ptr<ScaleType>> scaleTypesByName;
    std::map<juce::String, std::map<int, std::shared_ptr<ScaleType>>> scaleFamilies;
    std::map<juce::String, std::vector<std::shared_ptr<ScaleType>>> scaleFamilyLists;
    std::set<juce::String> parentScaleNames;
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
    std::vector<SearchKeys> searchKeys; // one per scale, in the order of scales

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalesData)
};
} // namespace Tonvia::MusicTheory
