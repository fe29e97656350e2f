/*
 * Builds tables of chords for each root and type, then answers lookups by name, by notes or by
 * MIDI notes from them. Construction first makes the chords, then works out once, for each set of
 * intervals above a root, which type it reads as. Recognition reduces notes to a 12-bit set, turns
 * that set to each sounding root in turn, indexes the table and picks one candidate by reading
 * quality and distance from the bass. The chosen catalogue chord is copied or voiced on the given
 * MIDI notes. Notes that match no type are named as an interval, a triad with extensions, or "?".
 */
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
#include <map>
#include <numeric>
#include <optional>
#include <span>

namespace Tonvia::MusicTheory
{
namespace
{
    constexpr int pitchClassCount = 12;

    // The pitch classes seen from a root: bit n for the pitch class n semitones above it.
    std::uint16_t aboveRoot (std::uint16_t pitchClasses, int root)
    {
        // Rotates the 12 bits right by the root: the low bits that fall off return at the top
        // through the left shift, and the mask drops what lands above bit 11. For {0, 4, 7} and
        // root 4 the result is {0, 3, 8}. The root must lie in 0 ... 11.
        return static_cast<std::uint16_t> (((pitchClasses >> root) | (pitchClasses << (pitchClassCount - root))) & 0xfff);
    }

    constexpr std::uint16_t bitsOf (std::initializer_list<int> semitones)
    {
        std::uint16_t bits = 0;

        for (const auto semitone : semitones)
            bits = static_cast<std::uint16_t> (bits | (1u << semitone));

        return bits;
    }

    bool isPlainTriad (const std::vector<juce::String>& formula)
    {
        // The formula is compared as text, position by position, so a suspended triad such as 1,
        // 4, 5 fails on its second entry.
        return formula.size() == 3 && formula[0] == "1" && (formula[1] == "b3" || formula[1] == "3")
            && (formula[2] == "b5" || formula[2] == "5" || formula[2] == "#5");
    }

    // The extension a note names by its distance above the bass folded into b7 ... 13, as that interval's
    // value, which also orders extensions; 0 for a distance that names none.
    int extensionInterval (int semitonesAboveBass)
    {
        const auto folded = semitonesAboveBass % pitchClassCount;
        // Distances 0 ... 9 move up an octave while 10 and 11 stay, so the range is 10 ... 21: a
        // note 2 or 26 semitones above the bass gives 14, and one 22 above gives 10. The distance
        // must not be negative.
        const auto interval = folded >= 10 ? folded : folded + pitchClassCount;
        return ChordTypeData::intervalToFormula.count (interval) > 0 ? interval : 0;
    }

    // Calls the visitor with every set of `count` positions out of 1 ... size - 1, in lexicographic order,
    // until it returns true.
    template <typename Visitor>
    bool forEachCombination (int size, int count, Visitor&& visit)
    {
        // Position 0 is not offered, so the caller's first element stays out of each set. The
        // count must be at least 1 and below size, and may not exceed the 12 places here.
        std::array<int, pitchClassCount> positions {};
        const auto chosen = std::span (positions).first (static_cast<size_t> (count));
        std::iota (chosen.begin(), chosen.end(), 1);

        for (;;)
        {
            if (visit (std::span<const int> (chosen)))
                return true;

            auto i = count - 1;

            // Finds the rightmost position that can still move up; place i can hold at most size -
            // count + i. With size 5 and count 2, {1, 4} has its last place at the limit 4, so the
            // first place moves and the next set is {2, 3}.
            while (i >= 0 && chosen[static_cast<size_t> (i)] == size - count + i)
                --i;

            if (i < 0)
                return false;

            ++chosen[static_cast<size_t> (i)];

            // The places to the right restart directly behind the raised one, which keeps the set
            // ascending and skips no combination.
            for (auto j = i + 1; j < count; ++j)
                chosen[static_cast<size_t> (j)] = chosen[static_cast<size_t> (j - 1)] + 1;
        }
    }
} // namespace

// Values outside 0 ... 11 and repeats are dropped, so size stays within the 12 places of inOrder
// and matches the number of set bits. A repeated pitch class keeps the place of its first
// appearance, which later decides between equally good candidates.
void ChordsData::NoteSet::add (int pitchClass)
{
    if (pitchClass < 0 || pitchClass >= pitchClassCount)
        return;

    const auto bit = static_cast<PitchClasses> (1u << pitchClass);

    if ((pitchClasses & bit) != 0)
        return;

    pitchClasses = static_cast<PitchClasses> (pitchClasses | bit);
    inOrder[static_cast<size_t> (size++)] = pitchClass;
}

bool ChordsData::NoteOrder::operator() (const std::shared_ptr<Note>& first, const std::shared_ptr<Note>& second) const
{
    // Equal pitches fall back to pointer order, so two different note objects of one pitch are
    // different keys. A lookup therefore succeeds only with the very note object that was
    // inserted. The null test must come first, since the pitches are read through the pointers.
    if (first == nullptr || second == nullptr || first->getPitch() == second->getPitch())
        return std::less<> {}(first, second);

    return first->getPitch() < second->getPitch();
}

// A reference to the chord types is kept, so they must outlive this object. The chords have to be
// built before the readings, because initReadings() takes its masters from the finished chord
// lists.
ChordsData::ChordsData (const ChordTypeData& chordTypes)
    : chordTypeData (chordTypes), commonChordTypes (chordTypes)
{
    for (int pitchClass = 0; pitchClass < pitchClassCount; ++pitchClass)
        notesByPitchClass[static_cast<size_t> (pitchClass)] = NotesData::get().getNoteFromPitch (pitchClass);

    initChords();
    initReadings();
}

const ChordsData& ChordsData::get()
{
    // The language makes the initialisation of a local static thread-safe, so simultaneous first
    // callers wait for one construction.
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
            // The unknown type gets no catalogue chord. It is skipped for each root alike, so the
            // lists of all roots keep the same length and order, which initReadings() relies on.
            if (type->name == "?")
                continue;

            const auto key = note->getName() + " " + type->name;
            auto master = chordsByName.find (key);

            // A repeated type name keeps the master of its first type.
            if (master == chordsByName.end())
                master = chordsByName.emplace (key, std::make_shared<const Chord> (note, chordTypeData.getChordTypeFromName (type->name))).first;

            // The list receives its own copy of the master, also for a repeated type name. The
            // list thus has one entry per type while chordsByName has one per name.
            chords.push_back (std::make_shared<const Chord> (master->second));
        }

        // The interval chords ("C fifth") are built up front too, so that no lookup ever adds to the catalogue.
        auto& intervalChords = intervalChordsPerNote[note];
        const auto lowest = note->getPitch() + 60;

        for (int semitones = 0; semitones < static_cast<int> (ChordTypeData::intervalNames.size()); ++semitones)
        {
            // The position in the list equals the number of semitones, and findMaster() indexes by
            // it. For a root of pitch 0, position 7 holds the notes 60 and 67.
            auto type = std::make_shared<ChordType> (ChordTypeData::getIntervalChordTypeName (semitones),
                                                     std::vector<int> { lowest, lowest + semitones }, lowest % 12);
            intervalChords.push_back (std::make_shared<const Chord> (note, std::move (type)));
        }
    }
}

void ChordsData::initReadings()
{
    // Every set of intervals above a root is looked up once here, so that recognition only indexes tables.
    // The roots' chord lists hold one chord per type name in the same places.
    std::array<const ChordList*, pitchClassCount> chordsOnRoot {};
    std::map<juce::String, size_t> placeByName;

    // The note catalogue must supply a root for each pitch 0 ... 11: the pointers gathered here
    // are followed below without a null test.
    for (const auto& [root, chords] : chordsPerNote)
        chordsOnRoot[static_cast<size_t> (root->getPitch())] = &chords;

    // try_emplace keeps the first place of a repeated type name, in line with the master kept in
    // chordsByName.
    for (size_t place = 0; place < chordsOnRoot.front()->size(); ++place)
        placeByName.try_emplace ((*chordsOnRoot.front())[place]->getChordType()->name, place);

    std::map<size_t, int> typeIndexByPlace;
    std::vector<int> intervals;

    // Bit 0 is the root itself and is present in any set seen from one of its own notes, so
    // stepping by two covers the sets that recognition can ask for. The value 145 has bits 0, 4
    // and 7 and gives the intervals {0, 4, 7}. Even entries keep the type -1.
    for (PitchClasses aboveTheRoot = 1; aboveTheRoot < readingsByIntervals.size(); aboveTheRoot += 2)
    {
        intervals.clear();

        for (int semitones = 0; semitones < pitchClassCount; ++semitones)
            if ((aboveTheRoot >> semitones & 1) != 0)
                intervals.push_back (semitones);

        auto type = chordTypeData.lookupChordTypeByInterval (intervals);

        // Notes without any fifth may still be a chord whose fifth is left out.
        if (type == nullptr && intervals.size() >= 3 && (aboveTheRoot & bitsOf ({ 6, 7, 8 })) == 0)
        {
            // Inserting at the upper bound keeps the intervals ascending for the second lookup:
            // {0, 4, 10} becomes {0, 4, 7, 10}. The minimum of three notes keeps a bare third from
            // being read as a triad.
            intervals.insert (std::upper_bound (intervals.begin(), intervals.end(), 7), 7);
            type = chordTypeData.lookupChordTypeByInterval (intervals);
        }

        auto& reading = readingsByIntervals[aboveTheRoot];
        // The rating uses the notes actually present, not the intervals with the added fifth.
        reading.reading = commonChordTypes.rateReading (std::bitset<pitchClassCount> (aboveTheRoot));

        const auto place = type != nullptr ? placeByName.find (type->name) : placeByName.end();

        if (place == placeByName.end())
            continue;

        // Several interval sets can lead to one type, for instance with and without its fifth, and
        // they share one entry. The index is the size of typeMasters before the push at the end of
        // this pass, so nothing may be added to that vector in between.
        const auto [entry, isNew] = typeIndexByPlace.try_emplace (place->second, static_cast<int> (typeMasters.size()));
        reading.type = entry->second;

        if (! isNew)
            continue;

        TypeMasters masters;

        // One place serves the lists of all twelve roots, since each was filled from the same
        // sequence of types.
        for (size_t root = 0; root < masters.onRoot.size(); ++root)
            masters.onRoot[root] = (*chordsOnRoot[root])[place->second];

        const auto& masterType = *masters.onRoot.front()->getChordType();
        masters.threeTones = masterType.formula.size() == 3;
        masters.triadRival = masters.threeTones || masterType.name == "maj add 11";
        masters.plainTriad = isPlainTriad (masterType.formula);
        typeMasters.push_back (std::move (masters));
    }
}

ChordsData::ChordList ChordsData::getChords (const std::shared_ptr<Note>& root) const
{
    const auto found = chordsPerNote.find (root);
    return found != chordsPerNote.end() ? found->second : ChordList();
}

// Tries the exact key, then the root under its display name, then the interval names; the caller
// must not alter what it gets. A chord type therefore takes precedence over an interval of the
// same name. A null result means an unknown root, an unknown type or "?".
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
        // A type name that resolves but has no key of its own gets a fresh chord. It is not
        // stored, because the maps must stay unchanged while other threads read them.
        return found != chordsByName.end() ? found->second : std::make_shared<const Chord> (root, type);
    }

    const auto intervalChords = intervalChordsPerNote.find (root);

    if (intervalChords == intervalChordsPerNote.end())
        return nullptr;

    // Interval names match regardless of case, whereas the keys of chordsByName are matched
    // exactly.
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

    // Only the first blank separates root from type, because type names may contain blanks
    // themselves: "Db maj add 11" splits into "Db" and "maj add 11".
    return getChordFromName (name.substring (0, blank), name.substring (blank + 1));
}

ChordsData::NoteSet ChordsData::noteSetOf (const Notes& notes)
{
    NoteSet set;

    // Null notes are skipped, so the set can be smaller than the vector, through them as well as
    // through repeats.
    for (const auto& note : notes)
        if (note != nullptr)
            set.add (note->getPitch());

    return set;
}

bool ChordsData::isTriad (const NoteSet& notes)
{
    // The two notes above a root: major, minor, diminished, augmented, sus2 and sus4.
    static constexpr PitchClasses triads[] { bitsOf ({ 0, 4, 7 }), bitsOf ({ 0, 3, 7 }), bitsOf ({ 0, 3, 6 }),
                                             bitsOf ({ 0, 4, 8 }), bitsOf ({ 0, 2, 7 }), bitsOf ({ 0, 5, 7 }) };

    if (notes.size != 3)
        return false;

    // Each note is tried as the root, which is what makes inversions count. For {4, 7, 0}, root 4
    // gives {0, 3, 8}, which is not listed, but root 0 gives {0, 4, 7}.
    return std::any_of (notes.inOrder.begin(), notes.inOrder.begin() + 3, [&notes] (int root)
                        { return std::find (std::begin (triads), std::end (triads), aboveRoot (notes.pitchClasses, root)) != std::end (triads); });
}

// Each note contributes at most one candidate, in the order of the set. Only the first `size`
// items are filled, so readers must stay within them.
ChordsData::Candidates ChordsData::findCandidates (const NoteSet& notes) const
{
    Candidates candidates;

    for (int i = 0; i < notes.size; ++i)
    {
        const auto root = notes.inOrder[static_cast<size_t> (i)];
        const auto& reading = readingsByIntervals[aboveRoot (notes.pitchClasses, root)];

        if (reading.type < 0)
            continue;

        const auto& type = typeMasters[static_cast<size_t> (reading.type)];

        if (type.onRoot[static_cast<size_t> (root)] != nullptr)
            candidates.items[candidates.size++] = { &type, root, reading.reading };
    }

    return candidates;
}

std::vector<std::shared_ptr<Chord>> ChordsData::getAllMatchingChordsFromNotes (Notes notes) const
{
    std::vector<std::shared_ptr<Chord>> result;
    const auto candidates = findCandidates (noteSetOf (notes));

    for (size_t i = 0; i < candidates.size; ++i)
        result.push_back (std::make_shared<Chord> (candidates.items[i].master()));

    return result;
}

bool ChordsData::isTriadOrInversion (const Notes& notes) const
{
    // Both sizes must be three: the vector's here and the set's in isTriad(). A null or repeated
    // note therefore makes the answer false.
    return notes.size() == 3 && isTriad (noteSetOf (notes));
}

// Among the candidates that read the notes best, the one whose root lies nearest the bass; the earlier
// one on equal distance. Candidates without the kept flag leave the running, unless all of them lack it.
std::optional<ChordsData::Candidate> ChordsData::chooseCandidate (const Candidates& candidates, const Note* bass, bool TypeMasters::*keep)
{
    const auto items = std::span (candidates.items).first (candidates.size);

    if (items.empty())
        return std::nullopt;

    // A lower value of the reading is the better one, and this comparison rests on the order of
    // the enumerators.
    const auto bestReading = std::min_element (items.begin(), items.end(), [] (const auto& first, const auto& second)
                                               { return first.reading < second.reading; })->reading;
    const auto kept = [keep] (const Candidate& candidate) { return keep == nullptr || candidate.type->*keep; };
    // The flag is checked only among the candidates with the best reading, so a flagged type with
    // a worse reading cannot displace an unflagged one with a better reading.
    const auto anyKept = std::any_of (items.begin(), items.end(), [&] (const auto& candidate)
                                      { return candidate.reading == bestReading && kept (candidate); });
    std::optional<Candidate> best;
    auto bestDistance = 0;

    for (const auto& candidate : items)
    {
        if (candidate.reading != bestReading || (anyKept && ! kept (candidate)))
            continue;

        // This is the plain difference of pitch classes: with bass 4, root 4 gives 0 and root 7
        // gives 3. Without a bass the distances are all 0 and the first candidate still in the
        // running wins.
        const auto distance = bass != nullptr ? std::abs (candidate.root - bass->getPitch()) : 0;

        // The strict comparison lets the earlier candidate win a tie, so the order of notes in the
        // set affects the result.
        if (! best.has_value() || distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }

    return best;
}

std::shared_ptr<Chord> ChordsData::findChordForNotes (const Notes& notes) const
{
    if (notes.empty())
        return nullptr;

    const auto candidates = findCandidates (noteSetOf (notes));
    // The first note acts as the bass. The size tested is that of the vector, repeats included, so
    // a triad with a doubled note is chosen without the three-tone filter.
    const auto chosen = chooseCandidate (candidates, notes.front().get(), notes.size() == 3 ? &TypeMasters::threeTones : nullptr);
    return chosen.has_value() ? std::make_shared<Chord> (chosen->master()) : nullptr;
}

std::shared_ptr<Chord> ChordsData::getChordForVoicing (const std::shared_ptr<Voicing>& voicing) const
{
    return findChordForNotes (ScalesData::getNotesFromVoicingIntervals (voicing, false));
}

std::shared_ptr<Chord> ChordsData::getChordForVoicingInScale (const std::shared_ptr<Voicing>& voicing, const std::shared_ptr<Scale>& scale) const
{
    return findChordForNotes (ScalesData::getNotesFromVoicingIntervalsFittedInScale (voicing, scale, false));
}

std::optional<ChordsData::Candidate> ChordsData::chooseMaster (const NoteSet& notes, size_t noteCount, const Note* bass) const
{
    // A triad competes only with three-note types (and "maj add 11").
    const auto triad = noteCount == 3 && isTriad (notes);
    return chooseCandidate (findCandidates (notes), bass, triad ? &TypeMasters::triadRival : nullptr);
}

std::shared_ptr<const Chord> ChordsData::readChordOnMidiNotes (const Chord& known, std::vector<int> midiNotes) const
{
    if (known.getRoot() == nullptr || known.getChordType() == nullptr || midiNotes.empty())
        return nullptr;

    NoteSet sounding, own;

    for (const auto midiNote : midiNotes)
        sounding.add (Midi::getPitchClass (midiNote));

    for (const auto& note : known.getNotes())
        own.add (note->getPitch());

    for (auto shift = 0; shift < pitchClassCount; ++shift)
    {
        // Lowers the sounding set by the shift and compares it with the chord's own. A known {0,
        // 4, 7} against {2, 6, 9} matches at shift 2, so the root moves up two semitones. Starting
        // at 0 keeps the original root for symmetric sets such as {0, 4, 8}, which also match at 4
        // and 8. A missing or added pitch class matches nowhere.
        if (aboveRoot (sounding.pitchClasses, shift) != own.pitchClasses)
            continue;

        // The sum can pass 11, so it is folded back into a pitch class before it is used as an
        // index.
        const auto& root = notesByPitchClass[static_cast<size_t> (Midi::getPitchClass (known.getRoot()->getPitch() + shift))];
        const auto reading = findMaster (root->getName(), known.getChordType()->name);

        if (reading == nullptr)
            return nullptr;

        // Sorting works on the by-value parameter and leaves the caller's vector alone. The lowest
        // note must come first, since it fixes the octave of the voicing.
        std::sort (midiNotes.begin(), midiNotes.end());
        return voiceOnMidiNotes (*reading, midiNotes.front(), midiNotes);
    }

    return nullptr;
}

std::shared_ptr<const Chord> ChordsData::voiceOnMidiNotes (const Chord& master, int lowestMidiNote, const std::vector<int>& midiNotes) const
{
    // Voiced on exactly the MIDI notes given, from the octave of the lowest one.
    const auto octave = lowestMidiNote / 12 - 2;
    const auto base = 12 * octave + 24;
    std::vector<int> intervals;
    Notes voicingNotes;
    intervals.reserve (midiNotes.size());
    voicingNotes.reserve (midiNotes.size());

    for (const auto midiNote : midiNotes)
    {
        intervals.push_back (midiNote - base);
        voicingNotes.push_back (noteOfMidiNote (midiNote));
    }

    // The voicing must be built first, because the next statement moves the intervals into the
    // chord.
    auto voicing = std::make_shared<Voicing> (intervals, Voicing::namedKind, base, 0);
    return std::make_shared<Chord> (master.getRoot(), master.getChordType(), master.getNotes(), std::move (voicingNotes),
                                    std::move (voicing), std::move (intervals), octave, master.getInversionIdx());
}

std::shared_ptr<const Chord> ChordsData::getMatchingChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass,
                                                                    int lowestMidiNote, const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    // Unlike getActiveChordFromNotes(), there is no fallback naming: without a candidate the
    // result is null.
    const auto chosen = chooseMaster (noteSetOf (notes), notes.size(), bass.get());
    return chosen.has_value() ? voiceOnMidiNotes (*chosen->master(), lowestMidiNote, midiNotes) : nullptr;
}

std::shared_ptr<const Chord> ChordsData::getActiveChordFromMidiNotes (const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    Notes notes;
    notes.reserve (midiNotes.size());

    for (const auto midiNote : midiNotes)
        if (const auto& note = noteOfMidiNote (midiNote); std::find (notes.begin(), notes.end(), note) == notes.end())
            notes.push_back (note);

    return getActiveChordFromNotes (notes, noteOfMidiNote (midiNotes.front()), midiNotes);
}

std::shared_ptr<const Chord> ChordsData::getActiveChordFromNotes (const Notes& notes, const std::shared_ptr<Note>& bass,
                                                                  const std::vector<int>& midiNotes) const
{
    if (midiNotes.empty())
        return restChord;

    // The caller's notes are used as they stand if the MIDI notes are already ascending, which
    // saves a copy.
    auto noteSet = noteSetOf (notes);
    auto noteCount = notes.size();
    std::vector<int> sortedCopy;
    const auto* sortedMidiNotes = &midiNotes;

    if (! std::is_sorted (midiNotes.begin(), midiNotes.end()))
    {
        sortedCopy = midiNotes;
        std::sort (sortedCopy.begin(), sortedCopy.end());
        sortedMidiNotes = &sortedCopy;
        // After sorting, the set is rebuilt from the MIDI notes so that its order follows
        // ascending pitch; the notes passed in no longer count. The bass stays the caller's, even
        // if it is not the lowest note.
        noteSet = {};

        for (const auto midiNote : sortedCopy)
            noteSet.add (Midi::getPitchClass (midiNote));

        noteCount = static_cast<size_t> (noteSet.size);
    }

    if (const auto chosen = chooseMaster (noteSet, noteCount, bass.get()))
        return voiceOnMidiNotes (*chosen->master(), sortedMidiNotes->front(), *sortedMidiNotes);

    return recogniseUnknownChord (bass, *sortedMidiNotes);
}

// Needs at least one MIDI note, in ascending order, as the front is taken for the root and the
// type's pitch class.
std::shared_ptr<Chord> ChordsData::recogniseUnknownChord (const std::shared_ptr<Note>& bass, const std::vector<int>& sortedMidiNotes) const
{
    // The lowest MIDI note of each pitch class, ascending.
    std::vector<int> distinctMidiNotes, intervals;
    Notes distinctNotes, voicingNotes;
    distinctMidiNotes.reserve (sortedMidiNotes.size());
    intervals.reserve (sortedMidiNotes.size());
    distinctNotes.reserve (sortedMidiNotes.size());
    voicingNotes.reserve (sortedMidiNotes.size());

    for (const auto midiNote : sortedMidiNotes)
    {
        const auto& note = noteOfMidiNote (midiNote);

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

    // The order of these cases matters. Two notes keep their real distance, even beyond an octave,
    // while three or more on one pitch class are named as an octave. With two pitch classes the
    // lowest note of each counts: 48, 60, 67 leaves 48 and 67, a distance of 19. What no case
    // names stays "?".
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
    // The root is copied out before voicingNotes is moved; reading it within the call below could
    // meet an emptied vector.
    auto root = voicingNotes.front();
    return std::make_shared<Chord> (std::move (root), std::move (type), std::move (distinctNotes), std::move (voicingNotes),
                                    std::move (voicing), std::move (intervals), 3, 0);
}

juce::String ChordsData::findExtendedTriadName (const std::vector<int>& distinctMidiNotes, const std::shared_ptr<Note>& bass) const
{
    if (bass == nullptr)
        return {};

    const auto size = static_cast<int> (distinctMidiNotes.size());
    std::array<int, pitchClassCount> extensions {};

    for (size_t i = 0; i < distinctMidiNotes.size(); ++i)
        extensions[i] = extensionInterval (distinctMidiNotes[i] - distinctMidiNotes.front());

    juce::String result;

    // Only the notes left out of a triad are extensions, so only sets that leave two or three notes
    // (the lowest always among them) can succeed; the sets are tried by size and position as they come.
    for (auto leftOutCount = std::max (1, size - 3); leftOutCount <= size - 2 && result.isEmpty(); ++leftOutCount)
    {
        forEachCombination (size, leftOutCount, [&] (std::span<const int> leftOut)
        {
            // Drops sets with a note that names no extension before the costlier chord lookup.
            if (std::any_of (leftOut.begin(), leftOut.end(), [&] (int position) { return extensions[static_cast<size_t> (position)] == 0; }))
                return false;

            NoteSet remaining;

            for (int i = 0; i < size; ++i)
                if (std::find (leftOut.begin(), leftOut.end(), i) == leftOut.end())
                    remaining.add (Midi::getPitchClass (distinctMidiNotes[static_cast<size_t> (i)]));

            const auto triad = chooseMaster (remaining, static_cast<size_t> (remaining.size), noteOfMidiNote (distinctMidiNotes.front()).get());

            // The triad must stand on the bass, so an inverted one is refused, and suspended
            // triads fail the plainTriad flag.
            if (! triad.has_value() || triad->root != bass->getPitch() || ! triad->type->plainTriad)
                return false;

            std::array<int, pitchClassCount> sorted {};
            const auto named = std::span (sorted).first (leftOut.size());
            std::transform (leftOut.begin(), leftOut.end(), named.begin(), [&] (int position) { return extensions[static_cast<size_t> (position)]; });
            // Positions follow pitch, but folding can reverse the extensions: notes 14 and 22
            // above the lowest give 14 and 10, and sorting puts 10 first.
            std::sort (named.begin(), named.end());

            result = triad->master()->getChordType()->name + " ";

            for (const auto interval : named)
                result << " " << ChordTypeData::getFormulaFromInterval (interval);

            return true;
        });
    }

    return result;
}

const std::shared_ptr<Note>& ChordsData::noteOfMidiNote (int midiNote) const
{
    // The reference points into the catalogue's own array, so it stays valid as long as the
    // catalogue does.
    return notesByPitchClass[static_cast<size_t> (Midi::getPitchClass (midiNote))];
}
} // namespace Tonvia::MusicTheory
