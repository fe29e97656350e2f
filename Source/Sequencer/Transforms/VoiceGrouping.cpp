#include "Sequencer/Transforms/VoiceGrouping.h"

namespace Tonvia::Sequencer::Voicing
{
juce::StringArray modeToDescription()
{
    static const juce::StringArray modeDescriptions { "None",
                                                      "Dynamic",
                                                      "Dynamic +1 Oct",
                                                      "Dynamic +2 Oct",
                                                      "Grouping C1-B2",
                                                      "Grouping C2-B3",
                                                      "Grouping C3-B4",
                                                      "Open Voicing",
                                                      "Open Voicing +1 Oct",
                                                      "Guitar Voicing",
                                                      "Drop 2 Voicing",
                                                      "Drop 3 Voicing",
                                                      "Drop 4 Voicing",
                                                      "Drop 2 & 3 Voicing",
                                                      "Extracted" };
    return modeDescriptions;
}
} // namespace Tonvia::Sequencer::Voicing
