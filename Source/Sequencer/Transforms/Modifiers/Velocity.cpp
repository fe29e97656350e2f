/*
 * Multiplies each note's velocity by one stored factor and clamps the result; getScale gives
 * isAppliedImpl and applyImpl the same value, with 1 when the property is absent.
 */
#include "Sequencer/Transforms/Modifiers/Velocity.h"

#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
namespace
{
float getScale (const Properties& properties)
{
    return properties.getOrDefault ("velocity-scale", 1.0f);
}
} // namespace

Velocity::Velocity (unsigned int uid, Project& owner, UndoManager& manager, bool serialise)
    : Transform (uid, owner, manager, serialise)
{
    static const auto scale = []
    {
        ParameterManager::ParamData description;
        description.type = ParameterManager::ParamData::Type::Float;
        description.name = "Velocity";
        description.paramID = "velocity-scale";
        description.range = { 0.0f, 2.0f, 0.01f, 1.0f };
        description.defaultValue = 1.0f;
        description.dataValueToFloat = floatDataToFloat;
        description.floatToDataValue = floatTofloatData;
        return description;
    }();
    registerSharedParameter (scale);
}

bool Velocity::isAppliedImpl() const
{
    return getScale (properties) != 1.0f;
}

bool Velocity::applyImpl (std::vector<TransformedNote>& notes) const
{
    const auto scale = getScale (properties);

    for (auto& note : notes)
    {
        // The product is truncated, so 75 at scale 0.5 gives 37. The floor of 1 matters because a
        // MIDI note-on with velocity 0 means note-off: scale 0 gives 1, and 100 at scale 2 is cut
        // to 127.
        const auto scaled = static_cast<int> (scale * static_cast<float> (note.noteVelocity));
        note.noteVelocity = static_cast<unsigned char> (juce::jlimit (1, 127, scaled));
    }

    return true;
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
