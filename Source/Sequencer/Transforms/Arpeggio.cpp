#include "Sequencer/Transforms/Arpeggio.h"

namespace Tonvia::Sequencer::Arpeggio
{
const juce::StringArray& getStepSizeDescription()
{
    static const juce::StringArray stepSizeDescriptions { "1/1",  "1/1d",  "1/1t",  "1/2",  "1/2d",  "1/2t",
                                                          "1/4",  "1/4d",  "1/4t",  "1/8",  "1/8d",  "1/8t",
                                                          "1/16", "1/16d", "1/16t", "1/32", "1/32d", "1/32t" };
    return stepSizeDescriptions;
}
} // namespace Tonvia::Sequencer::Arpeggio
