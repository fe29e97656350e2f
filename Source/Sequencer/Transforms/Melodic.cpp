/*
 * Replaces a slice of chord notes with a library phrase fitted to that chord. The stored settings
 * pass through applyExpressionTransform to applyMelodicTransform, which picks a destination scale,
 * moves the phrase's pitches into it, corrects tritones, settles the octave and then builds notes
 * from the phrase's events. Events name their pitch by index, so the pitch list has to be complete
 * before the event loop starts. Notes are gathered in a separate list and the slice is overwritten
 * last, so a false return leaves it as it was. The settings live in the properties, which must be
 * filled before init reads them.
 */
#include "Sequencer/Transforms/Melodic.h"

#include "MusicTheory/Midi.h"
#include "MusicTheory/Note.h"
#include "MusicTheory/NotesData.h"
#include "MusicTheory/Scale.h"
#include "MusicTheory/ScalesData.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Transforms/TransformParameters.h"
#include "Utilities/Constants.h"

#include <cstdint>

namespace Tonvia::Sequencer::Expression
{
namespace
{
using MusicTheory::Scale;

const juce::StringArray& getPlayModeTexts()
{
    static const juce::StringArray texts { "Chord", "Scale" };
    return texts;
}

const juce::StringArray& getPlayStyleTexts()
{
    // The order matches PhrasePlayStyle, whose values 0 and 1 are what the "phraseStyle" property
    // is compared with.
    static const juce::StringArray texts { "Melody", "Chord + Melody" };
    return texts;
}

int getRootPitchClass (const std::shared_ptr<Scale>& scale)
{
    // Neither the scale nor its note is checked here, so a caller must settle its fallback scale
    // first.
    return scale->getNote()->getPitch();
}

// Notes a tritone above the chord scale's root are moved into the chord scale, unless that
// tritone is the chord's own root; a note the chord scale has no degree for is dropped.
void correctTritones (std::vector<int>& phrase, const std::shared_ptr<Scale>& destination, const std::shared_ptr<Scale>& chordScale, int chordRoot)
{
    // For a chord scale on C (0) the tritone is 6, so a phrase note 66 is moved. Without a chord
    // root chordRoot is -1, which no tritone from 0 to 11 equals, so the correction then runs.
    const auto tritone = (getRootPitchClass (chordScale) + 6) % 12;

    if (tritone == chordRoot)
        return;

    std::vector<bool> dropped (phrase.size(), false);

    for (size_t i = 0; i < phrase.size(); ++i)
    {
        if (phrase[i] % 12 != tritone)
            continue;

        const auto moved = MelodicTransform::transposeMidiNotes ({ phrase[i] }, destination, chordScale, true);

        if (moved.empty())
            dropped[i] = true;
        else
            phrase[i] = moved.front();
    }

    // Closes the gaps in place and keeps the order; kept never passes i, so no note is overwritten
    // before it is read.
    size_t kept = 0;

    for (size_t i = 0; i < phrase.size(); ++i)
        if (! dropped[i])
            phrase[kept++] = phrase[i];

    phrase.resize (kept);
}

// The events' pitch-class filter: one class keeps only it, two keep both (a phrase whose two
// lowest notes are an octave apart keeps one), three or more keep everything.
struct PitchClassFilter
{
    bool keeps (int pitch) const
    {
        const auto pitchClass = pitch % 12;
        return classes >= 3 || (classes >= 1 && (pitchClass == first || (classes == 2 && pitchClass == second)));
    }

    // With no classes nothing is kept, which is the state for an empty phrase.
    size_t classes = 0;
    int first = 0;
    int second = 0;
};

// A sequence is filtered by its distinct classes, any other phrase by its two lowest notes.
PitchClassFilter makePitchClassFilter (const std::vector<int>& phrase, const std::vector<int>& pitches, bool sequence)
{
    // Phrase 48, 60, 67 has two classes, but its two lowest notes are both class 0, so 67 is
    // filtered out; as a sequence it keeps both classes. The pitches must match the phrase index
    // for index.
    const auto distinct = Midi::getPitchClasses (phrase);
    PitchClassFilter filter;
    filter.classes = distinct.size();

    if (! distinct.empty())
        filter.first = (sequence ? distinct[0] : pitches[0]) % 12;

    if (distinct.size() >= 2 && phrase.size() >= 2)
        filter.second = (sequence ? distinct[1] : pitches[1]) % 12;

    return filter;
}
} // namespace

MelodicTransform::MelodicTransform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : ExpressionTransform (uid, owner, manager, serialise, pattern)
{
    // For the null UUID the properties are not loaded yet: init would see the default type 7 and
    // add "Play Style" whatever the stored type is.
    if (pattern != State::Constants::INVALID_UUID)
        init();
}

void MelodicTransform::init()
{
    using namespace Transforms;
    registerParameter (makeChoiceParameter<PhrasePlayMode> ("Play Mode", "phraseMode", getPlayModeTexts(), properties.getOrDefault ("phraseMode", 0)));

    if (properties.getOrDefault ("expressionType", 7) != 3)
        registerParameter (makeChoiceParameter<PhrasePlayStyle> ("Play Style", "phraseStyle", getPlayStyleTexts(), properties.getOrDefault ("phraseStyle", 0)));
}

void MelodicTransform::deserialize (const SerializedData& data)
{
    // The base goes first because init takes the expression type and both starting values from the
    // properties.
    ExpressionTransform::deserialize (data);
    init();
}

bool MelodicTransform::shouldPlayChordBelowMotion() const
{
    return properties.getOrDefault ("phraseStyle", 0) == static_cast<int> (PhrasePlayStyle::ChordAndMelody);
}

bool MelodicTransform::letNotesRing() const
{
    return properties.getOrDefault ("expressionType", 7) == 4;
}

bool MelodicTransform::applyExpressionTransform (std::vector<TransformedNote>& slice,
                                                 const std::shared_ptr<const Data::ExpressionSet>& set,
                                                 const std::shared_ptr<Chord>& chord,
                                                 double speedFactor) const
{
    // The style is only handed through; it takes effect in shouldPlayChordBelowMotion.
    return applyMelodicTransform (slice, set, chord,
                                  static_cast<PhrasePlayMode> (properties.getOrDefault ("phraseMode", 0)),
                                  static_cast<PhrasePlayStyle> (properties.getOrDefault ("phraseStyle", 0)),
                                  properties.getOrDefault ("melodyOctave", 0),
                                  speedFactor);
}

std::vector<int> MelodicTransform::transposeMidiNotes (const std::vector<int>& pitches,
                                                       const std::shared_ptr<MusicTheory::Scale>& from,
                                                       const std::shared_ptr<MusicTheory::Scale>& to,
                                                       bool nearestOctave)
{
    return MusicTheory::ScalesData::get().transposeMidiNotes (pitches, from, to, nearestOctave);
}

bool MelodicTransform::applyMelodicTransform (std::vector<TransformedNote>& slice,
                                              const std::shared_ptr<const Data::ExpressionSet>& set,
                                              const std::shared_ptr<Chord>& chord,
                                              PhrasePlayMode mode,
                                              PhrasePlayStyle,
                                              int melodyOctave,
                                              double speedFactor) const
{
    if (slice.empty() || set == nullptr)
        return false;

    // A single note is heard with its fifth, so that the scale choice has an interval to go by.
    auto sources = slice;

    // A note above 120 stays alone, since 121 + 7 would already be 128. The fifth goes into the
    // copy, where it also becomes a second source for the phrase's notes.
    if (sources.size() == 1 && sources.front().noteKey + 7 <= 127)
    {
        sources.push_back (sources.front());
        sources.back().noteKey = static_cast<unsigned char> (sources.front().noteKey + 7);
    }

    std::vector<int> midiNotes;

    for (const auto& note : sources)
        midiNotes.push_back (note.noteKey);

    const auto root = chord != nullptr ? chord->getRoot() : nullptr;
    const auto rootPitchClass = root != nullptr ? root->getPitch() : -1;
    auto chordScale = chord != nullptr ? chord->getScale() : nullptr;
    const auto modeSearch = set->folder == "Melody" || set->folder == "Bass" || set->folder == "Sequences";
    auto destination = getDestinationPhraseScale (midiNotes, root, chord != nullptr ? chord->getType() : nullptr, chordScale, mode, modeSearch);

    // From here on the folder, octave, scale and events come from the chosen set, so a minor
    // destination can switch all of them at once. The mode search above still goes by the folder
    // of the set passed in.
    const auto& phraseSet = destination != nullptr && destination->isMinor() && set->relativeMinorSet != nullptr ? *set->relativeMinorSet : *set;
    const auto phraseScale = MusicTheory::ScalesData::get().getScaleFromScaleId (phraseSet.baseScale);

    if (phraseScale == nullptr)
        return false;

    if (destination == nullptr)
        destination = phraseScale;

    const auto& metaData = phraseSet.expressionsData.metaData;
    // The result is ascending and without repeats, so front() is the lowest note. It can be
    // shorter than the phrase's own list, which is why event indices are checked against its size.
    auto phrase = transposeMidiNotes ({ metaData.allNotesNumber.begin(), metaData.allNotesNumber.end() }, phraseScale, destination, true);

    // The lowest phrase note goes into the octave at or below the reference pitch.
    const auto reference = mode == PhrasePlayMode::Scale ? getRootPitchClass (destination) + 48 : static_cast<int> (sources.front().noteKey);
    // In Scale mode a destination on D gives the reference 2 + 48 = 50; otherwise it is the
    // slice's first note. With reference 60 and lowest phrase note 64 the shift is -1, which puts
    // that note at 52.
    const auto octaveShift = phrase.empty() || phrase.front() == -1 ? 0 : MusicTheory::NotesData::get().getOctaveDiffFromPitchDiff (reference - phrase.front());

    if (chordScale == nullptr)
        chordScale = destination;

    // Runs after the octave shift is taken, so a moved or dropped note does not change the
    // register, and before the pitches are built from the phrase. The fallback above makes sure
    // that chordScale is set.
    correctTritones (phrase, destination, chordScale, rootPitchClass);

    std::vector<int> pitches;

    for (const auto value : phrase)
        pitches.push_back (value + 12 * octaveShift);

    // A bass line goes down an octave when the chord scale's root is F (5) or higher: A (9) drops,
    // E (4) stays. The sum is 64 bits wide so that an extreme stored melodyOctave cannot overflow
    // it.
    const auto bassShift = phraseSet.folder == "Bass" && getRootPitchClass (chordScale) >= 5 ? -1 : 0;
    const auto baseOctave = static_cast<std::int64_t> (bassShift) + melodyOctave + (phraseSet.folder == "Melody" ? 1 : 0);
    const auto octaveOffset = (phraseSet.octaveDiff + baseOctave) * 12;
    const auto filter = makePitchClassFilter (phrase, pitches, phraseSet.folder == "Sequences");
    const auto ticksPerBeat = metaData.ticksPerBeat;
    std::vector<TransformedNote> result;

    for (const auto& event : phraseSet.expressionsData.events)
    {
        if (event.duration <= 0 || event.noteIndex < 0 || event.noteIndex >= static_cast<int> (pitches.size()))
            continue;

        const auto pitch = pitches[static_cast<size_t> (event.noteIndex)];

        if (! filter.keeps (pitch))
            continue;

        // Checked inside the loop, so bad timing fails only when an event would really sound. A
        // phrase without such an event returns true and empties the slice.
        if (speedFactor <= 0.0 || ticksPerBeat <= 0)
            return false;

        const auto key = octaveOffset + pitch;

        // Must come before the narrowing to unsigned char, which would wrap an outside key into
        // another valid-looking one.
        if (key < 0 || key > 127)
            continue;

        // Phrase notes share out the slice notes in turn: with three sources, index 4 takes source
        // 1. The copy carries over every field that is not set below.
        const auto& source = sources[static_cast<size_t> (event.noteIndex) % sources.size()];
        auto& note = result.emplace_back (source);
        note.noteKey = static_cast<unsigned char> (key);
        note.noteVelocity = getExpressionVelocity (source.noteVelocity, event.velocity);
        // One beat of the phrase lasts 960 at speed 1. Position 240 at 480 ticks per beat gives
        // 480, and 240 at speed 2. The source note's own start is discarded, so times count from
        // the phrase's beginning.
        note.timeStart = event.position * (960.0 / speedFactor) / ticksPerBeat;
        note.timeLength = event.duration * (960.0 / speedFactor) / ticksPerBeat;
    }

    removeDuplicates (result);
    slice = std::move (result);
    return true;
}
} // namespace Tonvia::Sequencer::Expression
