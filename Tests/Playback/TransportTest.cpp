/*
 * Checks how the transport turns host positions, user requests and its own clock into the playhead
 * of a block. Most checks sit in a table of named cases, and each case gets a fresh Rig, in which
 * a fake host feeds the transport and a log collects its notifications. Requests such as start,
 * stop and locate wait in a queue that the next block drains, so many expectations depend on which
 * block a change shows up in. A last test drives the same controls from two threads while a third
 * runs blocks.
 */
#include "Playback/Transport.h"

#include "Sequencer/ScopedObserver.h"
#include "Sequencer/SerializedData.h"
#include "Support/FakePlayHead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace Tonvia::Playback
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480; // 0.02 quarter notes at 120 BPM

// Writes every notification as a line of text.
class NotificationLog : public Transport::Observer
{
public:
    explicit NotificationLog (Transport& transport) : scope (*this, transport) {}

    void runningStateChanged (bool running) override { add ("running " + juce::String (running ? "on" : "off")); }
    void timeSignatureChanged (juce::AudioPlayHead::TimeSignature signature) override
    {
        add ("signature " + juce::String (signature.numerator) + "/" + juce::String (signature.denominator));
    }
    void bpmChanged (double bpm) override { add ("bpm " + juce::String (bpm)); }
    void recordingStateChanged (bool recording) override { add ("recording " + juce::String (recording ? "on" : "off")); }
    void loopPointsChanged (Transport::LoopPoints loop) override
    {
        add ("loop points " + juce::String (loop.start) + "-" + juce::String (loop.end));
    }
    void loopStateChanged (bool looping) override { add ("looping " + juce::String (looping ? "on" : "off")); }

    std::vector<std::string> lines;

private:
    void add (const juce::String& line) { lines.push_back (line.toStdString()); }

    // Declared after lines, so it is destroyed first and the log is still whole while the observer
    // is being detached.
    Sequencer::ScopedObserver<NotificationLog, Transport> scope;
};

// A host at 48 kHz and the transport, driven block by block as the processor's block drives them.
struct Rig
{
    explicit Rig (bool standalone) : transport (standalone) { transport.init (sampleRate); }

    // Runs one block and returns the position at its start, because the host advances after it has
    // been read. The queue is drained first, so a request made before this call already shows in
    // the result.
    juce::AudioPlayHead::PositionInfo block()
    {
        transport.processUpdateQueue();
        transport.setPlayheadInfo (host.getPosition(), blockSize, true);
        host.advance (blockSize);
        return transport.getAdjustedPlayhead();
    }

    // Gives the start position of each of the next blocks. A missing position becomes NaN, which
    // fails every EXPECT_NEAR and so cannot pass for a real 0.
    std::vector<double> ppqOfBlocks (int count)
    {
        std::vector<double> ppqs;

        for (auto i = 0; i < count; ++i)
            ppqs.push_back (block().getPpqPosition().orFallback (std::numeric_limits<double>::quiet_NaN()));

        return ppqs;
    }

    // Clears the log before dispatching, so the result holds what this dispatch delivered and a
    // repeated notification would show up as an extra line.
    std::vector<std::string> notifications()
    {
        log.lines.clear();
        transport.dispatchPendingNotifications();
        return log.lines;
    }

    void hostPlaysAt (double ppq)
    {
        host.position.setIsPlaying (true);
        host.position.setPpqPosition (ppq);
    }

    Test::FakePlayHead host { sampleRate };
    Transport transport;
    // Declared after the transport it observes, so it is destroyed before it.
    NotificationLog log { transport };
};

void expectPpqs (const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Leaves this function on a size mismatch, before the loop can index past the end of expected;
    // the calling case carries on.
    ASSERT_EQ (actual.size(), expected.size());

    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6) << "block " << i;
}

// Every timing field present is a finite number.
void expectFiniteTimes (const juce::AudioPlayHead::PositionInfo& position)
{
    // An absent field is replaced by 0.0 and passes: this looks for infinities and NaN, not for
    // missing values.
    for (const auto& field : { position.getPpqPosition(), position.getTimeInSeconds(), position.getBpm() })
        EXPECT_TRUE (std::isfinite (field.orFallback (0.0)));
}

// One row of the table. The standalone flag picks the transport's mode before run gets the rig:
// true uses the internal clock and ignores the host's tempo, false follows the host. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct TransportCase
{
    const char* name;
    bool standalone;
    std::function<void (Rig&)> run;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo (const TransportCase& transportCase, std::ostream* stream)
{
    *stream << transportCase.name;
}

const TransportCase transportCases[] = {
    { "NothingHappensBeforeInit", false, [] (Rig& rig)
      {
          // A transport of its own, because the one in the rig has already been through init().
          Transport unprepared (false);
          rig.hostPlaysAt (5.0);
          rig.host.position.setBpm (90.0);
          unprepared.setPlayheadInfo (rig.host.getPosition(), blockSize, true);

          const auto position = unprepared.getAdjustedPlayhead();
          EXPECT_EQ (*position.getPpqPosition(), 0.0);
          // The playhead offers 120 as a usable tempo, while getBpm() below stays at 0 until a
          // tempo has been received.
          EXPECT_EQ (*position.getBpm(), 120.0);
          EXPECT_EQ (unprepared.getBpm(), 0.0);
          EXPECT_FALSE (unprepared.isRunning());
      } },

    { "AHostPlayingPastTheLoopEndIsFolded", false, [] (Rig& rig)
      {
          rig.transport.setIsLooping (true);
          // The default loop runs from 0 to 16, so 17 folds to 17 - 16 = 1.
          rig.hostPlaysAt (17.0);
          const auto folded = rig.block();
          EXPECT_DOUBLE_EQ (*folded.getPpqPosition(), 1.0);
          EXPECT_TRUE (folded.getIsLooping());
          EXPECT_EQ (folded.getLoopPoints()->ppqStart, 0.0);
          EXPECT_EQ (folded.getLoopPoints()->ppqEnd, 16.0);

          // The loop end is exclusive: 16 itself is already the start of the next pass.
          rig.host.position.setPpqPosition (16.0);
          EXPECT_DOUBLE_EQ (*rig.block().getPpqPosition(), 0.0);
      } },

    { "AHostFarIntoItsTimelineIsFoldedWithoutDrift", false, [] (Rig& rig)
      {
          // Quarter 5,000 at 120 BPM is 42 minutes in; a block is 0.02 quarters.
          rig.transport.setIsLooping (true);
          // 5000 is 312 loops of 16 with 8 left over, so 5000.02 folds to 8.02 and the next block
          // to 8.04. The tight tolerance would reveal rounding errors that grow with the distance.
          rig.hostPlaysAt (5000.02);
          const auto first = *rig.block().getPpqPosition();
          const auto second = *rig.block().getPpqPosition();
          EXPECT_NEAR (first, 8.02, 1.0e-9);
          EXPECT_NEAR (second - first, 0.02, 1.0e-9) << "the blocks meet without a gap or an overlap";
      } },

    { "EqualLoopPointsAreNotFolded", false, [] (Rig& rig)
      {
          // A loop of length zero has nothing to fold into, so the position must pass through
          // although looping is on.
          rig.transport.setLoopPoint (4.0f, 4.0f);
          rig.transport.setIsLooping (true);
          rig.hostPlaysAt (17.0);
          EXPECT_DOUBLE_EQ (*rig.block().getPpqPosition(), 17.0);
      } },

    { "TheInternalClockStartsAtZeroAndMovesPerBlock", true, [] (Rig& rig)
      {
          rig.transport.setBpm (120.0f);
          rig.transport.start();
          const auto first = rig.block();
          EXPECT_TRUE (first.getIsPlaying());
          EXPECT_EQ (*first.getTimeInSamples(), 0);
          expectPpqs (rig.ppqOfBlocks (2), { 0.02, 0.04 });
          EXPECT_EQ (*rig.transport.getAdjustedPlayhead().getTimeInSamples(), 2 * blockSize);
          // The tempo set through setBpm() is not among the notifications; a tempo taken from the
          // host is, as the host cases below show.
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "running on" }));
      } },

    { "TheInternalClockWrapsAtTheLoopEnd", true, [] (Rig& rig)
      {
          rig.transport.setBpm (120.0f);
          rig.transport.setIsLooping (true);
          // The second block would start at 15.99 + 0.02 = 16.01. The wrap keeps the excess and
          // gives 0.01, where a plain jump to the loop start would lose it.
          rig.transport.setTransportPosition (15.99);
          rig.transport.start();
          expectPpqs (rig.ppqOfBlocks (2), { 15.99, 0.01 });
      } },

    { "ALocateBeyondTheLoopEndRunsOn", true, [] (Rig& rig)
      {
          rig.transport.setBpm (120.0f);
          rig.transport.setIsLooping (true);
          // Unlike a host position, a locate on the internal clock is not folded: 20 lies past the
          // loop end at 16, and the clock simply goes on from there.
          rig.transport.setTransportPosition (20.0);
          rig.transport.start();
          expectPpqs (rig.ppqOfBlocks (3), { 20.0, 20.02, 20.04 });
      } },

    { "ANegativeLocateGoesToZeroAndANonFiniteOneIsIgnored", true, [] (Rig& rig)
      {
          rig.transport.setTransportPosition (3.0);
          // Moves the playhead to 3 first, so that the 0 expected next can come only from the
          // clamped locate.
          rig.block();
          rig.transport.setTransportPosition (-2.0);
          expectPpqs (rig.ppqOfBlocks (1), { 0.0 });

          rig.transport.setTransportPosition (5.0);
          // Both bad values come after the good one in the same block, so they must be dropped
          // without replacing the 5 that is still waiting.
          rig.transport.setTransportPosition (std::numeric_limits<double>::quiet_NaN());
          rig.transport.setTransportPosition (std::numeric_limits<double>::infinity());
          expectPpqs (rig.ppqOfBlocks (1), { 5.0 });
      } },

    { "WhileTheHostPlaysStartAndLocateAreIgnored", false, [] (Rig& rig)
      {
          rig.hostPlaysAt (2.0);
          rig.block();
          rig.transport.setTransportPosition (10.0);
          rig.transport.start();
          // The host has advanced one block from 2.0. Neither the locate to 10 nor the start has
          // changed that.
          expectPpqs (rig.ppqOfBlocks (1), { 2.02 });

          rig.host.position.setIsPlaying (false);
          // The host stopped at 2.04, but two blocks are too few to see it: as the next case
          // shows, the position a host stops at arrives in the third.
          expectPpqs (rig.ppqOfBlocks (2), { 2.02, 2.02 });
      } },

    { "AHostStopIsReportedOnceAndThePlayheadStays", false, [] (Rig& rig)
      {
          rig.hostPlaysAt (4.0);
          rig.ppqOfBlocks (3);
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "running on", "bpm 120" }));

          // The stopped host reports 4.06, where it left off; that arrives as a locate.
          rig.host.position.setIsPlaying (false);
          // The first two blocks hold the last position played, 4.04, and the third takes over the
          // host's 4.06. That late move must not raise a second notification.
          expectPpqs (rig.ppqOfBlocks (3), { 4.04, 4.04, 4.06 });
          EXPECT_FALSE (rig.transport.isRunning());
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "running off" }));
          EXPECT_TRUE (rig.notifications().empty());
      } },

    { "AStoppedHostThatJumpsIsFollowedOneBlockLater", false, [] (Rig& rig)
      {
          rig.ppqOfBlocks (2);
          rig.host.position.setPpqPosition (8.0);
          // The first of these blocks notices the jump but still reports the old position; the
          // locate it asks for is applied when the next block drains the queue.
          expectPpqs (rig.ppqOfBlocks (3), { 0.0, 8.0, 8.0 });
          EXPECT_FALSE (rig.transport.isRunning());
      } },

    { "AStoppedHostsJumpSurvivesAFullQueue", false, [] (Rig& rig)
      {
          rig.block();
          rig.host.position.setPpqPosition (8.0);
          // The steps of block() are written out here because the flood of stops has to fall
          // between draining the queue and reading the host. The case relies on 1100 being more
          // than the queue can take.
          rig.transport.processUpdateQueue();

          for (auto i = 0; i < 1100; ++i)
              rig.transport.stop();

          rig.transport.setPlayheadInfo (rig.host.getPosition(), blockSize, true);
          // The locate found no room in the queue, yet the next block is at 8: a jump that could
          // not be queued is not forgotten.
          expectPpqs (rig.ppqOfBlocks (1), { 8.0 });
      } },

    { "DeserializingAnEmptyTreeGivesTheDefaultLoop", false, [] (Rig& rig)
      {
          rig.transport.setLoopPoint (2.0f, 6.0f);
          rig.transport.setIsLooping (true);
          rig.transport.deserialize ({});

          // Loop settings can be read back at once, without a block in between, unlike start, stop
          // and locate.
          EXPECT_EQ (rig.transport.getLoopPointsPPQ(), (Transport::LoopPoints { 0.0f, 16.0f }));
          EXPECT_FALSE (rig.transport.isLooping());
          // The loop changed twice, to 2-6 and back to 0-16, but one line is expected: changes
          // pending between two dispatches merge into the latest value.
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "loop points 0-16", "looping off" }));
      } },

    { "TheLoopSurvivesASerialisationRoundTrip", false, [] (Rig& rig)
      {
          rig.transport.setLoopPoint (2.5f, 6.0f);
          rig.transport.setIsLooping (true);
          const auto text = rig.transport.serialize().toJSONString();

          // Restoring works without init(), so a saved state can be loaded before playback is
          // prepared.
          Transport restored (false);
          restored.deserialize (Sequencer::SerializedData::fromJSONString (text));
          EXPECT_EQ (restored.getLoopPointsPPQ(), (Transport::LoopPoints { 2.5f, 6.0f }));
          EXPECT_TRUE (restored.isLooping());
      } },

    { "OutOfRangeInputsAreClamped", true, [] (Rig& rig)
      {
          rig.transport.setLoopPoint (-4.0f, -8.0f);
          // The start is raised to 0 and the end is then kept from falling below the start.
          EXPECT_EQ (rig.transport.getLoopPointsPPQ(), (Transport::LoopPoints { 0.0f, 0.0f }));
          EXPECT_EQ ((Transport::LoopPoints { std::nanf (""), std::nanf ("") }), (Transport::LoopPoints { 0.0f, 0.0f }));
          // An end that is not a number falls back to the start, which leaves an empty loop at 2.
          EXPECT_EQ ((Transport::LoopPoints { 2.0f, std::nanf ("") }), (Transport::LoopPoints { 2.0f, 2.0f }));

          rig.transport.setTimeSignature (0, 0, true);
          EXPECT_EQ (rig.transport.getTimeSignature(), (juce::AudioPlayHead::TimeSignature { 1, 1 }));
          // The order belongs to the dispatch, not to the calls: the loop was set first but is
          // reported after the signature.
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "signature 1/1", "loop points 0-0" }));
      } },

    { "InsideAHostTempoAndSignatureFollowTheHostOnly", false, [] (Rig& rig)
      {
          rig.transport.setBpm (90.0f);
          rig.transport.setTimeSignature (3, 4, true);
          rig.host.position.setBpm (100.0);
          rig.host.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
          rig.block();

          EXPECT_EQ (rig.transport.getBpm(), 100.0);
          EXPECT_EQ (rig.transport.getTimeSignature(), (juce::AudioPlayHead::TimeSignature { 7, 8 }));
          // The values requested above, 90 BPM and 3/4, leave no trace, not even as notifications.
          EXPECT_EQ (rig.notifications(), (std::vector<std::string> { "signature 7/8", "bpm 100" }));
      } },

    { "AStandaloneTransportIgnoresTheHostsTempo", true, [] (Rig& rig)
      {
          rig.host.position.setBpm (100.0);
          rig.block();
          EXPECT_EQ (rig.transport.getBpm(), 0.0);
      } },

    { "TempoZeroHoldsTheClockWithFiniteTimes", true, [] (Rig& rig)
      {
          // No tempo has been set, so it is 0. Time derived by dividing by it would be infinite or
          // NaN; the clock has to stand still with finite fields instead.
          rig.transport.start();
          expectPpqs (rig.ppqOfBlocks (3), { 0.0, 0.0, 0.0 });
          expectFiniteTimes (rig.transport.getAdjustedPlayhead());
          EXPECT_EQ (*rig.transport.getAdjustedPlayhead().getTimeInSamples(), 0);
          EXPECT_EQ (rig.transport.getPpqForCurrentTime(), 0.0);

          rig.transport.setBpm (std::numeric_limits<float>::quiet_NaN());
          rig.block();
          EXPECT_EQ (rig.transport.getBpm(), 0.0);
      } },

    { "ANonFiniteHostTempoOrPositionCountsAsAbsent", false, [] (Rig& rig)
      {
          // The host is stopped here, so the start is accepted and the transport runs on its own
          // clock with the host's 120 BPM.
          rig.transport.start();
          rig.ppqOfBlocks (2);
          rig.host.position.setBpm (std::numeric_limits<double>::quiet_NaN());
          // The last good tempo stays in force, so the steps remain 0.02.
          expectPpqs (rig.ppqOfBlocks (2), { 0.04, 0.06 });
          expectFiniteTimes (rig.transport.getAdjustedPlayhead());

          // Zero is a finite number and counts as a real tempo, so the clock halts where a NaN let
          // it run on.
          rig.host.position.setBpm (0.0);
          expectPpqs (rig.ppqOfBlocks (2), { 0.06, 0.06 });
          expectFiniteTimes (rig.transport.getAdjustedPlayhead());
          // The halted position keeps its sample count: 0.06 quarters of 24000 samples are 1440,
          // or three blocks of 480.
          EXPECT_EQ (*rig.transport.getAdjustedPlayhead().getTimeInSamples(), 3 * blockSize);

          rig.hostPlaysAt (std::numeric_limits<double>::infinity());
          expectFiniteTimes (rig.block());
      } },

    { "SixEightRunsLikeFourFour", true, [] (Rig& rig)
      {
          rig.transport.setTimeSignature (6, 8, false);
          rig.transport.setBpm (120.0f);
          rig.transport.start();
          // Positions count quarter notes whatever the signature, so the steps are those of 4/4.
          // At 120 BPM, 0.04 quarters are 0.02 seconds.
          expectPpqs (rig.ppqOfBlocks (3), { 0.0, 0.02, 0.04 });
          EXPECT_EQ (*rig.transport.getAdjustedPlayhead().getTimeInSeconds(), 0.02);
      } },

    { "StopAndRewindRunAtTheNextBlock", true, [] (Rig& rig)
      {
          rig.transport.setBpm (120.0f);
          rig.transport.start();
          rig.ppqOfBlocks (3);
          rig.transport.stop();
          // The stop is still queued at this point; the transport goes on reporting that it runs
          // until the next block.
          EXPECT_TRUE (rig.transport.isRunning());
          expectPpqs (rig.ppqOfBlocks (2), { 0.04, 0.04 });
          EXPECT_FALSE (rig.transport.isRunning());

          rig.transport.rewindToStart();
          expectPpqs (rig.ppqOfBlocks (1), { 0.0 });
      } },
};

class TransportCases : public testing::TestWithParam<TransportCase>
{
};

// Builds the rig inside the test body, so no queue, loop or log content carries over from one case
// to another.
TEST_P (TransportCases, Runs)
{
    Rig rig (GetParam().standalone);
    GetParam().run (rig);
}

INSTANTIATE_TEST_SUITE_P (Transport,
                          TransportCases,
                          testing::ValuesIn (transportCases),
                          [] (const testing::TestParamInfo<TransportCase>& test) { return std::string (test.param.name); });

// The audio thread alone touches the fake host, and this thread alone dispatches notifications, so
// neither the host nor the log needs a lock. What the three threads share is the transport.
TEST (TransportThreads, ControlsFromTwoThreadsMeetTheAudioThread)
{
    Rig rig (true);
    std::atomic<bool> done { false };

    std::thread audio ([&]
                       {
                           while (! done)
                               rig.block();
                       });

    std::thread exporter ([&]
                          {
                              for (auto i = 0; i < 300; ++i)
                              {
                                  rig.transport.stop();
                                  rig.transport.setTransportPosition (i);
                                  rig.transport.start();
                              }
                          });

    for (auto i = 0; i < 300; ++i)
    {
        rig.transport.setBpm (static_cast<float> (60 + i));
        // The first round sets the empty loop 0-0, so the audio thread also meets a loop of length
        // zero while looping is on.
        rig.transport.setLoopPoint (0.0f, static_cast<float> (i));
        rig.transport.setIsLooping ((i % 2) == 0);
        rig.transport.dispatchPendingNotifications();
        EXPECT_TRUE (std::isfinite (rig.transport.getPpqForCurrentTime()));
    }

    // The exporter is joined first, so the audio thread keeps draining the queue until the last
    // request has been made.
    exporter.join();
    done = true;
    audio.join();

    // With both threads gone, one more request and one block show that the queue still delivers
    // after the contention.
    rig.transport.setBpm (42.0f);
    rig.block();
    EXPECT_EQ (rig.transport.getBpm(), 42.0);
}
} // namespace
} // namespace Tonvia::Playback
