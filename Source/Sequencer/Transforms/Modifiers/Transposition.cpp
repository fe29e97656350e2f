/*
 * Holds what the pitch modifiers share: a builder for whole-number parameters running from -limit
 * to limit, and a semitone shift that ends by removing invalid notes.
 */
#include "Sequencer/Transforms/Modifiers/Transposition.h"

#include "Sequencer/Transforms/Transform.h"
#include "Sequencer/Transforms/ValueConversions.h"

namespace Tonvia::Sequencer::Transforms::Modifiers
{
ParameterManager::ParamData makeTranspositionParameter (const juce::String& name, const juce::String& paramID, float limit)
{
    ParameterManager::ParamData description;
    description.type = ParameterManager::ParamData::Type::Int;
    description.name = name;
    description.paramID = paramID;
    description.range = { -limit, limit, 1.0f, 1.0f };
    description.defaultValue = 0.0f;
    description.dataValueToFloat = intDataToFloat;
    description.floatToDataValue = floatToIntData;
    return description;
}

void transposeNotes (std::vector<TransformedNote>& notes, int semitones)
{
    // Going below 0 wraps to the top: key 5 minus 12 is stored as 249, which the removal below
    // then sees.
    if (semitones != 0)
        for (auto& note : notes)
            note.noteKey = static_cast<unsigned char> (note.noteKey + semitones);

    Transform::removeInvalidNotes (notes);
}
} // namespace Tonvia::Sequencer::Transforms::Modifiers
