/*
 * Edits note starts and velocities in place, in one of two ways: by small repeatable random
 * offsets, or by pulling starts towards a time grid. `applyImpl` reads the mode and calls the
 * matching helper; the grid modes also read a step size and a depth. The random helpers seed a new
 * generator for each note, so the result does not depend on the order of the notes.
 */
#include "Sequencer/Transforms/Humanize.h"

#include "Sequencer/Transforms/Arpeggio.h"
#include "Sequencer/Transforms/RNG.h"
#include "Sequencer/Transforms/TransformParameters.h"

#include <cmath>

namespace Tonvia::Sequencer::Humanize
{
namespace
{
constexpr float velocitySpread = 32.75f;
constexpr double timingSpread = 10.0;
constexpr double swingShift = -0.33333333333333337;

// The note's signed unit draw; the seed wraps in 32 bits and widens without sign.
float drawFor (uint32_t seed)
{
    RNG generator (static_cast<uint64_t> (seed));
    return RNG::signedUnitValue (generator.step());
}

void humanizeVelocities (std::vector<TransformedNote>& notes)
{
    for (auto& note : notes)
    {
        const auto draw = drawFor (note.uid - note.noteKey + note.noteVelocity);
        // The fraction is cut off, not rounded: velocity 100 with a draw of 0.5 gives 116.375,
        // hence 116. The limits below keep the result within 1 to 127, since MIDI reads a note-on
        // with velocity 0 as a note-off.
        auto velocity = static_cast<int> (draw * velocitySpread + static_cast<float> (note.noteVelocity));
        velocity = std::min (velocity, 127);
        note.noteVelocity = static_cast<unsigned char> (velocity < 2 ? 1 : velocity);
    }
}

void humanizeTiming (std::vector<TransformedNote>& notes)
{
    for (auto& note : notes)
        note.timeStart += static_cast<double> (drawFor (note.uid + note.noteKey + note.noteVelocity)) * timingSpread;
}

// Grid indices in 64 bits: a start far out of int's range must not be undefined behaviour.
int64_t toGridIndex (double index)
{
    // The limit lies just under the largest 64-bit integer, about 9.22e18, so the cast stays
    // defined.
    constexpr auto limit = 9.0e18;
    return std::isfinite (index) ? static_cast<int64_t> (std::clamp (index, -limit, limit)) : 0;
}

void swing (std::vector<TransformedNote>& notes, double step, double depth, int64_t period)
{
    for (auto& note : notes)
    {
        const auto index = std::round (note.timeStart / step);
        const auto onOffbeat = toGridIndex (index) % period == 1;
        // Starts are snapped to the grid first, even at depth 0. With a step of 240 and depth 1, a
        // start of 250 has index 1 and moves to (1 - 0.333) * 240 = 160, while 490 has index 2 and
        // lands on 480.
        note.timeStart = (onOffbeat ? index + depth * swingShift : index) * step;
    }
}

void quantize (std::vector<TransformedNote>& notes, double step, double depth)
{
    for (auto& note : notes)
    {
        const auto position = note.timeStart / step;
        // Depth is the share of the distance to the nearest grid line that is covered: with a step
        // of 240 and depth 0.5, 250 becomes 245.
        note.timeStart = ((std::round (position) - position) * depth + position) * step;
    }
}
} // namespace

const juce::StringArray& getModeDescriptions()
{
    static const juce::StringArray descriptions { "Off", "Velocity", "Timing", "Both", "Swing", "Quantize" };
    return descriptions;
}

Transform::Transform (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Sequencer::Transform (uid, owner, manager, serialise)
{
    using namespace Transforms;
    registerParameter (makeChoiceParameter<Mode> ("Mode", "mode", getModeDescriptions(), properties.getOrDefault ("mode", 0)));
    registerParameter (makeChoiceParameter<Arpeggio::StepSize> ("Resolution", "resolution", Arpeggio::getStepSizeDescription(), properties.getOrDefault ("resolution", 6)));

    auto depth = makeFloatParameter ("Depth", "depth", { 0.0f, 1.0f, 0.01f, 1.0f }, getFiniteFloat (properties, "depth", 1.0f));
    depth.label = "%";
    depth.stringFromValue = [] (float value, int, const ParameterManager::ParamData& description)
    { return juce::String (static_cast<int> (value * 100.0f)) + description.label; };
    registerParameter (depth);
}

bool Transform::applyImpl (std::vector<TransformedNote>& notes) const
{
    const auto mode = properties.getOrDefault ("mode", 0);

    if (mode == Off)
        return true;

    if (mode == Velocity || mode == Timing || mode == Both)
    {
        // Timing goes first because its seed includes the velocity; changing velocities beforehand
        // would give "Both" other starts than "Timing".
        if (mode != Velocity)
            humanizeTiming (notes);

        if (mode != Timing)
            humanizeVelocities (notes);

        return true;
    }

    if (mode != Swing && mode != Quantize)
        return false;

    const auto resolution = properties.getOrDefault ("resolution", 6);
    const auto step = static_cast<double> (Arpeggio::getStepSizeInTicks (static_cast<Arpeggio::StepSize> (resolution)));
    const auto depth = static_cast<double> (Transforms::getFiniteFloat (properties, "depth", 1.0f));

    // Both helpers divide by the step.
    if (step == 0.0)
        return false;

    // With a period of 3, steps 1, 4 and 7 are shifted; with 2, steps 1, 3 and 5.
    if (mode == Swing)
        swing (notes, step, depth, resolution % 3 == 2 ? 3 : 2);
    else
        quantize (notes, step, depth);

    return true;
}
} // namespace Tonvia::Sequencer::Humanize
