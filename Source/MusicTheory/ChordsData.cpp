#include "MusicTheory/ChordsData.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordTypeData.h"
#include "MusicTheory/CommonChordTypes.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <numeric>

namespace Tonvia::MusicTheory
{
namespace
{
    using KeepCandidate = std::function<bool (const Chord&)>;

    bool contains (const std::vector<int>& values, int value)
    {
        return std::find (values.begin(), values.end(), value) != values.end();
    }

    void addOnce (ChordsData::Notes& notes, std::shared_ptr<Note> note)
    {
        if (note != nullptr && std::find (notes.begin(), notes.end(), note) == notes.end())
            notes.push_back (std::move (note));
    }

    size_t formulaSize (const Chord& chord)
    {
        return chord.getChordType()->formula.size();
    }

    // How well each candidate, on its own root, reads the notes.
    std::vector<CommonChordTypes::Reading> rateReadings (const CommonChordTypes& commonTypes, const ChordsData::ChordList& candidates,
                                                         const ChordsData::Notes& notes)
    {
        std::vector<CommonChordTypes::Reading> readings;

        for (const auto& candidate : candidates)
        {
            std::bitset<12> playedAboveRoot;

            for (const auto& note : notes)
                playedAboveRoot.set (static_cast<size_t> (candidate->getRoot()->getSemitoneIntervalWithNote (note)));

            readings.push_back (commonTypes.rateReading (playedAboveRoot));
        }

        return readings;
    }

    // Among the candidates that read the notes best, the one whose root lies nearest the bass; the earlier
    // one on equal distance. Candidates that fail the test leave the running, unless all of them fail.
    std::shared_ptr<const Chord> chooseCandidate (const CommonChordTypes& commonTypes, const ChordsData::ChordList& candidates,
                                                  const ChordsData::Notes& notes, const std::shared_ptr<Note>& bass, const KeepCandidate& keep)
    {
        const auto readings = rateReadings (commonTypes, candidates, notes);
        const auto bestReading = *std::min_element (readings.begin(), readings.end());
        const auto inRunning = [&] (size_t i) { return readings[i] == bestReading; };
        auto anyKept = false;

        for (size_t i = 0; i < candidates.size(); ++i)
            anyKept = anyKept || (inRunning (i) && keep (*candidates[i]));

        std::shared_ptr<const Chord> best;
        auto bestDistance = 0;

        for (size_t i = 0; i < candidates.size(); ++i)
        {
            if (! inRunning (i) || (anyKept && ! keep (*candidates[i])))
                continue;

            const auto distance = bass != nullptr ? bass->getAbsSemitoneIntervalWithNote (candidates[i]->getRoot()) : 0;

            if (best == nullptr || distance < bestDistance)
            {
                best = candidates[i];
                bestDistance = distance;
            }
        }

        return best;
    }

    bool isPlainTriad (const std::vector<juce::String>& formula)
    {
        return formula.size() == 3 && formula[0] == "1" && (formula[1] == "b3" || formula[1] == "3")
            && (formula[2] == "b5" || formula[2] == "5" || formula[2] == "#5");
    }

    // The extension that a note names, by its distance above the bass folded into b7 ... 13.
    juce::String extensionName (int semitonesAboveBass)
    {
        static const std::map<int, juce::String> names { { 10, "b7" }, { 11, "7" },  { 13, "b9" },  { 14, "9" },  { 15, "#9" },
                                                         { 17, "11" }, { 18, "#11" }, { 20, "b13" }, { 21, "13" } };
        const auto folded = semitonesAboveBass % 12;
        const auto found = names.find (folded >= 10 ? folded : folded + 12);
        return found != names.end() ? found->second : juce::String();
    }

    bool extensionOrder (const juce::String& first, const juce::String& second)
    {
        const auto firstValue = ChordTypeData::getIntervalValueFromFormulaItem (first);
        const auto secondValue = ChordTypeData::getIntervalValueFromFormulaItem (second);
        return firstValue > 0 && secondValue > 0 ? firstValue < secondValue : first < second;
    }

    // Calls the visitor with every set of `count` positions out of 1 ... size - 1, in lexicographic order,
    // until it returns true.
    bool forEachCombination (int size, int count, const std::function<bool (const std::vector<int>&)>& visit)
    {
        std::vector<int> positions (static_cast<size_t> (count));
        std::iota (positions.begin(), positions.end(), 1);

        for (;;)
        {
            if (visit (positions))
                return true;

            auto i = count - 1;

            while (i >= 0 && positions[static_cast<size_t> (i)] == size - count + i)
                --i;

            if (i < 0)
                return false;

            ++positions[static_cast<size_t> (i)];

            for (auto j = i + 1; j < count; ++j)
                positions[static_cast<size_t> (j)] = positions[static_cast<size_t> (j - 1)] + 1;
        }
    }
} // namespace

bool ChordsData::NoteOrder::operator() (const std::shared_ptr<Note>& first, const std::shared_ptr<Note>& second) const
{
    if (first == nullptr || second == nullptr || first->getPitch() == second->getPitch())
        return std::less<> {}(first, second);

    return first->getPitch() < second->getPitch();
}

ChordsData::ChordsData (const ChordTypeData& chordTypes)
    : chordTypeData (chordTypes), commonChordTypes (chordTypes)
{
    initChords();
}

const ChordsData& ChordsData::get()
{
    static const ChordsData instance (ChordTypeData::get());
    return instance;
}

void ChordsData::initChords()
{
    chordsPerNote.clear();
    restChord = std::make_shared<Chord> (NotesData::get().getRestNote(), chordTypeData.getRestChordType(), Notes(), Notes(),
                                         std::make_shared<Voicing> (std::vector<int>(), Voicing::restKind, 0, 0), std::vector<int>(),
                                         3, 0);

    for (const auto& note : NotesData::get().getNotes())
    {
        auto& chords = chordsPerNote[note];

        for (const auto& type : chordTypeData.getChordTypes())
        {
            if (type->name == "?")
                continue;

            const auto key = note->getName() + " " + type->name;
            auto master = chordsByName.find (key);

            // A repeated type name keeps the master of its first type.
            if (master == chordsByName.end())
                master = chordsByName.emplace (key, std::make_shared<const Chord> (note, chordTypeData.getChordTypeFromName (type->name))).first;

            chords.push_back (std::make_shared<const Chord> (master->second));
        }

        // The interval chords ("C fifth") are built up front too, so that no lookup ever adds to the catalogue.
        auto& intervalChords = intervalChordsPerNote[note];
        const auto lowest = note->getPitch() + 60;

        for (int semitones = 0; semitones < static_cast<int> (ChordTypeData::intervalNames.size()); ++semitones)
        {
            auto type = std::make_shared<ChordType> (ChordTypeData::getIntervalChordTypeName (semitones),
                                                     std::vector<int> { lowest, lowest + semitones }, lowest % 12);
            intervalChords.push_back (std::make_shared<const Chord> (note, std::move (type)));
        }
    }
}

ChordsData::ChordList ChordsData::getChords (const std::shared_ptr<Note>& root) const
{
    const auto found = chordsPerNote.find (root);
    return found != chordsPerNote.end() ? found->second : ChordList();
}

std::shared_ptr<const Chord> ChordsData::findMaster (const juce::String& rootName, const juce::String& typeName) const
{
    if (typeName == "?")
        return nullptr;

    if (const auto found = chordsByName.find (rootName + " " + typeName); found != chordsByName.end())
        return found->second;

    // Another spelling of an accidental root ("Db" for "C#/Db") finds the master under the display name.
    const auto root = NotesData::get().getNoteFromName (rootName);

    if (root == nullptr)
        return nullptr;

    if (const auto type = chordTypeData.getChordTypeFromName (typeName))
    {
        const auto found = chordsByName.find (root->getName() + " " + typeName);
        return found != chordsByName.end() ? found->second : std::make_shared<const Chord> (root, type);
    }

    const auto intervalChords = intervalChordsPerNote.find (root);

    if (intervalChords == intervalChordsPerNote.end())
        return nullptr;

    for (size_t semitones = 0; semitones < ChordTypeData::intervalNames.size(); ++semitones)
        if (ChordTypeData::intervalNames[semitones].equalsIgnoreCase (typeName))
            return intervalChords->second[semitones];

    return nullptr;
}

std::shared_ptr<Chord> ChordsData::getChordFromName (const juce::String& rootName, const juce::String& typeName) const
{
    const auto master = findMaster (rootName, typeName);
    return master != nullptr ? std::make_shared<Chord> (master) : nullptr;
}

std::shared_ptr<Chord> ChordsData::getChordFromName (const juce::String& name) const
{
    if (const auto found = chordsByName.find (name); found != chordsByName.end())
        return std::make_shared<Chord> (found->second);

    const auto blank = name.indexOfChar (' ');

    if (blank < 0)
        return getChordFromName (name, {});

    return getChordFromName (name.substring (0, blank), name.substring (blank + 1));
}

ChordsData::ChordList ChordsData::findMatchingMasters (Notes notes) const
{
    Notes distinctNotes;

    for (auto& note : notes)
        addOnce (distinctNotes, std::move (note));

    ChordList result;
    std::vector<int> intervals;

    for (const auto& candidateRoot : distinctNotes)
    {
        intervals.clear();

        for (const auto& note : distinctNotes)
            intervals.push_back (candidateRoot->getSemitoneIntervalWithNote (note));

        std::sort (intervals.begin(), intervals.end());
        auto type = chordTypeData.lookupChordTypeByInterval (intervals);

        // Notes without any fifth may still be a chord whose fifth is left out.
        if (type == nullptr && distinctNotes.size() >= 3 && ! contains (intervals, 6) && ! contains (intervals, 7)
            && ! contains (intervals, 8))
        {
            intervals.push_back (7);
            std::sort (intervals.begin(), intervals.end());
            type = chordTypeData.lookupChordTypeByInterval (intervals);
        }

        if (type != nullptr)
            if (auto master = findMaster (candidateRoot->getName(), type->name))
                result.push_back (std::move (master));
    }

    return result;
}

std::vector<std::shared_ptr<Chord>> ChordsData::getAllMatchingChordsFromNotes (Notes notes) const
{
    std::vector<std::shared_ptr<Chord>> result;

    for (const auto& master : findMatchingMasters (std::move (notes)))
        result.push_back (std::make_shared<Chord> (master));

    return result;
}

bool ChordsData::isTriadOrInversion (const Notes& notes) const
{
    if (notes.size() != 3)
        return false;

    // The two notes above a root: major, minor, diminished, augmented, sus2 and sus4.
    static const std::pair<int, int> triads[] { { 4, 7 }, { 3, 7 }, { 3, 6 }, { 4, 8 }, { 2, 7 }, { 5, 7 } };

    for (size_t i = 0; i < 3; ++i)
    {
        const auto first = notes[i]->getSemitoneIntervalWithNote (notes[(i + 1) % 3]);
        const auto second = notes[i]->getSemitoneIntervalWithNote (notes[(i + 2) % 3]);
        const std::pair<int, int> aboveRoot = std::minmax (first, second);

        if (std::find (std::begin (triads), std::end (triads), aboveRoot) != std::end (triads))
            return true;
    }

    return false;
}

std::shared_ptr<Chord> ChordsData::findChordForNotes (const Notes& notes) const
{
    if (notes.empty())
        return nullptr;

    const auto candidates = findMatchingMasters (notes);

    if (candidates.empty())
        return nullptr;

    const auto threeNotes = notes.size() == 3;
    const auto chosen = chooseCandidate (commonChordTypes, candidates, notes, notes.front(),
                                         [threeNotes] (const Chord& chord) { return ! threeNotes || formulaSize (chord) == 3; });
    return std::make_shared<Chord> (chosen);
}

std::shared_ptr<Chord> ChordsData::getChordForVoicing (const std::shared_ptr<Voicing>& voicing) const
{
    return findChordForNotes (ScalesData::getNotesFromVoicingIntervals (voicing, false));
}

std::shared_ptr<Chord> ChordsData::getChordForVoicingInScale (const std::shared_ptr<Voicing>& voicing, const std::shared_ptr<Scale>& scale) const
{
    return findChordForNotes (ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, scale, false));
}

std::shared_ptr<const Chord> ChordsData::chooseMaster (const Notes& notes, const std::shared_ptr<Note>& bass) const
{
    const auto candidates = findMatchingMasters (notes);

    if (candidates.empty())
        return nullptr;

    // A triad competes only with three-note types (and "maj add 11").
    const auto triad = isTriadOrInversion (notes);
    return chooseCandidate (commonChordTypes, candidates, notes, bass, [triad] (const Chord& chord)
                            { return ! triad || formulaSize (chord) == 3 || chord.getChordType()->name == "maj add 11"; });
}

std::shared_ptr<const Chord> ChordsData::getMatchingChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass,
                                                                    int lowestMidiNote, const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    const auto chosen = chooseMaster (notes, bass);

    if (chosen == nullptr)
        return nullptr;

    // Voiced on exactly the MIDI notes given, from the octave of the lowest one.
    const auto octave = lowestMidiNote / 12 - 2;
    const auto base = 12 * octave + 24;
    std::vector<int> intervals;
    Notes voicingNotes;

    for (const auto midiNote : midiNotes)
    {
        intervals.push_back (midiNote - base);

        if (auto note = noteOfMidiNote (midiNote))
            voicingNotes.push_back (std::move (note));
    }

    auto voicing = std::make_shared<Voicing> (intervals, Voicing::namedKind, base, 0);
    return std::make_shared<Chord> (chosen->getRoot(), chosen->getChordType(), chosen->getNotes(), std::move (voicingNotes),
                                    std::move (voicing), std::move (intervals), octave, chosen->getInversionIdx());
}

std::shared_ptr<const Chord> ChordsData::getActiveChordFromMidiNotes (const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    Notes notes;

    for (const auto midiNote : midiNotes)
        addOnce (notes, noteOfMidiNote (midiNote));

    return getActiveChordFromNotes (notes, noteOfMidiNote (midiNotes.front()), midiNotes);
}

std::shared_ptr<const Chord> ChordsData::getActiveChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass,
                                                                  const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    auto sortedMidiNotes = midiNotes;
    auto sortedNotes = notes;

    if (! std::is_sorted (sortedMidiNotes.begin(), sortedMidiNotes.end()))
    {
        std::sort (sortedMidiNotes.begin(), sortedMidiNotes.end());
        sortedNotes.clear();

        for (const auto midiNote : sortedMidiNotes)
            addOnce (sortedNotes, noteOfMidiNote (midiNote));
    }

    if (auto found = getMatchingChordFromNotes (sortedNotes, bass, sortedMidiNotes.front(), sortedMidiNotes))
        return found;

    return recogniseUnknownChord (bass, sortedMidiNotes);
}

std::shared_ptr<Chord> ChordsData::recogniseUnknownChord (const std::shared_ptr<Note>& bass, const std::vector<int>& sortedMidiNotes) const
{
    // The lowest MIDI note of each pitch class, ascending.
    std::vector<int> distinctMidiNotes;
    Notes distinctNotes, voicingNotes;
    std::vector<int> intervals;

    for (const auto midiNote : sortedMidiNotes)
    {
        const auto note = noteOfMidiNote (midiNote);

        if (std::find (distinctNotes.begin(), distinctNotes.end(), note) == distinctNotes.end())
        {
            distinctNotes.push_back (note);
            distinctMidiNotes.push_back (midiNote);
        }

        voicingNotes.push_back (note);
        intervals.push_back (midiNote - 60);
    }

    const auto intervalName = ChordTypeData::getIntervalChordTypeName;
    juce::String name ("?");

    if (sortedMidiNotes.size() == 1)
        name = intervalName (0);
    else if (sortedMidiNotes.size() == 2)
        name = intervalName (sortedMidiNotes[1] - sortedMidiNotes[0]);
    else if (distinctMidiNotes.size() == 1)
        name = intervalName (12);
    else if (distinctMidiNotes.size() == 2)
        name = intervalName (distinctMidiNotes[1] - distinctMidiNotes[0]);
    else if (const auto extendedName = findExtendedTriadName (distinctMidiNotes, bass); extendedName.isNotEmpty())
        name = extendedName;

    auto type = std::make_shared<ChordType> (name, sortedMidiNotes, Midi::getPitchClass (sortedMidiNotes.front()));
    auto voicing = std::make_shared<Voicing> (intervals, Voicing::namedKind, 0, 0);
    auto root = voicingNotes.front();
    return std::make_shared<Chord> (std::move (root), std::move (type), std::move (distinctNotes), std::move (voicingNotes),
                                    std::move (voicing), std::move (intervals), 3, 0);
}

juce::String ChordsData::findExtendedTriadName (const std::vector<int>& distinctMidiNotes, const std::shared_ptr<Note>& bass) const
{
    if (bass == nullptr)
        return {};

    const auto size = static_cast<int> (distinctMidiNotes.size());
    juce::String result;

    // Only the notes left out of a triad are extensions, so only sets that leave two or three notes
    // (the lowest always among them) can succeed; the sets are tried by size and position as they come.
    for (auto leftOutCount = std::max (1, size - 3); leftOutCount <= size - 2 && result.isEmpty(); ++leftOutCount)
    {
        forEachCombination (size, leftOutCount, [&] (const std::vector<int>& leftOut)
        {
            std::vector<juce::String> extensions;

            for (const auto position : leftOut)
            {
                const auto extension = extensionName (distinctMidiNotes[static_cast<size_t> (position)] - distinctMidiNotes.front());

                if (extension.isEmpty())
                    return false;

                extensions.push_back (extension);
            }

            std::vector<int> remaining;
            Notes remainingNotes;

            for (int i = 0; i < size; ++i)
            {
                if (! contains (leftOut, i))
                {
                    remaining.push_back (distinctMidiNotes[static_cast<size_t> (i)]);
                    remainingNotes.push_back (noteOfMidiNote (remaining.back()));
                }
            }

            const auto triad = chooseMaster (remainingNotes, remainingNotes.front());

            if (triad == nullptr || triad->getRoot()->getPitch() != bass->getPitch() || ! isPlainTriad (triad->getChordType()->formula))
                return false;

            const auto& formula = triad->getChordType()->formula;

            if (std::any_of (extensions.begin(), extensions.end(),
                             [&formula] (const auto& extension) { return std::find (formula.begin(), formula.end(), extension) != formula.end(); }))
                return false;

            std::sort (extensions.begin(), extensions.end(), extensionOrder);
            result = triad->getChordType()->name + " ";

            for (const auto& extension : extensions)
                result << " " << extension;

            return true;
        });
    }

    return result;
}

std::shared_ptr<Note> ChordsData::noteOfMidiNote (int midiNote) const
{
    return NotesData::get().getNoteFromPitch (Midi::getPitchClass (midiNote));
}
} // namespace Tonvia::MusicTheory
