/*
 * Drives a ParameterManager with seven parameters, four known to the host and three hidden,
 * through changes, block updates, saving and loading. A change takes two separate ways: update()
 * runs the parameter's own callback on the audio thread, and listeners hear of it on the message
 * thread, at once or after messages are pumped. The first update runs every callback, so most
 * tests about changes run one block and clear the log before they begin. State tests save, alter
 * the tree or the values, load and compare. The helpers log which value arrived and on which
 * thread.
 */
#include "Plugin/ParameterManager.h"

#include "Support/AllocationCounter.h"
#include "Support/BareAudioProcessor.h"
#include "Support/MessagePump.h"
#include "Support/TaskThread.h"
#include "Support/ValueTreeBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using ParamData = ParameterManager::ParamData;

// Leaves range, default and choices at their initial values, so a test sets just what its
// parameter needs.
ParamData describe (const juce::String& identifier, ParamData::Type type, bool isHost)
{
    ParamData description;
    description.paramID = identifier;
    description.name = identifier;
    description.type = type;
    description.isHostParameter = isHost;
    return description;
}

// Records every listener call with its thread, from any thread.
class RecordingListener : public ParameterManager::Listener
{
public:
    struct Call
    {
        juce::String identifier;
        float value;
        // Taken inside the call, so it tells who delivered the change and not who made it.
        juce::Thread::ThreadID thread;
    };

    void parameterChanged (const juce::String& identifier, float value) override
    {
        // Calls may come from several threads, and growing the vector during another access would
        // be a data race.
        const std::scoped_lock lock (mutex);
        calls.push_back ({ identifier, value, juce::Thread::getCurrentThreadId() });
    }

    // Returns a copy, so the caller can walk through it without holding the lock while further
    // calls come in.
    std::vector<Call> getCalls() const
    {
        const std::scoped_lock lock (mutex);
        return calls;
    }

    int countOn (juce::Thread::ThreadID thread) const
    {
        // Goes through getCalls and takes no lock itself; std::mutex is not recursive, so locking
        // here as well would deadlock.
        const auto all = getCalls();
        return static_cast<int> (std::count_if (all.begin(), all.end(), [thread] (const Call& call) { return call.thread == thread; }));
    }

private:
    // Mutable because the const readers have to lock it too.
    mutable std::mutex mutex;
    std::vector<Call> calls;
};

// Tells whether the host heard of parameter changes.
class HostSpy : public juce::AudioProcessorListener
{
public:
    // A plain counter is enough, since the test that uses it sets values and reads the count on
    // its own thread.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int changes = 0;
};

// A manager with every kind of parameter, host and hidden; each callback logs the values it gets.
class ParameterManagerTest : public testing::Test
{
protected:
    ParameterManagerTest()
    {
        auto hostBool = describe ("host_bool", ParamData::Bool, true);
        auto hostInt = describe ("host_int", ParamData::Int, true);
        // Start, end, interval and skew.
        hostInt.range = { 0.0f, 7.0f, 0.0f, 1.0f };
        hostInt.defaultValue = 2.0f;
        auto hostChoice = describe ("host_choice", ParamData::Choice, true);
        hostChoice.choices = { "Off", "Velocity", "Timing" };
        auto hostFloat = describe ("host_float", ParamData::Float, true);
        hostFloat.range = { 0.0f, 10.0f, 0.0f, 1.0f };
        hostFloat.label = " dB";
        // Registered before hidden_a on purpose: the test of the saved order would prove nothing
        // if the list were already sorted.
        auto hiddenB = describe ("hidden_b", ParamData::Float, false);
        hiddenB.defaultValue = 0.25f;
        auto hiddenA = describe ("hidden_a", ParamData::Choice, false);
        hiddenA.choices = { "One", "Two", "Three" };
        auto big = describe ("big", ParamData::Big, false);

        juce::Array<ParamData> list { hostBool, hostInt, hostChoice, hostFloat, hiddenB, hiddenA, big };

        // Must run before addParams takes the list. The identifier is captured by value because
        // the list ends with this constructor while the callbacks live on.
        for (auto& description : list)
            description.parameterCallback = [this, identifier = description.paramID] (float value) { callbacks[identifier].push_back (value); };

        manager.addParams (list, processor, "tonvia3_state", nullptr);

        for (const auto& description : list)
            manager.addParameterListener (description.paramID, &listener);

        // Remembers the thread's identifier, so that tests can count the listener calls made
        // there.
        audioThread.run ([this] { audioThreadID = juce::Thread::getCurrentThreadId(); });
    }

    // The listener is declared after the manager and so destroyed before it. Without removal the
    // manager would be left with pointers to an object that no longer exists.
    ~ParameterManagerTest() override
    {
        for (const auto* identifier : { "host_bool", "host_int", "host_choice", "host_float", "hidden_b", "hidden_a", "big" })
            manager.removeParameterListener (identifier, &listener);
    }

    // Runs the block step on a thread of its own, so that the test thread is not the audio thread.
    void runBlockOnAudioThread()
    {
        audioThread.run ([this] { manager.update(); });
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        manager.saveState (block);
        return block;
    }

    // Reads the saved bytes back as a tree, so tests can look at single entries instead of
    // comparing raw data.
    static juce::ValueTree treeOf (const juce::MemoryBlock& block) { return juce::ValueTree::readFromData (block.getData(), block.getSize()); }

    // Encodes an edited tree and sends it through the public loadState, so altered states take the
    // same way as real ones.
    bool load (const juce::ValueTree& tree)
    {
        const auto block = Tonvia::Test::toBytes (tree);
        return manager.loadState (block.getData(), static_cast<int> (block.getSize()));
    }

    Tonvia::Test::BareAudioProcessor processor;
    ParameterManager manager;
    RecordingListener listener;
    // Written by the callbacks without a lock. Tests read it after the block has finished, so the
    // two do not overlap. Reading a missing identifier adds an empty list, which then fails the
    // comparison.
    std::map<juce::String, std::vector<float>> callbacks;
    // Declared after the data their tasks use, so both threads are destroyed before that data is.
    Tonvia::Test::TaskThread audioThread, hostThread;
    juce::Thread::ThreadID audioThreadID {};
};
} // namespace

TEST_F (ParameterManagerTest, FirstBlockRunsEveryCallbackOnceWithItsCurrentValue)
{
    // Changed before the first block. The callback must run once with 0.5, not first with the
    // default 0.25 and then again.
    manager.setValueFloat ("hidden_b", 0.5f, true);
    manager.update();

    EXPECT_EQ (callbacks["host_int"], std::vector<float> { 2.0f });
    EXPECT_EQ (callbacks["hidden_b"], std::vector<float> { 0.5f });
    EXPECT_EQ (callbacks["host_bool"], std::vector<float> { 0.0f });
    // Includes the big parameter, whose callback runs in the first block like the others.
    EXPECT_EQ (callbacks.size(), 7u);

    // Nothing changed since the last block, so no callback may run again.
    manager.update();
    EXPECT_EQ (callbacks["hidden_b"].size(), 1u);
}

// Listeners belong to the message thread: a host thread's changes reach them there, as one with
// the latest value, and the block only runs the callback.
TEST_F (ParameterManagerTest, ThreadChangesFromAHostThreadReachTheListenersOnTheMessageThreadOnly)
{
    runBlockOnAudioThread();
    callbacks.clear();

    hostThread.run ([this]
                    {
                        for (const auto value : { 0.1f, 0.2f, 0.3f })
                            manager.setValueFloat ("hidden_b", value, true);
                    });
    // The three changes were made between two blocks, so the callback runs once, with 0.3. No
    // messages have been pumped yet, which is why the listener log must still be empty.
    runBlockOnAudioThread();

    EXPECT_EQ (callbacks["hidden_b"], std::vector<float> { 0.3f });
    EXPECT_EQ (static_cast<float> (manager.getParamData ("hidden_b").value), 0.3f);
    EXPECT_TRUE (listener.getCalls().empty()) << "no listener call on the host or the audio thread";

    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([this] { return ! listener.getCalls().empty(); }));
    const auto calls = listener.getCalls();
    // The listeners too get one call for the three changes.
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].identifier, "hidden_b");
    EXPECT_EQ (calls[0].value, 0.3f);
    EXPECT_EQ (calls[0].thread, juce::MessageManager::getInstance()->getCurrentMessageThread());
}

// A change from another thread waits for the timer; one made on the message thread meanwhile is
// told at once and must stay the last value the listeners hear.
TEST_F (ParameterManagerTest, ThreadListenersEndOnTheValueOfAMessageThreadChangeThatFollowsAnotherThreads)
{
    runBlockOnAudioThread();

    struct Case
    {
        const char* identifier;
        Tonvia::Test::TaskThread& thread;
        const char* threadName;
    };

    // Pairs a hidden and a host parameter with each of the two other threads, since both kinds
    // must keep the same order.
    const Case cases[] { { "hidden_b", audioThread, "audio" }, { "hidden_b", hostThread, "host" },
                         { "host_float", audioThread, "audio" }, { "host_float", hostThread, "host" } };

    for (const auto& c : cases)
    {
        // The log grows from case to case, so each case counts from its own start.
        const auto heardBefore = listener.getCalls().size();
        // Leaves a report waiting for the message thread. 2.0 is outside the range of hidden_b,
        // which does no harm because hidden values are kept unclamped.
        c.thread.run ([&] { manager.setValueFloat (c.identifier, 2.0f, true); });
        // Made on the message thread, so it is reported inside this call and overtakes the waiting
        // one.
        manager.setValueFloat (c.identifier, 8.0f, true);

        // Waits for two calls: the immediate one and the late one. The late one has to carry the
        // current 8, for a stored 2 would leave the listeners on an old value.
        ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.getCalls().size() >= heardBefore + 2; }));
        EXPECT_EQ (listener.getCalls().back().value, 8.0f) << c.identifier << " from the " << c.threadName << " thread";
        EXPECT_EQ (manager.getValue (c.identifier), 8.0f) << c.identifier;
    }
}

TEST_F (ParameterManagerTest, ChangesOnTheMessageThreadReachTheListenersAtOnceAndTheBlockCallsNone)
{
    runBlockOnAudioThread();
    callbacks.clear();

    for (const auto value : { 0.1f, 0.2f, 0.3f })
        manager.setValueFloat ("hidden_b", value, true);
    // On the message thread each change is reported as it happens, so three sets give three calls
    // and not one with the latest value.
    EXPECT_EQ (listener.getCalls().size(), 3u);

    runBlockOnAudioThread();

    EXPECT_EQ (listener.countOn (audioThreadID), 0);
    EXPECT_EQ (listener.getCalls().size(), 3u);
    // The callback still sees the three changes as one, because the block runs after the last of
    // them.
    EXPECT_EQ (callbacks["hidden_b"], std::vector<float> { 0.3f });
}

TEST_F (ParameterManagerTest, ValueVariantsAndUnknownIdentifiers)
{
    manager.setValue ("host_int", 3, true);
    EXPECT_EQ (manager.getValue ("host_int"), 3.0f);

    // A big value does not touch a parameter of another kind: host_int keeps its 3.
    manager.setValue ("host_int", ParameterManager::BigValue { 9 }, true);
    manager.setValue ("big", ParameterManager::BigValue { 9 }, true);
    // A float set does not change what getValue gives for a big parameter; it stays at 0.
    manager.setValueFloat ("big", 4.0f, true);
    EXPECT_EQ (manager.getValue ("host_int"), 3.0f);
    EXPECT_EQ (manager.getValue ("big"), 0.0f);

    manager.setValueFloat ("unknown", 1.0f, true);
    EXPECT_EQ (manager.getValue ("unknown"), 0.0f);
    EXPECT_EQ (manager.getNormalizedValue ("unknown"), 0.0f);
    EXPECT_EQ (manager.getParam ("unknown"), nullptr);
    // An unknown identifier gives a default description, so callers can read it without a check.
    // For getParam they need one, as it returns null for unknown, hidden and big parameters.
    EXPECT_EQ (manager.getParamData ("unknown").type, ParamData::Float);
    EXPECT_EQ (manager.getParamData ("unknown").range.end, 1.0f);
    EXPECT_EQ (manager.getParam ("hidden_a"), nullptr);
    EXPECT_EQ (manager.getParam ("big"), nullptr);
    manager.beginChangeGesture ("hidden_a"); // nothing to do, nothing to break
    manager.endChangeGesture ("hidden_a");
}

TEST_F (ParameterManagerTest, HiddenValuesAreKeptUnclampedButNormaliseWithinTheRange)
{
    // Three choices give the range 0 to 2, so 7 lies outside. It is stored as it is, and only its
    // normalised form is held at 1.
    manager.setValueFloat ("hidden_a", 7.0f, true);

    EXPECT_EQ (manager.getValue ("hidden_a"), 7.0f);
    EXPECT_EQ (manager.getNormalizedValue ("hidden_a"), 1.0f);
    EXPECT_EQ (manager.getParamData ("hidden_a").range.end, 2.0f);

    // Goes through the range: 0.5 of the way from 0 to 2 is 1.
    manager.setNormValue ("hidden_a", 0.5f, true);
    EXPECT_EQ (manager.getValue ("hidden_a"), 1.0f);
}

TEST_F (ParameterManagerTest, KeptDescriptionsHaveNoLabel)
{
    // The description read back from the manager has lost its unit. Code that shows one has to ask
    // the host parameter, as the next line does.
    EXPECT_EQ (manager.getParamData ("host_float").label, "");
    EXPECT_EQ (manager.getParam ("host_float")->getLabel(), " dB");
}

// The framework tells nobody of a plain set on its bool, int and choice parameters; here every
// kind reaches the listeners, the callback and the saved state, and only a notifying set the host.
TEST_F (ParameterManagerTest, ThreadEveryHostKindHearsAChangeThatDoesNotNotifyTheHost)
{
    // Uses up the first block, which would run the callbacks even without a change.
    runBlockOnAudioThread();
    HostSpy host;
    processor.addListener (&host);

    // The four values differ from the defaults 0, 2, 0 and 0, so each set is a real change.
    const std::map<juce::String, float> changes { { "host_bool", 1.0f }, { "host_int", 5.0f }, { "host_choice", 2.0f }, { "host_float", 7.5f } };

    for (const auto& [identifier, value] : changes)
        manager.setValueFloat (identifier, value, false);

    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (listener.getCalls().size(), 4u);

    callbacks.clear();
    runBlockOnAudioThread();
    const auto saved = treeOf (save());

    for (const auto& [identifier, value] : changes)
    {
        EXPECT_EQ (manager.getValue (identifier), value) << identifier;
        EXPECT_EQ (callbacks[identifier], std::vector<float> { value }) << identifier;
        // Host parameters are saved with the properties "id" and "value", whereas hidden ones use
        // "param_name" and "param_val".
        EXPECT_EQ (static_cast<float> (saved.getChildWithProperty ("id", identifier)["value"]), value) << identifier;
    }

    // The same kind of set, now with notification, and the one change in this test that the host
    // may hear of.
    manager.setValueFloat ("host_int", 6.0f, true);
    EXPECT_EQ (host.changes, 1);
    // The processor outlives this local listener, so it has to be taken off before the test ends.
    processor.removeListener (&host);
}

TEST_F (ParameterManagerTest, HostTextFunctionsUseTheDescriptionsConverters)
{
    auto* number = manager.getParam ("host_float");
    // 2.5 in a range of 0 to 10 is 0.25 normalised. The text is the bare number, since the host
    // gets the unit separately through getLabel.
    EXPECT_EQ (number->getText (number->convertTo0to1 (2.5f), 10), "2.5");
    // Text is turned into a normalised value: 5 of 10 gives 0.5.
    EXPECT_EQ (number->getValueForText ("5"), 0.5f);

    auto* choice = manager.getParam ("host_choice");
    EXPECT_EQ (choice->getText (choice->convertTo0to1 (1.0f), 10), "Velocity");
    // "timing" is choice 2 of the range 0 to 2, so the text gives 1.0, which converts back to 2.
    EXPECT_EQ (choice->convertFrom0to1 (choice->getValueForText ("timing")), 2.0f);
    EXPECT_EQ (choice->getNumSteps(), 3);

    auto* flag = manager.getParam ("host_bool");
    EXPECT_TRUE (flag->isBoolean());
    EXPECT_EQ (flag->getText (1.0f, 10), "On");
    EXPECT_EQ (flag->getValueForText ("y"), 1.0f);
}

TEST_F (ParameterManagerTest, SavedTreeHoldsHiddenValuesInAscendingOrder)
{
    manager.setValueFloat ("hidden_b", 0.75f, true);
    const auto saved = treeOf (save());

    juce::StringArray names;

    // Host parameters are children of the same tree, so the type picks out the hidden ones.
    for (const auto& child : saved)
        if (child.hasType ("hidden_param"))
            names.add (child["param_name"].toString());

    // Sorted by name although hidden_b was registered first. The big parameter is hidden as well
    // but has no entry here.
    EXPECT_EQ (names, juce::StringArray ({ "hidden_a", "hidden_b" }));
    EXPECT_EQ (static_cast<double> (saved.getChildWithProperty ("param_name", "hidden_b")["param_val"]), 0.75);
    // An entry holds its name and its value and nothing else.
    EXPECT_EQ (saved.getChildWithProperty ("param_name", "hidden_b").getNumProperties(), 2);
}

TEST_F (ParameterManagerTest, LoadRestoresHostAndHiddenValues)
{
    manager.setValueFloat ("hidden_b", 0.75f, true);
    manager.setValueFloat ("host_choice", 2.0f, true);
    const auto saved = save();

    // Neither the saved 0.75 nor the default 0.25, so the check can tell a restored value from one
    // left alone or reset.
    manager.setValueFloat ("hidden_b", 0.0f, true);
    manager.setValueFloat ("host_choice", 0.0f, true);

    ASSERT_TRUE (manager.loadState (saved.getData(), static_cast<int> (saved.getSize())));
    EXPECT_EQ (manager.getValue ("hidden_b"), 0.75f);
    EXPECT_EQ (manager.getValue ("host_choice"), 2.0f);
}

TEST_F (ParameterManagerTest, LoadSkipsUnknownHiddenIdentifiersAndSanitisesValues)
{
    // Starts from a genuine saved state, so that the entries changed below are the sole
    // difference. A ValueTree refers to shared data, and editing a child found in it edits this
    // tree.
    auto tree = treeOf (save());
    tree.getChildWithProperty ("param_name", "hidden_a").setProperty ("param_val", 9.0, nullptr);
    tree.getChildWithProperty ("param_name", "hidden_b").removeProperty ("param_val", nullptr);
    tree.getChildWithProperty ("id", "host_float").setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);

    juce::ValueTree unknown ("hidden_param");
    unknown.setProperty ("param_name", "from_a_newer_version", nullptr);
    unknown.setProperty ("param_val", 1.0, nullptr);
    // Placed first, so loading has to get past the unknown entry before it reaches the known ones.
    tree.addChild (unknown, 0, nullptr);

    // Moves both values away from their defaults; otherwise the checks below would also pass if
    // loading left them untouched.
    manager.setValueFloat ("hidden_b", 0.9f, true);
    manager.setValueFloat ("host_float", 3.0f, true);
    ASSERT_TRUE (load (tree));

    EXPECT_EQ (manager.getValue ("hidden_a"), 2.0f); // clamped to the last choice
    EXPECT_EQ (manager.getValue ("hidden_b"), 0.25f); // no stored value: the default
    EXPECT_EQ (manager.getValue ("host_float"), 0.0f); // not finite: the default

    // Infinity and NaN can both be stored in the tree as doubles, and neither may reach the
    // parameter. The value is set to 0.9 before each load, so 0.25 must come from that load.
    for (const auto bad : { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
    {
        tree.getChildWithProperty ("param_name", "hidden_b").setProperty ("param_val", bad, nullptr);
        manager.setValueFloat ("hidden_b", 0.9f, true);
        ASSERT_TRUE (load (tree));
        EXPECT_EQ (manager.getValue ("hidden_b"), 0.25f);
    }
}

TEST_F (ParameterManagerTest, LoadOfSomethingElseChangesNothing)
{
    manager.setValueFloat ("hidden_b", 0.75f, true);
    const auto saved = save();

    const char garbage[] = "TNVA30000001.001 not a tree";
    EXPECT_FALSE (manager.loadState (garbage, sizeof (garbage)));
    // One byte short of a good state. It must be refused as a whole, not loaded as far as it goes.
    EXPECT_FALSE (manager.loadState (saved.getData(), static_cast<int> (saved.getSize()) - 1));
    EXPECT_FALSE (manager.loadState (nullptr, 0));
    // A readable tree, but its root has the wrong type.
    EXPECT_FALSE (load (juce::ValueTree ("preferences")));

    EXPECT_EQ (manager.getValue ("hidden_b"), 0.75f);
    // Compares the complete saved bytes, so a change to any other saved parameter would show as
    // well.
    EXPECT_EQ (save(), saved);
}

TEST_F (ParameterManagerTest, ThreadFullQueueStillDeliversTheDroppedChange)
{
    runBlockOnAudioThread();
    callbacks.clear();

    // From a host thread: 2047 changes fill the queue, the change of another parameter overflows it.
    hostThread.run ([this]
                    {
                        // i % 3 runs through the choices 0, 1 and 2, so each set differs from the
                        // one before and counts as a change.
                        for (auto i = 0; i < 2047; ++i)
                            manager.setValueFloat ("hidden_a", static_cast<float> (i % 3), true);

                        // Finds no room in the queue. The next block must deliver it all the same,
                        // or the sound would keep the old value until another change.
                        manager.setValueFloat ("hidden_b", 0.5f, true);
                    });

    runBlockOnAudioThread();

    EXPECT_EQ (callbacks["hidden_b"], std::vector<float> { 0.5f });
    // The 2047 queued entries belong to one parameter and lead to a single callback.
    EXPECT_EQ (callbacks["hidden_a"].size(), 1u);
    EXPECT_EQ (listener.countOn (audioThreadID), 0);
}

TEST (ParameterManagerUpdateFifoTest, HoldsAtMost2047)
{
    ParameterManager::UpdateFifo fifo;
    const juce::String identifier ("bpm");
    auto taken = 0;

    // addToFIFO returns how many entries it took, so the sum counts the accepted ones. The last of
    // the 2048 attempts adds 0.
    for (auto i = 0; i < 2048; ++i)
        taken += fifo.addToFIFO (&identifier, 1);

    EXPECT_EQ (taken, 2047);
    EXPECT_EQ (fifo.getNumReady(), 2047);

    juce::String out[3];
    // Frees three places, which makes room for the entry added below.
    EXPECT_EQ (fifo.readFromFIFO (out, 3), 3);
    EXPECT_EQ (out[2], "bpm");
    EXPECT_EQ (fifo.addToFIFO (&identifier, 1), 1); // continues at the start of the ring
}

//==============================================================================
// Thread tests: also run under ThreadSanitizer.

TEST_F (ParameterManagerTest, ThreadUpdateAllocatesNothing)
{
    // The strings are built before the measurement, so creating them cannot count as an allocation
    // of the block.
    std::vector<juce::String> identifiers;

    for (auto i = 0; i < 100; ++i)
        identifiers.push_back ("many_" + juce::String (i));

    // A manager of its own with 100 parameters, so that an allocation per parameter would show
    // clearly.
    ParameterManager large;
    Tonvia::Test::BareAudioProcessor host;
    juce::Array<ParamData> list;
    // Atomic because the audio thread counts up and the test thread reads and resets it.
    std::atomic<int> calls { 0 };

    for (const auto& identifier : identifiers)
    {
        auto description = describe (identifier, ParamData::Float, false);
        description.parameterCallback = [&calls] (float) { ++calls; };
        list.add (description);
    }

    large.addParams (list, host, "tonvia3_state", nullptr);

    struct CountingListener : ParameterManager::Listener
    {
        void parameterChanged (const juce::String&, float) override { ++count; }
        std::atomic<int> count { 0 };
    } counting;

    for (const auto& identifier : identifiers)
        large.addParameterListener (identifier, &counting);

    // Gets the first block with its 100 callbacks out of the way, so it enters neither the
    // measurement nor the count.
    audioThread.run ([&large] { large.update(); });
    calls = 0;

    // Made on another thread, so the listeners are not called straight away and the changes are
    // left for the block to pick up.
    hostThread.run ([&]
                    {
                        for (const auto& identifier : identifiers)
                            large.setValueFloat (identifier, 0.5f, true);
                    });

    Tonvia::Test::AllocationCounts counts;
    counting.count = 0;
    // The counter lives on the audio thread and spans the two updates alone: one with 100 changes
    // waiting and one with none. Its result is copied out before it goes out of scope.
    audioThread.run ([&]
                     {
                         Tonvia::Test::ScopedAllocationCounter counter;
                         large.update();
                         large.update();
                         counts = counter.getCounts();
                     });

    EXPECT_EQ (counts.total(), 0u);
    // One callback for each changed parameter, and none from the second update.
    EXPECT_EQ (calls.load(), 100);
    EXPECT_EQ (counting.count.load(), 0) << "the listeners hear of it on the message thread";

    // The listener is destroyed before the manager, so its registrations have to go first.
    for (const auto& identifier : identifiers)
        large.removeParameterListener (identifier, &counting);
}
