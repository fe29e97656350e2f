/*
 * Exercises a whole plug-in instance's parameters from the outside: the list and texts a host
 * reads, writes from three threads, and a save followed by a restore. Each test builds its own
 * instance, so nothing carries over between them. The threading test depends on order: it writes
 * on the message, host and audio threads, checks what has arrived so far, and only then pumps the
 * message loop and checks the rest. Two small recorders, one hung on the manager and one on an
 * attachment, keep what reached them for those checks.
 */
#include "Plugin/ParameterManagerAttachment.h"
#include "Sequencer/ScopedObserver.h"

#include "Support/MessagePump.h"
#include "Support/RegisteredParameters.h"
#include "Support/TaskThread.h"
#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
using Instance = Tonvia::Test::RegisteredParameters;

// Keeps a count for each identifier and one total of calls that came on other threads, so the test
// can prove both that a change arrived and where.
class CountingListener : public ParameterManager::Listener
{
public:
    void parameterChanged (const juce::String& identifier, float) override
    {
        // One lock covers the map and the total, because a call could come on a worker thread
        // while the test reads them.
        const std::scoped_lock lock (mutex);
        ++counts[identifier];
        offTheMessageThread += juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
    }

    int countOf (const juce::String& identifier)
    {
        const std::scoped_lock lock (mutex);
        // Looking up an identifier that was never heard inserts it with 0, so the read can change
        // the map and needs the lock too.
        return counts[identifier];
    }

    /** How many calls came on another thread than the message thread. */
    int callsOffTheMessageThread()
    {
        const std::scoped_lock lock (mutex);
        return offTheMessageThread;
    }

private:
    std::mutex mutex;
    std::map<juce::String, int> counts;
    int offTheMessageThread = 0;
};

// Remembers only the newest value an attachment reports. It holds on to the attachment it was
// given, so it is declared after it in the test and destroyed before it.
class LastValueObserver : public IAttachment::Observer
{
public:
    explicit LastValueObserver (IAttachment& attachment) : observation (*this, attachment) {}

    void onAttachmentParameterChanged (IAttachment&, float value, bool) override { lastValue = value; }

    // Starts at -1, which is none of the values the test waits for (5, 0.4 and 1), so the wait
    // cannot succeed before a report has come.
    float lastValue = -1.0f;

private:
    // Declared after lastValue, so that the value is already initialised when observing begins.
    Tonvia::Sequencer::ScopedObserver<LastValueObserver, IAttachment> observation;
};

} // namespace

TEST (ParameterEndToEndTest, HostSeesExactlyThirteenParametersInOrder)
{
    Instance instance;
    // Pairs an identifier with whether a host may automate it. The position counts as well: entry
    // i is compared with the processor's parameter i.
    const std::vector<std::pair<juce::String, bool>> expected {
        { "host_bypass", true },
        { "global_motion_power", true },
        { "global_motion_arp_timing", false },
        { "global_motion_expression_timing", false },
        { "global_humanize_power", false },
        { "global_humanize_type", false },
        { "global_humanize_timing", false },
        { "global_humanize_amount", false },
        { "global_keys_lock_power", false },
        { "global_keys_lock_type", false },
        { "global_voice_grouping_power", false },
        { "global_voice_grouping_type", false },
        { "bind_zone", true },
    };

    const auto& parameters = instance.processor.getParameters();
    // A wrong count ends the test here, before the loop could index past the end of the expected
    // list.
    ASSERT_EQ (static_cast<std::size_t> (parameters.size()), expected.size());

    for (auto i = 0; i < parameters.size(); ++i)
    {
        // The identifier is not part of the base parameter type, hence the cast, and a parameter
        // of another kind must stop the test before it is dereferenced.
        const auto* parameter = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->paramID, expected[static_cast<std::size_t> (i)].first);
        EXPECT_EQ (parameter->isAutomatable(), expected[static_cast<std::size_t> (i)].second) << parameter->paramID;
    }

    EXPECT_EQ (instance.manager.getParam ("bind_zone")->getNumSteps(), 50);
    EXPECT_EQ (instance.manager.getParam ("global_voice_grouping_type")->getCurrentValueAsText(), "Dynamic");
}

TEST (ParameterEndToEndTest, HumanizeAmountTextsAtTheHost)
{
    Instance instance;
    auto* amount = instance.manager.getParam ("global_humanize_amount");

    // 0.004 is 0.4 percent and shows as 0%. The float nearest to 0.57 lies slightly below it, so
    // cutting off instead of rounding could show 56%.
    EXPECT_EQ (amount->getText (0.004f, 8), "0%");
    EXPECT_EQ (amount->getText (0.57f, 8), "57%");
    // 0.5 has an exact float form, so plain equality is enough here.
    EXPECT_EQ (amount->getValueForText ("50%"), 0.5f);
}

TEST (ParameterEndToEndTest, ThreadChangesFromThreeThreadsReachEveryone)
{
    Instance instance;
    auto& manager = instance.manager;
    Tonvia::Test::TaskThread audio, host;
    // This update runs before the callbacks are cleared, so whatever it fires is not counted among
    // those the test causes.
    audio.run ([&manager] { manager.update(); });
    instance.clearCallbacks();

    CountingListener listener;
    const juce::StringArray watched { "bind_octave", "global_humanize_amount", "global_motion_power" };

    for (const auto& identifier : watched)
        manager.addParameterListener (identifier, &listener);

    {
        // The attachments and observers live in an inner block, so they are gone before the
        // listener is removed and the manager is destroyed.
        ParameterManagerAttachment octave (manager, "bind_octave"), amount (manager, "global_humanize_amount"),
            motion (manager, "global_motion_power");
        LastValueObserver octaveSeen (octave), amountSeen (amount), motionSeen (motion);

        // Message thread, a host thread, then the audio thread itself.
        manager.setValueFloat ("bind_octave", 4.0f, true);
        // Two writes in a row separate the two routes: the listener hears both, while the callback
        // list gets only the later one, 5.
        manager.setValueFloat ("bind_octave", 5.0f, true);

        host.run ([&manager]
                  {
                      manager.setValueFloat ("global_humanize_amount", 0.3f, true);
                      manager.setValueFloat ("global_humanize_amount", 0.4f, true);
                  });

        // The first update follows the writes of the other two threads and the second follows the
        // audio thread's own write, so all three changes have been taken in when the callbacks are
        // checked.
        audio.run ([&manager]
                   {
                       manager.update();
                       manager.setValueFloat ("global_motion_power", 1.0f, true);
                       manager.update();
                   });

        // Listeners hear a change made on the message thread at once, and the others once the
        // message loop runs, with the latest value.
        EXPECT_EQ (listener.countOf ("bind_octave"), 2);
        EXPECT_EQ (listener.countOf ("global_humanize_amount"), 0);
        EXPECT_EQ (listener.countOf ("global_motion_power"), 0);
        EXPECT_EQ (instance.callbacksOf ("bind_octave"), std::vector<float> { 5.0f });
        EXPECT_NEAR (instance.callbacksOf ("global_humanize_amount").at (0), 0.4f, 1.0e-6f);
        EXPECT_EQ (instance.callbacksOf ("global_humanize_amount").size(), 1u);
        EXPECT_EQ (instance.callbacksOf ("global_motion_power"), std::vector<float> { 1.0f });

        // Waits for the attachments and the listener together, since either may be served later
        // than the other.
        ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&]
                                                      {
                                                          return octaveSeen.lastValue == 5.0f && motionSeen.lastValue == 1.0f
                                                                 && std::abs (amountSeen.lastValue - 0.4f) < 1.0e-6f
                                                                 && listener.countOf ("global_humanize_amount") > 0
                                                                 && listener.countOf ("global_motion_power") > 0;
                                                      }));
        // Motion power was written once, so its count is exact. The amount was written twice, and
        // the wait above asks only for more than zero calls.
        EXPECT_EQ (listener.countOf ("global_motion_power"), 1);
        EXPECT_EQ (listener.callsOffTheMessageThread(), 0);
    }

    // The listener is declared after the instance and so is destroyed first; the manager must not
    // keep its address beyond that.
    for (const auto& identifier : watched)
        manager.removeParameterListener (identifier, &listener);
}

TEST (ParameterEndToEndTest, SavedStateRestoresAFreshInstance)
{
    Instance first;
    // Mixes parameters from the host's list, such as bind_zone, with ones outside it, such as
    // root_key, so the saved state has to carry both kinds.
    const std::map<juce::String, float> changes { { "power", 0.0f },
                                                  { "host_bypass", 1.0f },
                                                  { "global_humanize_amount", 0.37f },
                                                  { "global_voice_grouping_type", 10.0f },
                                                  { "globalPlayback_defaultVelocity", 96.0f },
                                                  { "bind_zone", 38.0f },
                                                  { "bind_semi_transpose", -5.0f },
                                                  { "suggestlive", 1.0f },
                                                  { "root_key", 4.0f },
                                                  { "is_key_selected4", 1.0f } };

    for (const auto& [identifier, value] : changes)
        first.manager.setValueFloat (identifier, value, true);

    juce::MemoryBlock saved;
    first.manager.saveState (saved);

    // A state from another version: a hidden identifier this build does not know comes first.
    auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    juce::ValueTree unknown ("hidden_param");
    unknown.setProperty ("param_name", "retired_setting", nullptr);
    unknown.setProperty ("param_val", 3.0, nullptr);
    // At index 0 it stands ahead of the known entries, so a loader that gave up on it would leave
    // the later values unrestored and fail the checks below.
    tree.addChild (unknown, 0, nullptr);
    const auto edited = Tonvia::Test::toBytes (tree);

    // The untouched state goes first as the plain case; the edited one must give the same values.
    for (const auto* block : std::initializer_list<const juce::MemoryBlock*> { &saved, &edited })
    {
        // A new instance for each block, so that values from the first load cannot make the second
        // one pass.
        Instance fresh;
        ASSERT_TRUE (fresh.manager.loadState (block->getData(), static_cast<int> (block->getSize())));

        for (const auto& [identifier, value] : changes)
            EXPECT_NEAR (fresh.manager.getValue (identifier), value, 1.0e-6f) << identifier;

        // Never set in the first instance, so it has to read as its default, 2, after the load.
        EXPECT_EQ (fresh.manager.getValue ("bind_octave"), 2.0f);
    }
}
