/*
 * Turns a slice of notes into an arpeggio: the notes, repeated over further octaves, form a pool,
 * a pattern yields indices into it, and each index becomes one note on an even step grid. The live
 * transform reads its settings from its properties while a snapshot carries copies, yet both end
 * in arpeggiate and so build slices alike. The pattern builders append to one list and must stay
 * within 0 to n - 1, as the pool is indexed without a check.
 */
#include "Sequencer/Transforms/Arpeggio.h"

#include "Sequencer/Transforms/TransformParameters.h"

namespace Tonvia::Sequencer::Arpeggio
{
namespace
{
constexpr int highestMidiNote = 127;

void appendUp (std::vector<int>& indices, int n)
{
    for (int i = 0; i < n; ++i)
        indices.push_back (i);
}

void appendDown (std::vector<int>& indices, int n)
{
    for (int i = n - 1; i >= 0; --i)
        indices.push_back (i);
}

void appendDoubled (std::vector<int>& indices, int n, bool upward)
{
    for (int i = 0; i < n; ++i)
        indices.insert (indices.end(), 2, upward ? i : n - 1 - i);
}

// Even positions count up from 0, odd ones down from n - 1, until they meet: n = 4 gives 0 3 1 2.
void appendConverge (std::vector<int>& indices, int n)
{
    for (int j = 0; j < n; ++j)
        indices.push_back (j % 2 == 0 ? j / 2 : n - (j + 1) / 2);
}

void dropLast (std::vector<int>& indices)
{
    // Needed for n = 0, where the patterns add nothing and pop_back on an empty vector is
    // undefined.
    if (! indices.empty())
        indices.pop_back();
}

// The pattern's two halves, the end of each left out where it would repeat a note.
template <class First, class Second>
void appendJoined (std::vector<int>& indices, int n, First first, Second second)
{
    // For n = 4, up then down gives 0 1 2 followed by 3 2 1: the top comes from the second half
    // alone, and the closing 0 is left to the next pass.
    first (indices, n);
    dropLast (indices);
    second (indices, n);
    dropLast (indices);
}

// One pass of the pattern over the pool, replacing the slice.
void arpeggiate (std::vector<TransformedNote>& slice,
                 std::vector<TransformedNote>& pool,
                 std::vector<int>& indices,
                 PatternType pattern,
                 StepSize stepSize,
                 NoteDuration duration,
                 int octaveRange)
{
    // The pool holds copies, so it must be complete before the slice is cleared below. Nothing
    // here sorts it: keys 60 and 76 over two octaves stand as 60 76 72 88, and the patterns go by
    // position, not pitch.
    pool.clear();

    // Pitches in int: a high chord over four octaves would pass MIDI's top otherwise.
    for (int octave = 0; octave < octaveRange; ++octave)
    {
        const auto poolSize = pool.size();

        for (const auto& note : slice)
        {
            const auto pitch = static_cast<int> (note.noteKey) + 12 * octave;

            if (pitch <= highestMidiNote)
                pool.emplace_back (note).noteKey = static_cast<unsigned char> (pitch);
        }

        // Pitches only rise with the octave, so once one adds nothing, no later one can. An empty
        // slice stops here on the first turn and stays empty.
        if (pool.size() == poolSize)
            break;
    }

    const auto stepTicks = getStepSizeInTicks (stepSize);
    const auto noteTicks = getNoteDurationRatio (duration) * stepTicks;
    getPatternIndices (pattern, static_cast<int> (pool.size()), indices);

    slice.clear();

    for (size_t j = 0; j < indices.size(); ++j)
    {
        auto& note = slice.emplace_back (pool[static_cast<size_t> (indices[j])]);
        // Starts count from 0, not from the slice's old position, and are multiplied from the
        // index rather than summed, so rounding does not build up.
        note.timeStart = static_cast<double> (static_cast<float> (j) * stepTicks);
        note.timeLength = noteTicks;
    }
}
} // namespace

// The stored pattern number is the index into this list, so its order must match PatternType.
const juce::StringArray& getPatternToDescription()
{
    static const juce::StringArray patternDescriptions { "Up",
                                                         "Down",
                                                         "Up/Down",
                                                         "Up/Down Repeat",
                                                         "Down/Up",
                                                         "Down/Up Repeat",
                                                         "Doubled Up",
                                                         "Doubled Down",
                                                         "Converge",
                                                         "Diverge",
                                                         "Converge/Diverge",
                                                         "Thumb Up",
                                                         "Thumb Up/Down",
                                                         "Pinky Up",
                                                         "Pinky Up/down",
                                                         "Spanish Tremolo" };
    return patternDescriptions;
}

const juce::StringArray& getStepSizeDescription()
{
    static const juce::StringArray stepSizeDescriptions { "1/1",  "1/1d",  "1/1t",  "1/2",  "1/2d",  "1/2t",
                                                          "1/4",  "1/4d",  "1/4t",  "1/8",  "1/8d",  "1/8t",
                                                          "1/16", "1/16d", "1/16t", "1/32", "1/32d", "1/32t" };
    return stepSizeDescriptions;
}

const juce::StringArray& getNoteDurationRatioDescription()
{
    static const juce::StringArray noteDurationRatioDescriptions { "Quarter", "Half", "Full" };
    return noteDurationRatioDescriptions;
}

// A quarter note is 960 ticks. For example 1/8d is value 10, in the fourth group with remainder 1:
// 0.125 x 1.5 x 4 x 960 = 720 ticks. A negative value never has a positive remainder in C++, so it
// gets neither factor.
float getStepSizeInTicks (StepSize stepSize)
{
    const int value = stepSize;
    auto fraction = value < 3 ? 1.0f : value < 6 ? 0.5f : value < 9 ? 0.25f : value < 12 ? 0.125f : value < 15 ? 0.0625f : 0.03125f;
    const auto remainder = value % 3;

    if (remainder == 1)
        fraction *= 1.5f;
    else if (remainder == 2)
        fraction *= 0.6666667f;

    return fraction * 4.0f * 960.0f;
}

float getNoteDurationRatio (NoteDuration duration)
{
    switch (static_cast<unsigned int> (duration))
    {
        case QuarterStep: return 0.25f;
        case HalfStep: return 0.5f;
        default: return 1.0f;
    }
}

void getPatternIndices (PatternType pattern, int n, std::vector<int>& indices)
{
    // The builders only append, so without this the previous pattern left in a reused list would
    // play first.
    indices.clear();

    switch (pattern)
    {
        case Down: appendDown (indices, n); break;
        case UpDown: appendJoined (indices, n, appendUp, appendDown); break;
        case UpDownRepeat: appendUp (indices, n); appendDown (indices, n); break;
        case DownUp: appendJoined (indices, n, appendDown, appendUp); break;
        case DownUpRepeat: appendDown (indices, n); appendUp (indices, n); break;
        case DoubledUp: appendDoubled (indices, n, true); break;
        case DoubledDown: appendDoubled (indices, n, false); break;
        case Converge: appendConverge (indices, n); break;
        case Diverge: fillDivergePattern (indices, n); break;
        case ConvergeDiverge: appendJoined (indices, n, appendConverge, fillDivergePattern); break;
        case ThumbUp: fillThumbUpPattern (indices, n); break;
        case ThumbUpDown: fillThumbUpDownPattern (indices, n); break;
        case PinkyUp: fillPinkyUpPattern (indices, n); break;
        case PinkyUpDown: fillPinkyUpDownPattern (indices, n); break;
        case SpanishTremolo: fillSpanishTremoloPattern (indices, n); break;
        case Up:
        default: appendUp (indices, n); break;
    }
}

// Starts at n / 2 and alternates below and above at a growing distance: n = 4 gives 2 1 3 0, n = 5
// gives 2 1 3 0 4.
void fillDivergePattern (std::vector<int>& indices, int n)
{
    for (int i = 0; i < n; ++i)
        indices.push_back (i % 2 == 0 ? n / 2 + (i + 1) / 2 : n / 2 - (i + 1) / 2);
}

void fillThumbUpPattern (std::vector<int>& indices, int n)
{
    for (int i = 1; i < n; ++i)
        indices.insert (indices.end(), { 0, i });
}

void fillThumbUpDownPattern (std::vector<int>& indices, int n)
{
    fillThumbUpPattern (indices, n);

    // The way back leaves out the top, just played, and index 1, which opens the next pass: n = 4
    // gives 0 1 0 2 0 3, then 0 2.
    if (n >= 4)
        for (int i = 1; i <= n - 3; ++i)
            indices.insert (indices.end(), { 0, n - 1 - i });
}

void fillPinkyUpPattern (std::vector<int>& indices, int n)
{
    for (int i = 0; i <= n - 2; ++i)
        indices.insert (indices.end(), { i, n - 1 });
}

void fillPinkyUpDownPattern (std::vector<int>& indices, int n)
{
    fillPinkyUpPattern (indices, n);

    // The way back leaves out index n - 2, just played, and index 0, which opens the next pass: n
    // = 4 gives 0 3 1 3 2 3, then 1 3.
    if (n >= 4)
        for (int i = 2; i <= n - 2; ++i)
            indices.insert (indices.end(), { n - 1 - i, n - 1 });
}

void fillSpanishTremoloPattern (std::vector<int>& indices, int n)
{
    for (int i = 0; i <= n - 2; ++i)
        indices.insert (indices.end(), { i, n - 1, n - 1 });

    // Same turning points as "Pinky Up/down", with three steps to a group: n = 4 gives 0 3 3 1 3 3
    // 2 3 3, then 1 3 3.
    if (n >= 4)
        for (int j = 2; j <= n - 2; ++j)
            indices.insert (indices.end(), { n - 1 - j, n - 1, n - 1 });
}

bool Snapshot::makePattern (std::vector<TransformedNote>& slice, MotionTransform::Workspace& workspace) const
{
    arpeggiate (slice, workspace.pool, workspace.indices, pattern, stepSize, duration, octaveRange);
    return true;
}

bool Snapshot::apply (std::vector<TransformedNote>& notes, MotionTransform::Workspace& workspace) const
{
    return MotionTransform::applyMotion (motion, notes, workspace, *this, nullptr);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, PatternType pattern, StepSize stepSize)
    : MotionTransform (uid, owner, manager, serialise)
{
    // Both must be written before the parameters are registered, since those take their starting
    // values from the properties; otherwise the fallbacks 0 and 6 would replace the constructor's
    // arguments.
    properties.set ("pattern", static_cast<int> (pattern), InvisibleAction);
    properties.set ("stepSize", static_cast<int> (stepSize), InvisibleAction);

    using namespace Transforms;
    registerParameter (makeChoiceParameter<PatternType> ("Pattern", "pattern", getPatternToDescription(), properties.getOrDefault ("pattern", 0)));
    registerParameter (makeChoiceParameter<StepSize> ("Timing", "stepSize", getStepSizeDescription(), properties.getOrDefault ("stepSize", 6)));
    // Note length and octave range are not written above, so while absent they read as 2, the full
    // step, and 1. The readers below repeat these fallbacks and must agree with them, or the
    // parameter would start from a value other than the one played.
    registerParameter (makeChoiceParameter<NoteDuration> ("Note Length", "noteDuration", getNoteDurationRatioDescription(), properties.getOrDefault ("noteDuration", 2)));
    registerParameter (makeIntParameter ("Octave Range", "octaveRange", 1, 4, getOctaveRange()));
}

double Transform::getQuantization() const
{
    return getStepSizeInTicks (static_cast<StepSize> (properties.getOrDefault ("stepSize", 6)));
}

juce::String Transform::getTitle() const
{
    const auto pattern = properties.getOrDefault ("pattern", 0);
    return pattern >= 0 && pattern < getPatternToDescription().size() ? getPatternToDescription()[pattern] : juce::String();
}

int Transform::getOctaveRange() const
{
    return properties.getOrDefault ("octaveRange", 1);
}

bool Transform::applyMotionTransform (std::vector<TransformedNote>& slice) const
{
    return applyArpeggioTransform (slice,
                                   static_cast<PatternType> (properties.getOrDefault ("pattern", 0)),
                                   static_cast<StepSize> (properties.getOrDefault ("stepSize", 6)),
                                   static_cast<NoteDuration> (properties.getOrDefault ("noteDuration", 2)));
}

// The octave range is no argument but is read from the properties. Pool and index list are local,
// so they are allocated anew on each call, where Snapshot::makePattern reuses the workspace's.
bool Transform::applyArpeggioTransform (std::vector<TransformedNote>& slice, PatternType pattern, StepSize stepSize, NoteDuration duration) const
{
    std::vector<TransformedNote> pool;
    std::vector<int> indices;
    arpeggiate (slice, pool, indices, pattern, stepSize, duration, getOctaveRange());
    return true;
}

// Later property changes do not reach a snapshot already taken. A new setting has to be copied
// here and used in makePattern as well as in the live path, or the two would play differently. The
// casts check no range: a pattern outside the enum plays as "Up".
Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.motion = readMotionSettings();
    snapshot.pattern = static_cast<PatternType> (properties.getOrDefault ("pattern", 0));
    snapshot.stepSize = static_cast<StepSize> (properties.getOrDefault ("stepSize", 6));
    snapshot.duration = static_cast<NoteDuration> (properties.getOrDefault ("noteDuration", 2));
    snapshot.octaveRange = getOctaveRange();
    return snapshot;
}
} // namespace Tonvia::Sequencer::Arpeggio
