/*
 * Builds 128 notes starting 60 ticks apart that climb through keys 48 to 71 again and again, then
 * links each note-on to its note-off.
 */
#include "Support/BusySequence.h"

namespace Tonvia::Test
{
std::unique_ptr<juce::MidiMessageSequence> makeBusySequence()
{
    auto sequence = std::make_unique<juce::MidiMessageSequence>();

    for (auto i = 0; i < 128; ++i)
    {
        // A key returns after 24 * 60 = 1440 ticks, long after its 50-tick note has ended, so no
        // key overlaps itself.
        sequence->addEvent (juce::MidiMessage::noteOn (1, 48 + i % 24, static_cast<juce::uint8> (100)), i * 60.0);
        sequence->addEvent (juce::MidiMessage::noteOff (1, 48 + i % 24), i * 60.0 + 50.0);
    }

    sequence->updateMatchedPairs();
    return sequence;
}
} // namespace Tonvia::Test
