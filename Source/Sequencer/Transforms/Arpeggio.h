#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Sequencer::Arpeggio
{
/** The 18 step-size texts, "1/1" to "1/32t", in step-size order; built on first use and kept for
    the life of the process. */
const juce::StringArray& getStepSizeDescription();
} // namespace Tonvia::Sequencer::Arpeggio
