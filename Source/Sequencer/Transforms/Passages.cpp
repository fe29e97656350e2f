#include "Sequencer/Transforms/Passages.h"

#include "MusicTheory/Note.h"
#include "Sequencer/Chord.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/Expressions.h"
#include "Sequencer/Transforms/TransformParameters.h"
#include "Utilities/Constants.h"

#include <algorithm>

namespace Tonvia::Sequencer::Passages
{
namespace
{
constexpr int highestMidiNote = 127;

int classOf (int pitch)
{
    return juce::negativeAwareModulo (pitch, 12);
}

// The upward distance between two pitch classes, 0 to 11.
int distanceUp (int fromClass, int toClass)
{
    return classOf (toClass - fromClass);
}

// The live chord that all the slice's notes belong to; empty when some note has none or another.
std::shared_ptr<Chord> getSliceChord (const std::vector<TransformedNote>& slice)
{
    std::shared_ptr<Chord> chord;
    return Expression::ExpressionTransform::getSliceChord (slice, chord) ? chord : nullptr;
}

// The root's pitch class; -1 for no chord, no root or the rest chord.
int getRootClass (const std::shared_ptr<MusicTheory::Note>& root)
{
    return root != nullptr ? root->getPitch() : -1;
}

// Appends a copy of the note; an earlier note of the same pitch that is still sounding ends
// where the new one starts.
void emit (std::vector<TransformedNote>& result, const TransformedNote& source, double start, double length, int velocity, int pitch)
{
    for (auto& earlier : result)
        if (earlier.noteKey == pitch && earlier.timeStart < start && start < earlier.timeStart + earlier.timeLength)
            earlier.timeLength = start - earlier.timeStart;

    auto& note = result.emplace_back (source);
    note.timeStart = start;
    note.timeLength = length;
    note.noteVelocity = static_cast<unsigned char> (velocity);
    note.noteKey = static_cast<unsigned char> (pitch);
}

// The position of the first passage class at or above the event's class. Library events
// always have their class among them; the search wraps so that any other class finds one too.
int findPassageClass (const std::array<int, 12>& classes, int count, int eventClass)
{
    const auto end = classes.begin() + count;

    for (int step = 0; step < 12; ++step)
        if (const auto found = std::find (classes.begin(), end, classOf (eventClass + step)); found != end)
            return static_cast<int> (found - classes.begin());

    return 0;
}

// Whether the group opens with the template chord as a block.
bool isTemplateBlock (const std::vector<Data::ExpressionEvent>& group, const std::vector<int>& templateChord)
{
    if (group.size() < templateChord.size())
        return false;

    // Groups are ordered by note number, and so is the template chord.
    for (size_t i = 0; i < templateChord.size(); ++i)
        if (group[i].noteNumber != templateChord[i])
            return false;

    return true;
}

// Phrase ticks stretched so that the phrase's last position falls on `beats` beats.
struct Stretch
{
    int ticksPerBeat;
    int lastPosition;
    double beats;

    double operator() (int value) const
    {
        const auto perBeat = static_cast<double> (ticksPerBeat);
        return value * 960.0 / perBeat * (beats * perBeat / lastPosition);
    }
};

// What the passing tones read of the chord.
struct ChordTones
{
    int averageVelocity = 0;
    int topPitch = 0;
    /** The chord's classes, nearest above the root first; a single class counts twice. */
    std::array<int, 13> classes {};
    int count = 0;
};

ChordTones readChordTones (const std::vector<TransformedNote>& notes, int rootClass)
{
    ChordTones tones;
    std::array<bool, 12> inChord {};
    auto velocitySum = 0;

    for (const auto& note : notes)
    {
        velocitySum += note.noteVelocity;
        tones.topPitch = std::max (tones.topPitch, static_cast<int> (note.noteKey));
        inChord[static_cast<size_t> (classOf (note.noteKey))] = true;
    }

    tones.averageVelocity = velocitySum / static_cast<int> (notes.size());

    for (int step = 0; step < 12; ++step)
        if (const auto pitchClass = classOf (rootClass + step); inChord[static_cast<size_t> (pitchClass)])
            tones.classes[static_cast<size_t> (tones.count++)] = pitchClass;

    if (tones.count == 1)
        tones.classes[static_cast<size_t> (tones.count++)] = tones.classes[0];

    return tones;
}

// Calls visit (event, its flag in `taken`) for every event not yet taken, group by group;
// `startGroup` runs before each group's first event.
template <class StartGroup, class Visit>
void forEachRemainingEvent (const Phrase& phrase, std::vector<int>& taken, StartGroup startGroup, Visit visit)
{
    for (size_t first = 0, g = 0; g < phrase.groups.size(); first += phrase.groups[g++].size())
    {
        startGroup();

        for (size_t e = 0; e < phrase.groups[g].size(); ++e)
            if (taken[first + e] == 0)
                visit (phrase.groups[g][e], taken[first + e]);
    }
}

// Blocks of the template chord become the whole chord: its first notes as long as the block's
// events, further notes as long as the longest of them.
void playBlocks (const Phrase& phrase, const std::vector<TransformedNote>& notes, const Stretch& tick,
                 std::vector<TransformedNote>& result, std::vector<int>& taken)
{
    const auto templateSize = phrase.templateChord.size();

    for (size_t first = 0, g = 0; g < phrase.groups.size(); first += phrase.groups[g++].size())
    {
        const auto& group = phrase.groups[g];

        if (! isTemplateBlock (group, phrase.templateChord))
            continue;

        auto longest = 0;

        for (size_t i = 0; i < templateSize; ++i)
            longest = std::max (longest, group[i].duration);

        for (size_t i = 0; i < notes.size(); ++i)
            emit (result, notes[i], tick (group.front().position), tick (i < templateSize ? group[i].duration : longest),
                  notes[i].noteVelocity, notes[i].noteKey);

        std::fill_n (taken.begin() + static_cast<std::ptrdiff_t> (first), group.size(), 1);
    }
}

// Single tones of the template chord become the chord's notes of the same places.
void playTemplateTones (const Phrase& phrase, const std::vector<TransformedNote>& notes, const Stretch& tick,
                        std::vector<TransformedNote>& result, std::vector<int>& taken)
{
    const auto& chordTemplate = phrase.templateChord;

    forEachRemainingEvent (phrase, taken, [] {}, [&] (const Data::ExpressionEvent& event, int& isTaken)
    {
        const auto match = std::find (chordTemplate.begin(), chordTemplate.end(), event.noteNumber);

        if (match == chordTemplate.end())
            return;

        const auto& note = notes[static_cast<size_t> (match - chordTemplate.begin()) % notes.size()];
        emit (result, note, tick (event.position), tick (event.duration), note.noteVelocity, note.noteKey);
        isTaken = 1;
    });
}

// Every other event is a passing tone: within its group it climbs from the chord's top note to
// the chord class of its place among the passage classes.
void playPassingTones (const Phrase& phrase, const std::vector<TransformedNote>& notes, const ChordTones& tones,
                       const Stretch& tick, std::vector<TransformedNote>& result, std::vector<int>& taken)
{
    auto previousTone = 0;
    auto level = 0;
    auto octave = -1;

    const auto startGroup = [&]
    {
        previousTone = classOf (tones.topPitch);
        level = tones.topPitch;
        octave = -1;
    };

    forEachRemainingEvent (phrase, taken, startGroup, [&] (const Data::ExpressionEvent& event, int&)
    {
        if (octave < 0)
            octave = std::max (0, (event.noteNumber - phrase.templateChord.back()) / 12);

        const auto position = findPassageClass (phrase.passageClasses, phrase.numPassageClasses, classOf (event.noteNumber));
        const auto chosen = position == phrase.numPassageClasses - 1 ? tones.classes[static_cast<size_t> (tones.count - 1)]
                                                                     : tones.classes[static_cast<size_t> (position % (tones.count - 1))];
        level += distanceUp (previousTone, chosen);
        previousTone = chosen;

        const auto source = std::find_if (notes.begin(), notes.end(), [&] (const auto& note) { return classOf (note.noteKey) == classOf (level); });

        if (source == notes.end())
            return;

        // Summed wide: a high chord's tones octaves up leave MIDI's range instead of wrapping.
        const auto pitch = (level != 0 ? level : static_cast<int> (source->noteKey)) + 12 * octave;

        if (pitch >= 0 && pitch <= highestMidiNote)
            emit (result, *source, tick (event.position), tick (event.duration), tones.averageVelocity, pitch);
    });
}
} // namespace

double getPassageBeats (int resolution)
{
    return 4.0 / Expression::getSpeedFactor (resolution);
}

Phrase::Phrase (std::shared_ptr<const Data::ExpressionSet> passageSet) : set (std::move (passageSet))
{
    if (set == nullptr)
        return;

    groups = MotionTransform::groupSimultaneousEvents (set->expressionsData.events);
    const auto& noteNumbers = set->expressionsData.metaData.allNotesNumber;

    if (noteNumbers.empty())
        return;

    const auto lowest = noteNumbers.front();
    std::array<bool, 12> seen {};
    auto inTemplate = true;

    for (const auto noteNumber : noteNumbers)
    {
        auto& classSeen = seen[static_cast<size_t> (classOf (noteNumber - lowest))];
        inTemplate = inTemplate && ! classSeen;
        classSeen = true;

        if (inTemplate)
            templateChord.push_back (noteNumber);
    }

    for (int interval = 0; interval < 12; ++interval)
        if (seen[static_cast<size_t> (interval)])
            passageClasses[static_cast<size_t> (numPassageClasses++)] = classOf (interval + lowest);
}

bool Phrase::play (std::vector<TransformedNote>& notes, int rootClass, double beats,
                   std::vector<TransformedNote>& result, std::vector<int>& taken) const
{
    // A set without notes has no template chord and no passing tones to search.
    if (set == nullptr || templateChord.empty() || ! (beats > 0.0) || notes.size() < 3 || rootClass < 0)
        return false;

    const auto& meta = set->expressionsData.metaData;

    if (meta.ticksPerBeat < 1 || meta.lastPosition < 1)
        return false;

    if (std::none_of (notes.begin(), notes.end(), [rootClass] (const auto& note) { return classOf (note.noteKey) == rootClass; }))
        return false;

    const Stretch tick { meta.ticksPerBeat, meta.lastPosition, beats };
    const auto tones = readChordTones (notes, rootClass);
    size_t numEvents = 0;

    for (const auto& group : groups)
        numEvents += group.size();

    result.clear();
    taken.assign (numEvents, 0);
    playBlocks (*this, notes, tick, result, taken);
    playTemplateTones (*this, notes, tick, result, taken);
    playPassingTones (*this, notes, tones, tick, result, taken);
    notes.assign (result.begin(), result.end());
    return true;
}

bool Snapshot::makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const
{
    const auto chord = getSliceChord (slice);
    return chord != nullptr && phrase.play (slice, getRootClass (chord->getRoot()), beats, workspace.pool, workspace.indices);
}

bool Snapshot::apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const
{
    return MotionTransform::applyMotion (motion, notes, workspace, *this, nullptr);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : MotionTransform (uid, owner, manager, serialise)
{
    if (pattern != State::Constants::INVALID_UUID)
        init (pattern);
}

void Transform::init (const juce::Uuid& pattern)
{
    properties.set ("pattern", pattern, InvisibleAction);

    using namespace Transforms;
    registerParameter (makeExpressionSetParameter ("Pattern", "pattern", getProject().getExpressionSets().getPassageSets(), pattern));
    registerParameter (makeChoiceParameter<Resolution> ("Resolution", "resolution", Expression::getResolutionNames(), properties.getOrDefault ("resolution", 2)));
}

void Transform::deserialize (const SerializedData& data)
{
    MotionTransform::deserialize (data);
    init (properties.getOrDefault ("pattern", State::Constants::INVALID_UUID));
}

double Transform::getQuantization() const
{
    return 960.0 / Expression::getSpeedFactor (properties.getOrDefault ("resolution", 2));
}

juce::String Transform::getTitle() const
{
    const auto set = getPassageSet();
    return set != nullptr ? set->name : juce::String ("ERROR");
}

bool Transform::applyMotionTransform (std::vector<TransformedNote>& slice) const
{
    const auto set = getPassageSet();
    const auto chord = getSliceChord (slice);
    return set != nullptr && chord != nullptr && applyPassagesTransform (slice, chord->getRoot(), set, getBeats());
}

bool Transform::applyPassagesTransform (std::vector<TransformedNote>& notes,
                                        const std::shared_ptr<MusicTheory::Note>& root,
                                        const std::shared_ptr<const Data::ExpressionSet>& set,
                                        double beats) const
{
    std::vector<TransformedNote> result;
    std::vector<int> taken;
    return Phrase (set).play (notes, getRootClass (root), beats, result, taken);
}

void Transform::sortNotesRelativeToRoot (std::vector<std::shared_ptr<MusicTheory::Note>>& notes, const std::shared_ptr<MusicTheory::Note>& root)
{
    std::stable_sort (notes.begin(), notes.end(), [&root] (const auto& a, const auto& b)
                      { return root->getSemitoneIntervalWithNote (a) < root->getSemitoneIntervalWithNote (b); });
}

Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.motion = readMotionSettings();
    snapshot.phrase = Phrase (getPassageSet());
    snapshot.beats = getBeats();
    return snapshot;
}

std::shared_ptr<const Data::ExpressionSet> Transform::getPassageSet() const
{
    return getProject().getExpressionSets().getPassageSetFromUUID (properties.getOrDefault ("pattern", State::Constants::INVALID_UUID));
}

double Transform::getBeats() const
{
    return getPassageBeats (properties.getOrDefault ("resolution", 2));
}
} // namespace Tonvia::Sequencer::Passages
