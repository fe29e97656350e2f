#pragma once

#include "Plugin/ParameterManager.h"
#include "Sequencer/TransformedNote.h"

#include <vector>

namespace Tonvia::Sequencer::Transforms::Modifiers
{
/** The whole-number parameter of a transposing modifier, stored as an int property. */
ParameterManager::ParamData makeTranspositionParameter (const juce::String& name, const juce::String& paramID, float limit);

/** Adds the semitones to every pitch (8-bit, so it wraps) and drops the notes that left the
    playable range, also when nothing moved: notes may arrive out of range from earlier transforms. */
void transposeNotes (std::vector<TransformedNote>& notes, int semitones);
} // namespace Tonvia::Sequencer::Transforms::Modifiers
