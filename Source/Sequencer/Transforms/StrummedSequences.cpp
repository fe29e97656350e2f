/*
 * Plays a phrase as strums of the slice's chord: for each group of simultaneous events it picks
 * chord notes, strums them and times them by the group's events. Snapshot::playPhrase and
 * Transform::applyExpressionTransform both end in strumPhrase, the first with groups and choices
 * taken beforehand and reusable buffers, the second with groups built on the spot and buffers of
 * its own. A group's place in the bar sets its accent, its starting direction and how many notes
 * are left out. The groups of a phrase share lastDirection, which both entry points start at -1.
 */
#include "Sequencer/Transforms/StrummedSequences.h"

#include "Sequencer/Transforms/TransformParameters.h"

#include <algorithm>
#include <cmath>

namespace Tonvia::Sequencer::Expression::StrummedSequences
{
namespace
{
using namespace Strumming;

// Both callers fill this by position in a braced list, so the field order has to stay in step with
// them.
struct Choices
{
    Direction direction;
    ProfileType profile;
    Alternative alternative;
    Data::MetaData::TimeSignature timeSignature;
    double tempo;
};

// The shorter the strum, the more notes it loses; bars keep the full chord and half bars lose one
// fewer. Both durations are in phrase ticks. Six notes averaging 200 with a halfBeat of 240 skip
// 3, or 2 on a half bar. Chords under four notes lose nothing, and at least half the notes remain
// in every case, so the caller's range cannot turn inside out.
int getSkippedNotes (int notes, double averageDuration, double halfBeat, bool onBar, bool onHalfBar, Alternative alternative)
{
    if (alternative == Alternative::Off || onBar)
        return 0;

    auto skip = 0;

    if (averageDuration < halfBeat)
        skip = notes > 5 ? 3 : notes >= 4 ? 2 : 0;
    else if (averageDuration < 2.0 * halfBeat)
        skip = notes > 5 ? 2 : notes >= 4 ? 1 : 0;
    else
        skip = notes >= 6 && averageDuration < 3.0 * halfBeat ? 1 : 0;

    return onHalfBar ? std::max (0, skip - 1) : skip;
}

void fillChordToPlay (const std::vector<TransformedNote>& slice,
                      int events,
                      double averageDuration,
                      double halfBeat,
                      bool onBar,
                      bool onHalfBar,
                      Alternative alternative,
                      std::vector<TransformedNote>& chord)
{
    // The value may come from a stored integer, so one outside the enum is treated as Off.
    const auto choice = static_cast<int> (alternative);

    if (choice < 0 || choice > static_cast<int> (Alternative::AvoidHighs))
        alternative = Alternative::Off;

    // No more notes than the group has events, which lets strumPhrase pair each note with an
    // event.
    const auto notes = std::max (0, std::min (events, static_cast<int> (slice.size())));
    const auto skip = getSkippedNotes (notes, averageDuration, halfBeat, onBar, onHalfBar, alternative);
    // Lows are dropped from the front and highs from the back, so the slice's order decides which
    // notes those are. Of six notes with a skip of 3, AvoidLows keeps indices 3 to 5 and
    // AvoidHighs 0 to 2.
    const auto first = alternative == Alternative::AvoidLows ? skip : 0;
    const auto end = alternative == Alternative::AvoidHighs ? notes - skip : notes;
    chord.assign (slice.begin() + first, slice.begin() + end);
}

// Phrase ticks of a bar, from the project's beat length q; denominators below 4 would divide
// by zero in the integer divisor.
double getBarLength (Data::MetaData::TimeSignature signature, double q)
{
    const auto numerator = static_cast<double> (signature.numerator);

    if (signature.denominator < 4)
        return numerator * q * 4.0 / signature.denominator;

    // With q at 960, 6/8 gives 6 * 960 / 2 = 2880 and 4/4 gives 3840.
    return numerator * q / (signature.denominator / 4);
}

// Converting a double beyond the range of long long is undefined, so the value is first clamped to
// just inside it.
long long truncateTicks (double ticks)
{
    return static_cast<long long> (std::clamp (ticks, -9.0e18, 9.0e18));
}

// Groups must not be empty: the first event gives the group's position, and the average divides by
// the group's size.
bool strumPhrase (std::vector<TransformedNote>& slice,
                  const Data::ExpressionSet& set,
                  const std::vector<std::vector<Data::ExpressionEvent>>& groups,
                  double speedFactor,
                  const Choices& choices,
                  int& lastDirection,
                  std::vector<TransformedNote>& output,
                  std::vector<TransformedNote>& strum)
{
    const auto ticksPerBeat = set.expressionsData.metaData.ticksPerBeat;
    const auto q = 960.0 / speedFactor;

    // These tests come before any change, so a false from here leaves the slice as it was. Unlike
    // playRhythm, this also fails when no event would play.
    if (choices.timeSignature.denominator <= 0 || ticksPerBeat <= 0 || ! (q > 0.0) || ! std::isfinite (q))
        return false;

    const auto tickScale = q / ticksPerBeat;
    const auto halfBeat = ticksPerBeat * 0.5;
    const auto barExact = getBarLength (choices.timeSignature, q);
    const auto bar = truncateTicks (barExact);
    const auto halfBar = truncateTicks (barExact * 0.5);
    const auto notes = slice.size();
    const auto transposition = 12 * static_cast<long long> (set.octaveDiff);
    auto ok = true;
    output.clear();
    output.reserve (set.expressionsData.events.size());

    for (size_t g = 0; g < groups.size(); ++g)
    {
        const auto& group = groups[g];
        const auto position = group.front().position;
        auto totalDuration = 0.0;

        for (const auto& event : group)
            totalDuration += event.duration;

        const auto averageDuration = totalDuration / static_cast<double> (group.size());
        // The guards avoid a modulo by zero when a very short bar truncates to 0; then only
        // position 0 counts as a bar. With a bar of 3840, position 1920 is a half bar and 960 is
        // neither. A bar's start can satisfy both tests, so the code below asks for onBar first.
        const auto onBar = bar > 0 ? position % bar == 0 : position == 0;
        const auto onHalfBar = halfBar > 0 && position % halfBar == 0;

        // Alternate then strums bars down and half bars up.
        if (onBar || onHalfBar)
            lastDirection = onBar ? -1 : 1;

        fillChordToPlay (slice, static_cast<int> (group.size()), averageDuration, halfBeat, onBar, onHalfBar, choices.alternative, strum);
        const auto accent = onBar ? 1.0f : onHalfBar ? 0.85f : 0.65f;
        const auto strummed = MotionTransform::applyStrummingTransform (strum, choices.direction, choices.profile, choices.tempo, lastDirection);
        const auto hasNext = g + 1 < groups.size();
        // The start of the next group cuts off this strum: with a tickScale of 2 and the next
        // group at 240, notes that the strum pushes to 480 or later are dropped. The last group
        // has no such limit.
        const auto nextStart = hasNext ? groups[g + 1].front().position * tickScale : 0.0;

        for (size_t k = 0; k < strum.size(); ++k)
        {
            // Notes and events are paired by their place in the strum and the group. The event's
            // noteIndex does not pick the note; it only silences the event when it is outside the
            // slice.
            const auto& event = group[k];

            if (event.noteIndex < 0 || static_cast<size_t> (event.noteIndex) >= notes)
                continue;

            // The strum's own offset is added unscaled, while the event's position is converted
            // from phrase ticks.
            const auto start = event.position * tickScale + strum[k].timeStart;
            const auto pitch = strum[k].noteKey + transposition;

            if ((hasNext && start >= nextStart) || pitch < 0 || pitch > 127)
                continue;

            auto& note = output.emplace_back (strum[k]);
            note.noteKey = static_cast<unsigned char> (pitch);
            note.noteVelocity = ExpressionTransform::getExpressionVelocity (strum[k].noteVelocity, event.velocity, accent);
            note.timeStart = start;
            note.timeLength = event.duration * tickScale;
        }

        // A failed strum does not end the phrase: later groups still play and the slice is still
        // replaced, so here a false result does not mean an unchanged slice.
        ok = ok && strummed;
    }

    Transform::adjustNoteLength (output, true);
    slice.assign (output.begin(), output.end());
    return ok;
}
} // namespace

bool Snapshot::playPhrase (std::vector<TransformedNote>& slice, const Phrase& phrase, MotionTransform::Workspace& workspace) const
{
    // Fresh for each phrase, so the direction the previous slice ended on does not carry over.
    auto lastDirection = -1;
    return strumPhrase (slice, *phrase.set, phrase.groups, speedFactor, { direction, profile, alternative, timeSignature, tempo }, lastDirection,
                        workspace.pool, workspace.strum);
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : ExpressionTransform (uid, owner, manager, serialise, pattern)
{
    // With a null pattern the parameters stay unregistered until deserialize calls init.
    if (pattern != juce::Uuid::null())
        init();
}

void Transform::init()
{
    using namespace Transforms;
    registerParameter (makeChoiceParameter<Direction> ("Direction", "direction", { "Alternate", "Down", "Up", "Random" }, static_cast<int> (getDirection())));
    registerParameter (makeChoiceParameter<ProfileType> ("Profile",
                                                         "profile",
                                                         { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" },
                                                         static_cast<int> (getProfile())));
    registerParameter (makeChoiceParameter<Alternative> ("Alternative", "alternative", { "Off", "Avoid Lows", "Avoid Highs" }, static_cast<int> (getAlternative())));
}

void Transform::deserialize (const SerializedData& data)
{
    // init reads the current choices from the properties, so the base class has to restore its
    // data first.
    ExpressionTransform::deserialize (data);
    init();
}

bool Transform::applyExpressionTransform (std::vector<TransformedNote>& slice,
                                          const std::shared_ptr<const Data::ExpressionSet>& set,
                                          const std::shared_ptr<Chord>&,
                                          double speedFactor) const
{
    auto lastDirection = -1;
    return applyStrummedSequencesTransform (slice, set, speedFactor, getDirection(), getProfile(), getAlternative(), getProjectTimeSignature(), getBpm(), lastDirection);
}

bool Transform::applyStrummedSequencesTransform (std::vector<TransformedNote>& slice,
                                                 const std::shared_ptr<const Data::ExpressionSet>& set,
                                                 double speedFactor,
                                                 Direction direction,
                                                 ProfileType profile,
                                                 Alternative alternative,
                                                 Data::MetaData::TimeSignature timeSignature,
                                                 double tempo,
                                                 int& lastDirection) const
{
    // The set has to be tested before getPlayedSet and the grouping use it.
    if (set == nullptr || timeSignature.denominator <= 0)
        return false;

    // The groups are built from the played set, not the one passed in, so that they match the
    // events and metadata strumPhrase reads. Holding the pointer here keeps that set alive during
    // the call.
    const auto played = ExpressionSnapshot::getPlayedSet (set, slice.size());
    std::vector<TransformedNote> output, strum;
    return strumPhrase (slice, *played, groupSimultaneousEvents (played->expressionsData.events), speedFactor,
                        { direction, profile, alternative, timeSignature, tempo }, lastDirection, output, strum);
}

std::vector<TransformedNote> Transform::getChordToPlay (const std::vector<TransformedNote>& slice,
                                                        int events,
                                                        double averageDuration,
                                                        double halfBeat,
                                                        bool onBar,
                                                        bool onHalfBar,
                                                        Alternative alternative)
{
    // Returns a vector of its own; strumPhrase calls fillChordToPlay directly so that it can reuse
    // one buffer for all groups.
    std::vector<TransformedNote> chord;
    fillChordToPlay (slice, events, averageDuration, halfBeat, onBar, onHalfBar, alternative, chord);
    return chord;
}

Snapshot Transform::getSnapshot() const
{
    Snapshot snapshot;
    snapshot.prepare (readMotionSettings(), getExpressionSet(), getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal))));
    snapshot.direction = getDirection();
    snapshot.profile = getProfile();
    snapshot.alternative = getAlternative();
    // Time signature and tempo are fixed here as well, so a later change to either needs a new
    // snapshot.
    snapshot.timeSignature = getProjectTimeSignature();
    snapshot.tempo = getBpm();
    return snapshot;
}

Direction Transform::getDirection() const
{
    // The stored integer is cast as it is, so renumbering the enum would change what existing
    // values mean. The same holds for the profile and the alternative.
    return static_cast<Direction> (properties.getOrDefault ("direction", static_cast<int> (Direction::Alternate)));
}

ProfileType Transform::getProfile() const
{
    return static_cast<ProfileType> (properties.getOrDefault ("profile", static_cast<int> (ProfileType::Medium)));
}

Alternative Transform::getAlternative() const
{
    return static_cast<Alternative> (properties.getOrDefault ("alternative", static_cast<int> (Alternative::Off)));
}

Data::MetaData::TimeSignature Transform::getProjectTimeSignature() const
{
    const auto [numerator, denominator] = getTimeSignature();
    return { numerator, denominator };
}
} // namespace Tonvia::Sequencer::Expression::StrummedSequences
