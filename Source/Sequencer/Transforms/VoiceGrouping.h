#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Sequencer::Voicing
{
/** The 15 voicing-mode texts in mode order, "None" to "Extracted". */
juce::StringArray modeToDescription();
} // namespace Tonvia::Sequencer::Voicing
