#include "Sequencer/Transforms/Expressions.h"

#include "Data/ExpressionSets.h"
#include "Sequencer/Project.h"
#include "Sequencer/Transforms/TransformParameters.h"

#include <cmath>

namespace Tonvia::Sequencer::Expression
{
namespace
{
constexpr double barTicks = 3840.0;

// Every set the library's three trees list, keyed by its UUID; a set listed again keeps its place.
ParameterManager::ParamData makePatternParameter (const Data::ExpressionSets& library, const juce::Uuid& pattern)
{
    return Transforms::makeExpressionSetParameter ("ExpressionSet", "pattern", library.getAllExpressions(), pattern);
}
} // namespace

const juce::StringArray& getResolutionNames()
{
    static const juce::StringArray names { "x0.5", "x0.75", "x1", "x1.5", "x2" };
    return names;
}

double getSpeedFactor (int resolution)
{
    switch (resolution)
    {
        case Half: return 0.5;
        case ThreeQuarters: return 0.75;
        case OneAndHalf: return 1.5;
        case Double: return 2.0;
        case Normal:
        default: return 1.0;
    }
}

ExpressionType getExpressionType (const std::shared_ptr<const Data::ExpressionSet>& set)
{
    const auto type = set != nullptr ? Data::ExpressionSets::getExpressionTypeOfFolder (set->folder) : -1;
    return type < 0 ? NoExpressionType : static_cast<ExpressionType> (type);
}

ExpressionTransform::ExpressionTransform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise, juce::Uuid pattern)
    : MotionTransform (uid, owner, manager, serialise)
{
    if (pattern != juce::Uuid::null())
        init (pattern);
}

void ExpressionTransform::init (const juce::Uuid& pattern)
{
    properties.set ("pattern", pattern, InvisibleAction);

    if (const auto set = getExpressionSet())
        properties.set ("expressionType", static_cast<int> (getExpressionType (set)), InvisibleAction);

    registerParameter (makePatternParameter (getProject().getExpressionSets(), pattern));
    registerParameter (Transforms::makeChoiceParameter<Resolution> ("Resolution", "resolution", getResolutionNames(),
                                                                    properties.getOrDefault ("resolution", static_cast<int> (Normal))));
}

juce::Uuid ExpressionTransform::getExpressionUuid() const
{
    return properties.getOrDefault ("pattern", juce::Uuid::null());
}

std::shared_ptr<const Data::ExpressionSet> ExpressionTransform::getExpressionSet() const
{
    const auto uuid = getExpressionUuid();
    return uuid.isNull() ? nullptr : getProject().getExpressionSets().getExpressionSetFromUUID (uuid);
}

double ExpressionTransform::getQuantization() const
{
    return barTicks / getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal)));
}

juce::String ExpressionTransform::getTitle() const
{
    const auto set = getProject().getExpressionSets().getExpressionSetFromUUID (getExpressionUuid());
    return set != nullptr ? set->name : "ERROR";
}

juce::String ExpressionTransform::getMainTitle() const
{
    const auto set = getProject().getExpressionSets().getExpressionSetFromUUID (getExpressionUuid());
    return set != nullptr ? set->folder : "ERROR";
}

void ExpressionTransform::deserialize (const SerializedData& data)
{
    MotionTransform::deserialize (data);
    init (getExpressionUuid());
}

bool ExpressionTransform::applyMotionTransform (std::vector<TransformedNote>& slice) const
{
    const auto set = getExpressionSet();
    std::shared_ptr<Chord> chord;

    if (set == nullptr || ! getSliceChord (slice, chord))
        return false;

    return applyExpressionTransform (slice, set, chord, getSpeedFactor (properties.getOrDefault ("resolution", static_cast<int> (Normal))));
}

juce::uint8 ExpressionTransform::getExpressionVelocity (int chordNoteVelocity, int eventVelocity, float accent)
{
    // Single precision throughout, so stored phrases keep the velocities they were voiced with.
    const auto chordLevel = std::min (1.0f, static_cast<float> (chordNoteVelocity) / 127.0f);
    const auto eventLevel = std::clamp (static_cast<float> (eventVelocity) / 127.0f, 0.0f, 1.0f);
    const auto combined = (eventLevel + chordLevel) * accent * 0.5f;
    const auto velocity = combined < 0.3f ? 38.1f : std::min (0.9f, combined) * 127.0f;
    return static_cast<juce::uint8> (std::clamp (std::round (velocity), 0.0f, 127.0f));
}

bool ExpressionTransform::getSliceChord (const std::vector<TransformedNote>& slice, std::shared_ptr<Chord>& chord)
{
    if (slice.empty())
        return false;

    chord = slice.front().chord.lock();

    // With no chord on the first note, no note may yield one either.
    return std::all_of (slice.begin(), slice.end(), [&chord] (const TransformedNote& note) { return note.chord.lock() == chord; });
}
} // namespace Tonvia::Sequencer::Expression
