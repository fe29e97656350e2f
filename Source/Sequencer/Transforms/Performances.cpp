#include "Sequencer/Transforms/Performances.h"

#include "Sequencer/Chord.h"

#include <algorithm>
#include <array>

namespace Tonvia::Sequencer::Expression::Performances
{
namespace
{
constexpr int highestMidiNote = 127;
constexpr int classSlots = 16;

// A voice packed into one int, so that the voices sort by pitch in a plain int buffer on the
// audio thread: its pitch (possibly outside MIDI's range) and the index of its chord class.
int packVoice (int pitch, int chordClass)
{
    return pitch * classSlots + chordClass;
}

int chordClassOf (int voice)
{
    return juce::negativeAwareModulo (voice, classSlots);
}

int pitchOf (int voice)
{
    return (voice - chordClassOf (voice)) / classSlots;
}

// The chord's classes: the first note of each pitch class, in list order.
struct ChordClasses
{
    std::array<size_t, 12> notes {};
    int count = 0;
    int averageVelocity = 0;
};

ChordClasses readChordClasses (const std::vector<TransformedNote>& notes)
{
    ChordClasses classes;
    std::array<bool, 12> seen {};
    auto velocitySum = 0;

    for (size_t i = 0; i < notes.size(); ++i)
    {
        velocitySum += notes[i].noteVelocity;

        if (auto& classSeen = seen[notes[i].noteKey % 12]; ! classSeen)
        {
            classSeen = true;
            classes.notes[static_cast<size_t> (classes.count++)] = i;
        }
    }

    classes.averageVelocity = velocitySum / static_cast<int> (notes.size());
    return classes;
}

// The gesture's classes laid upwards from the chord's first note onto the chord's classes, as
// packed voices sorted by pitch. From three chord classes on, the gesture's further classes fold
// onto the chord's, round and round; with fewer they are dropped.
void layVoices (const std::vector<std::vector<int>>& octaveLists, const std::vector<TransformedNote>& notes,
                const ChordClasses& chordClasses, std::vector<int>& voices)
{
    const auto numClasses = static_cast<int> (octaveLists.size());
    std::array<size_t, 12> folds {};

    if (chordClasses.count >= 3)
        for (auto i = chordClasses.count; i < numClasses; ++i)
            folds[static_cast<size_t> (i % chordClasses.count)] += octaveLists[static_cast<size_t> (i)].size();

    const auto firstClass = notes[chordClasses.notes[0]].noteKey % 12;
    const auto baseOctave = notes[chordClasses.notes[0]].noteKey / 12;
    auto carry = 0;
    voices.clear();

    for (auto j = 0; j < std::min (chordClasses.count, numClasses); ++j)
    {
        const auto pitchClass = notes[chordClasses.notes[static_cast<size_t> (j)]].noteKey % 12;

        // Classes below the first note's go up an octave, and so does every class after them.
        if (j > 0 && pitchClass < firstClass)
            carry = 1;

        const auto octave = baseOctave + carry;
        const auto& offsets = octaveLists[static_cast<size_t> (j)];

        for (const auto offset : offsets)
            voices.push_back (packVoice ((octave + offset) * 12 + pitchClass, j));

        // Each folded entry goes an octave above the newest one, or, past offset 8, below the
        // first; the list's first entry never changes.
        auto newest = offsets.back();

        for (size_t fold = 0; fold < folds[static_cast<size_t> (j)]; ++fold)
        {
            if (newest <= 7)
                newest = newest + 1;
            else if (offsets.front() >= -1)
                newest = offsets.front() - 1;
            else
                break;

            voices.push_back (packVoice ((octave + newest) * 12 + pitchClass, j));
        }
    }

    // Equal pitches come from one chord note, so the order among them does not matter.
    std::sort (voices.begin(), voices.end());
}
} // namespace

Gesture::Gesture (std::shared_ptr<const Data::ExpressionSet> expressionSet) : set (std::move (expressionSet))
{
    if (set == nullptr)
        return;

    const auto& noteNumbers = set->expressionsData.metaData.allNotesNumber;
    std::array<int, 12> classIndex;
    classIndex.fill (-1);

    for (const auto noteNumber : noteNumbers)
    {
        auto& index = classIndex[static_cast<size_t> (juce::negativeAwareModulo (noteNumber, 12))];

        if (index < 0)
        {
            index = static_cast<int> (octaveLists.size());
            octaveLists.emplace_back();
        }

        octaveLists[static_cast<size_t> (index)].push_back ((noteNumber - noteNumbers.front()) / 12);
    }
}

bool Gesture::play (std::vector<TransformedNote>& notes, double speedFactor,
                    std::vector<TransformedNote>& result, std::vector<int>& voices) const
{
    if (notes.empty() || set == nullptr)
        return false;

    const auto chordClasses = readChordClasses (notes);
    layVoices (octaveLists, notes, chordClasses, voices);

    const auto& data = set->expressionsData;
    const auto beatTicks = 960.0 / speedFactor;
    result.clear();

    for (const auto& event : data.events)
    {
        if (event.noteIndex < 0 || event.noteIndex >= static_cast<int> (voices.size()) || event.duration == 0)
            continue;

        if (! (speedFactor > 0.0) || ! (beatTicks > 0.0) || data.metaData.ticksPerBeat < 1)
            return false;

        const auto voice = voices[static_cast<size_t> (event.noteIndex)];
        const auto pitch = pitchOf (voice) + 12 * set->octaveDiff + 12;

        if (pitch < 0 || pitch > highestMidiNote)
            continue;

        auto& note = result.emplace_back (notes[chordClasses.notes[static_cast<size_t> (chordClassOf (voice))]]);
        note.noteKey = static_cast<unsigned char> (pitch);
        note.noteVelocity = ExpressionTransform::getExpressionVelocity (chordClasses.averageVelocity, event.velocity);
        note.timeStart = event.position * beatTicks / data.metaData.ticksPerBeat;
        note.timeLength = event.duration * beatTicks / data.metaData.ticksPerBeat;
    }

    notes.assign (result.begin(), result.end());
    return true;
}

bool Snapshot::makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const
{
    std::shared_ptr<Chord> chord;
    return ExpressionTransform::getSliceChord (slice, chord) && gesture.play (slice, speedFactor, workspace.pool, workspace.indices);
}

bool Snapshot::apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const
{
    return MotionTransform::applyMotion (motion, notes, workspace, *this, nullptr);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : ExpressionTransform (uid, owner, manager, serialise, pattern)
{
}

bool Transform::applyExpressionTransform (std::vector<TransformedNote>& slice,
                                          const std::shared_ptr<const Data::ExpressionSet>& set,
                                          const std::shared_ptr<Chord>& chord,
                                          double speedFactor) const
{
    return applyPerformancesTransform (slice, chord != nullptr ? chord->getRoot() : nullptr, set, speedFactor);
}

bool Transform::applyPerformancesTransform (std::vector<TransformedNote>& notes,
                                            const std::shared_ptr<MusicTheory::Note>& root,
                                            const std::shared_ptr<const Data::ExpressionSet>& set,
                                            double speedFactor) const
{
    juce::ignoreUnused (root);
    std::vector<TransformedNote> result;
    std::vector<int> voices;
    return Gesture (set).play (notes, speedFactor, result, voices);
}

Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.motion = readMotionSettings();
    snapshot.gesture = Gesture (getExpressionSet());
    snapshot.speedFactor = getSpeedFactor (properties.getOrDefault ("resolution", 2));
    return snapshot;
}
} // namespace Tonvia::Sequencer::Expression::Performances
