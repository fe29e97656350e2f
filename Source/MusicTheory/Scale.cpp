/*
 * Turns a root and a scale type into notes, spellings and keyboard-lock tables, then answers
 * questions about membership, names and chords from them. The constructor fills the pitch index
 * first, since spelling, degree lookup and both lock tables depend on it. Diatonic chords are
 * stacked in thirds by degree and passed to chord recognition on each call. The catalogue chords
 * that fit the scale are instead collected on first request and cached under a lock.
 */
#include "MusicTheory/Scale.h"

#include "MusicTheory/Chord.h"
#include "MusicTheory/ChordType.h"
#include "MusicTheory/ChordsData.h"
#include "MusicTheory/Midi.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/ScaleType.h"
#include "MusicTheory/ScalesData.h"
#include "MusicTheory/Voicing.h"
#include "UI/Style/Stylesheet.h"
#include "Utilities/SafeGetFromMap.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace Tonvia::MusicTheory
{
namespace
{
// Serves as a spelling cost: each accidental adds one character, so the smaller sum is the simpler
// spelling.
int totalLength (const std::vector<juce::String>& names)
{
    return std::accumulate (names.begin(), names.end(), 0, [] (int sum, const juce::String& name) { return sum + name.length(); });
}

// Offset that moves a pitch class outside the scale towards a neighbour, chosen by the key's place on the keyboard.
int firstLockOffset (int pitchClass, const std::function<bool (int)>& inScale)
{
    // inScale must accept values outside 0-11: below C this asks for -1, and above B for 12 and
    // 13.
    const auto below = inScale (pitchClass - 1);
    const auto above = inScale (pitchClass + 1);
    const auto twoAbove = inScale (pitchClass + 2);

    switch (ScalesData::getWhiteNotePositionInOctave (pitchClass))
    {
        case -1: // black key
            // With scale tones on both sides, the tone two above decides. In C major D# (3) goes
            // up to E because F is in the scale, while C# (1) goes down to C because D# is not.
            if (below && above)
                return twoAbove ? 1 : -1;
            if (below)
                return -1;
            // With neither neighbour in the scale this gives -1. An offset that misses the scale
            // is left for the caller to widen.
            return above ? 1 : -1;
        case 1: // C
        case 4: // F
            return above ? 1 : -1;
        case 3: // E
        case 7: // B
            return below ? -1 : 1;
        default: // D, G, A
            // A missing lower neighbour sends the key up without testing the upper one; the caller
            // checks where it lands.
            if (! below)
                return 1;
            if (! above)
                return -1;
            return twoAbove ? 1 : -1;
    }
}

// The case of the numeral already tells major from minor, so "m7" is reduced to "7". Each M and m
// is removed, wherever it stands.
juce::String superscriptWithoutQuality (const juce::String& superscript)
{
    return superscript.removeCharacters ("Mm").trim();
}
} // namespace

// scaleId reads both arguments, so it must be declared before root and type, whose initialisers
// move them away.
Scale::Scale (std::shared_ptr<Note> rootNote, std::shared_ptr<ScaleType> scaleType, const juce::String& rootSpelling)
    : scaleId (rootNote->getUuid(), scaleType->uuid), root (std::move (rootNote)), type (std::move (scaleType))
{
    const auto& notesData = NotesData::get();
    // -1 marks a pitch class outside the scale; positionOfPitch returns it unchanged.
    pitchIndices.fill (-1);

    for (size_t k = 0; k < type->intervals.size(); ++k)
    {
        const auto pitch = Midi::getPitchClass (type->intervals[k] + root->getPitch());
        notes.push_back (notesData.getNoteFromPitch (pitch));
        // Maps the pitch class back to its place in notes, intervals and formula. For a root of 9
        // and an interval of 4, the sum 13 folds to pitch class 1.
        pitchIndices[static_cast<size_t> (pitch)] = static_cast<int> (k);
        pitchClassMask = static_cast<std::uint16_t> (pitchClassMask | (1u << pitch));
    }

    // Needs notes to be filled, as it compares whole spelled scales. It sets rootLetter, from
    // which the next line spells the final names.
    spellRoot (rootSpelling);
    spelledNames = getPitchNamesStartingFrom (rootLetter);

    const auto& typeDegrees = type->getDegrees();

    // Degrees and notes are paired by position; the shorter list ends the pairing.
    for (size_t k = 0; k < typeDegrees.size() && k < notes.size(); ++k)
        degreeNotes[typeDegrees[k]] = notes[k];

    // The first table needs pitchIndices and the second needs degreeNotes, so both come last.
    preComputeLockedToScaleNotesPitchOffsetMap();
    preComputeLockedToWhiteNotesOnlyPitchOffsetMap();
}

void Scale::spellRoot (const juce::String& rootSpelling)
{
    rootLetter = rootName = rootAlternativeName = root->getName();

    if (! root->isAccidental())
        return;

    // A spelling requested by the caller wins if it matches one of the two names. Otherwise the
    // shorter scale wins, and a tie goes to flats: Db major takes 12 characters against 14 for C#
    // major, while Gb and F# major both take 13, giving Gb.
    const auto sharpSpelling = root->getSharpName();
    const auto flatSpelling = root->getFlatName();
    const auto sharpLetter = sharpSpelling.substring (0, 1);
    const auto flatLetter = flatSpelling.substring (0, 1);
    const auto sharpWins = rootSpelling == sharpSpelling
                           || (rootSpelling != flatSpelling
                               && totalLength (getPitchNamesStartingFrom (sharpLetter)) < totalLength (getPitchNamesStartingFrom (flatLetter)));

    rootLetter = sharpWins ? sharpLetter : flatLetter;
    rootName = sharpWins ? sharpSpelling : flatSpelling;
    rootAlternativeName = sharpWins ? flatSpelling : sharpSpelling;
}

void Scale::preComputeLockedToScaleNotesPitchOffsetMap()
{
    const auto inScale = [this] (int pitch) { return containsPitchClass (pitch); };

    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (inScale (pitchClass))
        {
            lockedToScaleNotesPitchOffsetMap[static_cast<size_t> (pitchClass)] = 0;
            continue;
        }

        // There is nothing to land on, so only the direction is stored: down for black keys, C and
        // F, up for the rest.
        if (notes.empty())
        {
            const auto position = ScalesData::getWhiteNotePositionInOctave (pitchClass);
            lockedToScaleNotesPitchOffsetMap[static_cast<size_t> (pitchClass)] = (position == -1 || position == 1 || position == 4) ? -1 : 1;
            continue;
        }

        auto offset = firstLockOffset (pitchClass, inScale);

        // The first offset misses only when neither neighbour is in the scale. Two semitones are
        // then tried, upwards first: with scale tones 0, 4 and 7, pitch class 2 moves to 4. If
        // that fails too, the first offset stands.
        if (! inScale (pitchClass + offset))
        {
            if (inScale (pitchClass + 2))
                offset = 2;
            else if (inScale (pitchClass - 2))
                offset = -2;
        }

        lockedToScaleNotesPitchOffsetMap[static_cast<size_t> (pitchClass)] = offset;
    }
}

void Scale::preComputeLockedToWhiteNotesOnlyPitchOffsetMap()
{
    // The pitch each white key (C to B) plays, or -1: six-note scales play their notes in order from C,
    // the others the note of the key's own degree.
    std::array<int, 7> pitchOfWhiteKey;
    const auto sixNotes = type->getDegrees().size() == 6;

    for (size_t position = 0; position < pitchOfWhiteKey.size(); ++position)
    {
        // A six-note scale leaves the seventh white key, B, without a note. In the other scales a
        // key is silent when its degree is absent.
        const auto picked = sixNotes ? (position < 6 && position < notes.size() ? notes[position] : nullptr)
                                     : getNoteAtDegree (ScalesData::degrees[position]);
        pitchOfWhiteKey[position] = picked != nullptr ? picked->getPitch() : -1;
    }

    // Despite the table's name, its entries are absolute MIDI pitches rather than offsets, with -1
    // for keys that play nothing, including all black keys.
    for (int midiNote = 0; midiNote < 128; ++midiNote)
    {
        const auto position = ScalesData::getWhiteNotePositionInOctave (midiNote);
        const auto pitch = position != -1 ? pitchOfWhiteKey[static_cast<size_t> (position - 1)] : -1;
        // Notes below the root's pitch class go up an octave so that the keys keep rising. In A
        // minor, key 60 plays A at 69, key 62 plays B at 71 and key 64 plays C at 60 + 0 + 12 =
        // 72.
        const auto target = pitch != -1 ? midiNote - midiNote % 12 + pitch + (pitch < root->getPitch() ? 12 : 0) : -1;
        // Targets under 12 or past the MIDI limit of 127 are dropped: in G major key 120 plays
        // 127, but key 122 would need 129.
        lockedToWhiteNotesOnlyPitchOffsetMap[static_cast<size_t> (midiNote)] = (target >= 12 && target <= 127) ? target : -1;
    }
}

juce::String Scale::getName() const
{
    return root->getName() + " " + type->name;
}

juce::String Scale::getFlatName() const
{
    return root->getFlatName() + " " + type->name;
}

juce::String Scale::getSharpName() const
{
    return root->getSharpName() + " " + type->name;
}

bool Scale::containsPitch (int pitch) const
{
    return positionOfPitch (pitch) != -1;
}

bool Scale::containsPitchClass (int anyPitch) const
{
    // Unlike containsPitch, which takes 0-11 only, this folds any pitch first, negative ones
    // included.
    return containsPitch (Midi::getPitchClass (anyPitch));
}

bool Scale::containsNote (const std::shared_ptr<Note>& note) const
{
    // The rest note has pitch -1 and so belongs to no scale.
    return note != nullptr && containsPitch (note->getPitch());
}

bool Scale::containsNotes (const std::vector<std::shared_ptr<Note>>& notesToTest) const
{
    // all_of is true for an empty range, so without the first test a chord with no notes would fit
    // every scale.
    return ! notesToTest.empty()
           && std::all_of (notesToTest.begin(), notesToTest.end(), [this] (const auto& note) { return containsNote (note); });
}

bool Scale::containsChord (const std::shared_ptr<const Chord>& chord) const
{
    return chord != nullptr && containsNotes (chord->getNotes());
}

bool Scale::containsDegree (const juce::String& degreeName) const
{
    return degreeNotes.find (degreeName) != degreeNotes.end();
}

std::shared_ptr<Note> Scale::getNoteAtDegree (const juce::String& degreeName) const
{
    return Utilities::safeGetFromMapPtr (degreeNotes, degreeName, true);
}

int Scale::getNbNoteInScale (const std::vector<int>& midiNotes) const
{
    // Repeated pitches count each time. Negative values are skipped, since their remainder would
    // not be a pitch class.
    return static_cast<int> (std::count_if (midiNotes.begin(), midiNotes.end(),
                                            [this] (int midiNote) { return midiNote >= 0 && containsPitch (midiNote % 12); }));
}

bool Scale::isHeptatonic() const
{
    return notes.size() == 7;
}

bool Scale::isMinor() const
{
    return type->isMinor();
}

std::vector<int> Scale::getPitches (int octave) const
{
    // Octave 3 on C gives 0 + 36 + 24 = 60.
    const auto base = root->getPitch() + 12 * octave + 24;
    std::vector<int> result { base };

    // The root is already in the result, so the first interval is skipped. The octave added after
    // the loop closes the run: C major in octave 3 is 60, 62, 64, 65, 67, 69, 71, 72.
    for (size_t k = 1; k < type->intervals.size(); ++k)
        result.push_back (base + type->intervals[k]);

    result.push_back (base + 12);
    return result;
}

int Scale::positionOfPitch (int pitch) const
{
    return pitch >= 0 && pitch < 12 ? pitchIndices[static_cast<size_t> (pitch)] : -1;
}

int Scale::getPitchFormulaNumber (int pitch) const
{
    const auto position = positionOfPitch (pitch);
    // The index is a position among the intervals, so formula must have an item for each interval.
    return position != -1 ? ScaleType::getStepNumber (type->formula[static_cast<size_t> (position)]) : -1;
}

juce::String Scale::getPitchDegree (int pitch) const
{
    const auto number = getPitchFormulaNumber (pitch);
    // getPitchFormulaNumber gives -1 outside the scale, which yields an empty degree.
    return number >= 1 ? ScalesData::getDegreeName (number) : juce::String();
}

std::vector<juce::String> Scale::getPitchNamesStartingFrom (const juce::String& letter) const
{
    const auto& letters = NotesData::get().naturalNoteNames;
    const auto start = std::find (letters.begin(), letters.end(), letter);

    if (start == letters.end())
        return {};

    const auto startIndex = static_cast<size_t> (std::distance (letters.begin(), start));
    std::vector<juce::String> noteLetters { letter };

    // Gives each formula item the letter of its step number, so b5 and 5 share one. The formula 1
    // b3 4 b5 5 b7 on C takes the letters C E F G G B and is spelled C Eb F Gb G Bb. Letters come
    // out by rising step, so the formula must be in that order to match the notes.
    for (int step = 2; step <= 7; ++step)
        for (const auto& item : type->formula)
            if (item.containsChar (static_cast<juce::juce_wchar> ('0' + step)))
                noteLetters.push_back (letters[(startIndex + static_cast<size_t> (step) - 1) % letters.size()]);

    std::vector<juce::String> result;

    for (size_t k = 0; k < notes.size() && k < noteLetters.size(); ++k)
        result.push_back (notes[k]->getNameAsPitchClass (noteLetters[k]));

    return result;
}

juce::String Scale::getPitchName (int pitch) const
{
    const auto position = positionOfPitch (pitch);
    // spelledNames can be shorter than the scale when the formula yields fewer letters, hence the
    // bounds test.
    return position != -1 && static_cast<size_t> (position) < spelledNames.size() ? spelledNames[static_cast<size_t> (position)] : juce::String();
}

juce::String Scale::getNoteNameInScale (const std::shared_ptr<Note>& note) const
{
    if (note == nullptr || note->getPitch() < 0)
        return {};

    // Notes outside the scale are spelled against its root: in C major pitch 1 is a lowered
    // second, "Db".
    return containsPitch (note->getPitch()) ? getPitchName (note->getPitch()) : note->getNameAsDegreeAbove (*root, rootLetter, isSpelledWithFlats());
}

bool Scale::isSpelledWithFlats() const
{
    const auto count = [this] (juce::juce_wchar sign)
    {
        return std::count_if (spelledNames.begin(), spelledNames.end(), [sign] (const juce::String& name) { return name.containsChar (sign); });
    };

    // Only the lower-case sign is counted, so the note B is not taken for a flat. A tie goes to
    // flats, while a scale without accidentals returns false and leads to sharp names.
    const auto flats = count ('b');
    return flats > 0 && flats >= count ('#');
}

juce::String Scale::getBassNameInScale (const std::shared_ptr<Note>& bass, const std::shared_ptr<Note>& chordRoot) const
{
    if (bass == nullptr || chordRoot == nullptr || containsNote (bass))
        return getNoteNameInScale (bass);

    // A bass outside the scale is spelled from the chord's root. In C major, pitch 1 under an A
    // chord is its major third, "C#"; measured from the scale's root it would be "Db".
    return bass->getNameAsDegreeAbove (*chordRoot, getNoteNameInScale (chordRoot).substring (0, 1), isSpelledWithFlats());
}

std::shared_ptr<Note> Scale::getTritoneNote() const
{
    return NotesData::get().getNoteFromPitch ((root->getPitch() + 6) % 12);
}

void Scale::fetchChords() const
{
    // getChordsForNote already holds this lock when it calls here, which works because
    // juce::CriticalSection is re-entrant.
    const juce::ScopedLock sl (lock);

    if (chordsFetched)
        return;

    for (const auto& note : notes)
    {
        auto& inScale = chordCache[note];

        for (const auto& chord : ChordsData::get().getChords (note))
            if (containsChord (chord))
                inScale.push_back (chord);
    }

    // Set last, under the lock, so that a filled cache is what later callers find.
    chordsFetched = true;
}

std::vector<std::shared_ptr<const Chord>> Scale::getChordsForNote (const std::shared_ptr<Note>& note) const
{
    // Held across both the fill and the lookup, so the map is not read while another thread fills
    // it through these methods.
    const juce::ScopedLock sl (lock);
    fetchChords();

    return Utilities::safeGetFromMap (chordCache, note, true);
}

std::pair<std::vector<std::shared_ptr<Note>>, std::vector<int>>
    Scale::getDiatonicChordNotesAndMidiNotes (const std::shared_ptr<Note>& note, int count, int octave) const
{
    std::pair<std::vector<std::shared_ptr<Note>>, std::vector<int>> result;
    const auto number = note != nullptr ? getPitchFormulaNumber (note->getPitch()) : -1;

    if (number < 1)
        return result;

    auto& [stackNotes, midiNotes] = result;
    auto previous = -1;

    for (int j = 0; j < count; ++j)
    {
        // Every other degree builds a stack of thirds: from 1 the steps are 1, 3 and 5.
        const auto degreeNote = getNoteAtDegree (ScalesData::getDegreeName (number + 2 * j));

        // A missing degree shortens the stack rather than ending it; getChordForNNotes detects
        // this by comparing sizes.
        if (degreeNote == nullptr)
            continue;

        auto midiNote = degreeNote->getPitch() + 12 * octave + 24;

        // Keeps the stack strictly rising. On A in A minor, octave 3, A is 69, C moves from 60 to
        // 72 and E from 64 to 76.
        while (midiNote <= previous)
            midiNote += 12;

        stackNotes.push_back (degreeNote);
        midiNotes.push_back (midiNote);
        previous = midiNote;
    }

    return result;
}

std::shared_ptr<Chord> Scale::getChordForNNotes (const std::shared_ptr<Note>& note, int count, int octave) const
{
    // No stack at all is no diatonic chord (recognition would call it the rest chord).
    if (count < 1)
        return nullptr;

    const auto [stackNotes, midiNotes] = getDiatonicChordNotesAndMidiNotes (note, count, octave);

    // An incomplete stack is refused, so a gap in the scale does not pass as a smaller chord.
    if (static_cast<int> (stackNotes.size()) != count)
        return nullptr;

    const auto recognised = ChordsData::get().getActiveChordFromNotes (stackNotes, note, midiNotes);

    if (recognised == nullptr)
        return nullptr;

    // The caller owns what it gets and may move it.
    auto chord = std::make_shared<Chord> (recognised);

    // Recognition may return a voicing other than the stacked one; the copy is then given a
    // voicing built from the actual stack.
    if (chord->getMidiNotes() != midiNotes)
    {
        juce::Logger::writeToLog ("This chord is not displayed as a Diatonic Chord");

        std::vector<int> intervals;
        // The voicing's intervals are counted from the C that starts the chord's octave, not from
        // the chord's root.
        const auto base = 24 + 12 * chord->getOctave();

        for (const auto midiNote : midiNotes)
            intervals.push_back (midiNote - base);

        chord->setVoicing (std::make_shared<Voicing> (intervals, Voicing::namedKind, 0, 0));
    }

    return chord;
}

std::vector<std::shared_ptr<Chord>> Scale::getDiatonicChords (int octave) const
{
    std::vector<std::shared_ptr<Chord>> result;

    // Notes whose pitch class lies below the root's belong to the next octave. In A minor the
    // chord on C is built one octave higher, so it follows the chord on A upwards. Notes without a
    // recognised chord are skipped.
    for (const auto& note : notes)
        if (auto chord = getChordForNNotes (note, 3, note->getPitch() < root->getPitch() ? octave + 1 : octave))
            result.push_back (std::move (chord));

    return result;
}

std::vector<std::shared_ptr<Chord>> Scale::getDiatonicChordsForNNotes (int count, bool raiseBelowRoot, int octave) const
{
    std::vector<std::shared_ptr<Chord>> result;

    for (const auto& note : notes)
    {
        auto chord = getChordForNNotes (note, count, octave);

        if (chord == nullptr)
            continue;

        // Here the finished chord is raised, and the test uses the chord's own root rather than
        // the note it was stacked on.
        if (raiseBelowRoot && chord->getRoot()->getPitch() < root->getPitch())
            chord->setOctave (chord->getOctave() + 1);

        result.push_back (std::move (chord));
    }

    return result;
}

juce::AttributedString Scale::getDegreeForChord (const std::shared_ptr<const Chord>& chord) const
{
    juce::AttributedString result;

    if (chord == nullptr)
        return result;

    juce::String numeral;

    for (const auto& [degreeName, degreeNote] : degreeNotes)
        if (degreeNote == chord->getRoot())
            numeral = degreeName;

    const auto chordType = chord->getChordType();

    if (chordType != nullptr && chordType->isMinor)
        numeral = numeral.toLowerCase();

    const auto font = Tonvia::UI::Stylesheet::getInterMedium();
    result.append (numeral, font.withHeight (12.0f));
    result.append (" ");
    result.append (chordType != nullptr ? superscriptWithoutQuality (chordType->superscript) : juce::String(), font.withHeight (7.0f));
    return result;
}

std::shared_ptr<Scale> Scale::getNextMode() const
{
    const auto& catalogue = ScalesData::get();
    const auto family = catalogue.getScaleFamilyFromScaleParentScaleName (type->parentScaleName);

    if (family.empty())
        return nullptr;

    // Degrees count from 1 and wrap round: in a family of seven, degree 3 leads to 4, and 7 % 7 +
    // 1 leads back to 1.
    const auto next = family.find (type->degree % static_cast<int> (family.size()) + 1);

    if (next == family.end())
        return nullptr;

    // The root stays the same and only the scale type changes.
    return catalogue.getScaleFromName (root->getName() + " " + next->second->name);
}
} // namespace Tonvia::MusicTheory
