/*
 * Tests the observer list behind a subject, above all when it changes in the middle of a
 * notification pass. A Ticker is the subject, and each Probe writes its id to a shared log when
 * ticked, then may run a reaction that adds, removes, notifies or destroys. Comparing the log with
 * an expected id list shows who was called, in what order and how often. Probes register through
 * ScopedObserver, which must also cope with the subject dying first.
 */
#include "Sequencer/ScopedObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tonvia::Sequencer
{
namespace
{
class Ticker : public ISubject
{
public:
    class Observer : public IObserver
    {
    public:
        virtual ~Observer() = default;
        virtual void onTick (Ticker&) {}
    };

    void tick()
    {
        notify<Observer> ([this] (Observer* observer) { observer->onTick (*this); });
    }
};

// Logs its id on every tick and then runs whatever the test wants it to do there.
class Probe : public Ticker::Observer
{
public:
    Probe (std::vector<int>& logToWrite, int probeId) : log (logToWrite), id (probeId) {}

    // The new scope is built before the assignment destroys the old one, so a probe that moves is
    // briefly registered with both subjects.
    void watch (Ticker& ticker) { scope = std::make_unique<ScopedObserver<Probe, Ticker>> (*this, ticker); }
    void stopWatching() { scope.reset(); }
    // False has two causes: no scope is held, or the subject has been destroyed. The orphan checks
    // therefore ask probes that still hold their scope.
    bool isWatchedTickerAlive() const { return scope != nullptr && scope->isSubjectAlive(); }

    void onTick (Ticker& ticker) override
    {
        // Logged before the reaction runs, so ids from a nested tick come after the id of the
        // probe that started it.
        log.push_back (id);

        if (reaction)
            reaction (ticker);
    }

    std::function<void (Ticker&)> reaction;

private:
    std::vector<int>& log;
    int id;
    std::unique_ptr<ScopedObserver<Probe, Ticker>> scope;
};

class ISubjectTest : public testing::Test
{
protected:
    Probe& makeProbe (int id)
    {
        // Probes live on the heap, so the returned reference stays valid when the vector grows.
        return *probes.emplace_back (std::make_unique<Probe> (log, id));
    }

    // Ticks, then returns (and clears) the ids called.
    std::vector<int> tickAndTakeLog()
    {
        ticker.tick();
        return std::exchange (log, {});
    }

    std::vector<int> log;
    Ticker ticker;
    // Declared last and so destroyed first, while the ticker and the log that the probes refer to
    // still exist.
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F (ISubjectTest, NotifiesNobodyWithoutObservers)
{
    EXPECT_TRUE (tickAndTakeLog().empty());
}

TEST_F (ISubjectTest, CallsObserversInRegistrationOrderAndTwiceWhenRegisteredTwice)
{
    for (auto id : { 1, 2, 3 })
        makeProbe (id).watch (ticker);

    // This entry is added by hand, beside the one held by the probe's own scope. Removing one
    // below takes the earlier of the two, which moves id 1 from the front to the end.
    ticker.addObserver (static_cast<Ticker::Observer*> (probes[0].get()));

    EXPECT_EQ (tickAndTakeLog(), (std::vector { 1, 2, 3, 1 }));

    ticker.removeObserver (static_cast<Ticker::Observer*> (probes[0].get()));
    EXPECT_EQ (tickAndTakeLog(), (std::vector { 2, 3, 1 })) << "removal takes the first entry only";
}

TEST_F (ISubjectTest, RemovingAnUnregisteredObserverChangesNothing)
{
    makeProbe (1).watch (ticker);
    Probe stranger (log, 9);

    ticker.removeObserver (&stranger);
    ticker.removeObserver (nullptr);

    EXPECT_EQ (tickAndTakeLog(), (std::vector { 1 }));
}

// One edit made by the second of three probes during a pass. firstPass lists the ids logged by
// that tick, nested ticks included, and secondPass those of the next tick, which shows what the
// edit left in the list.
struct EditDuringPass
{
    const char* name;
    std::function<void (Ticker&, std::vector<std::unique_ptr<Probe>>&, std::vector<int>&)> reactionOfSecond;
    std::vector<int> firstPass;
    std::vector<int> secondPass;
};

class ISubjectEditDuringPassTest : public ISubjectTest, public testing::WithParamInterface<EditDuringPass>
{
};

TEST_P (ISubjectEditDuringPassTest, KeepsThePassValidAndTheListClean)
{
    for (auto id : { 1, 2, 3 })
        makeProbe (id).watch (ticker);

    auto once = std::make_shared<bool> (false);
    probes[1]->reaction = [this, once, edit = GetParam().reactionOfSecond] (Ticker& subject)
    {
        // The flag is set before the edit runs, so a nested tick that reaches this probe again
        // just logs its id instead of recursing without end.
        if (! std::exchange (*once, true))
            edit (subject, probes, log);
    };

    EXPECT_EQ (tickAndTakeLog(), GetParam().firstPass);
    EXPECT_EQ (tickAndTakeLog(), GetParam().secondPass);
}

// A pass follows the list as it changes: an observer removed before its turn is skipped, and one
// added at the end is still reached. A nested tick is a full pass of its own, so NotifiesAgain
// logs outer 1, 2, then inner 1, 2, 3, then outer 3.
INSTANTIATE_TEST_SUITE_P (
    Edits,
    ISubjectEditDuringPassTest,
    testing::Values (
        EditDuringPass { "RemovesItself", [] (Ticker&, auto& probes, auto&) { probes[1]->stopWatching(); }, { 1, 2, 3 }, { 1, 3 } },
        EditDuringPass { "RemovesALaterObserver", [] (Ticker&, auto& probes, auto&) { probes[2]->stopWatching(); }, { 1, 2 }, { 1, 2 } },
        EditDuringPass { "RemovesAnEarlierObserver", [] (Ticker&, auto& probes, auto&) { probes[0]->stopWatching(); }, { 1, 2, 3 }, { 2, 3 } },
        EditDuringPass { "DestroysALaterObserver", [] (Ticker&, auto& probes, auto&) { probes[2].reset(); }, { 1, 2 }, { 1, 2 } },
        EditDuringPass { "AddsAnObserver",
                         [] (Ticker& ticker, auto& probes, auto& log)
                         {
                             probes.push_back (std::make_unique<Probe> (log, 4));
                             probes.back()->watch (ticker);
                         },
                         { 1, 2, 3, 4 },
                         { 1, 2, 3, 4 } },
        EditDuringPass { "RemovesTheFirstObserverAndAddsOne",
                         [] (Ticker& ticker, auto& probes, auto& log)
                         {
                             // Removing an entry the pass has already gone by must not shift the
                             // rest under it, so 3 and 4 are still called once each.
                             probes[0]->stopWatching();
                             probes.push_back (std::make_unique<Probe> (log, 4));
                             probes.back()->watch (ticker);
                         },
                         { 1, 2, 3, 4 },
                         { 2, 3, 4 } },
        EditDuringPass { "RemovesItselfThenNotifiesAgain",
                         [] (Ticker& ticker, auto& probes, auto&)
                         {
                             // the outer pass stands on the blanked entry while the inner one ends
                             probes[1]->stopWatching();
                             ticker.tick();
                         },
                         { 1, 2, 1, 3, 3 },
                         { 1, 3 } },
        EditDuringPass { "NotifiesAgain", [] (Ticker& ticker, auto&, auto&) { ticker.tick(); }, { 1, 2, 1, 2, 3, 3 }, { 1, 2, 3 } },
        EditDuringPass { "NotifiesAgainAndRemovesInTheInnerPass",
                         [] (Ticker& ticker, auto& probes, auto&)
                         {
                             // Set after the outer pass has already called probe 1, so the removal
                             // happens in the inner pass.
                             probes[0]->reaction = [&probes] (Ticker&) { probes[2]->stopWatching(); };
                             ticker.tick();
                             probes[0]->reaction = nullptr;
                         },
                         // inner pass: 1 (removes 3), 2; the outer pass then skips 3 as well
                         { 1, 2, 1, 2 },
                         { 1, 2 } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST_F (ISubjectTest, SubjectDestroyedInsideItsOwnPassEndsThePassSafely)
{
    auto doomed = std::make_unique<Ticker>();

    for (auto id : { 1, 2, 3 })
        makeProbe (id).watch (*doomed);

    // A nested pass first, so that both the inner and the outer pass must stop.
    probes[0]->reaction = [nested = false] (Ticker& subject) mutable
    {
        if (! std::exchange (nested, true))
            subject.tick();
    };
    probes[1]->reaction = [&doomed] (Ticker&) { doomed.reset(); };

    doomed->tick();

    // The outer pass logs 1 and ticks again; the inner pass logs 1, then 2, whose reaction
    // destroys the subject. Neither pass goes on to 3.
    EXPECT_EQ (log, (std::vector { 1, 1, 2 }));
    EXPECT_FALSE (probes[0]->isWatchedTickerAlive());
    EXPECT_FALSE (probes[2]->isWatchedTickerAlive());
}

TEST_F (ISubjectTest, SubjectDestroyedBeforeItsObserversLeavesThemOrphanedWithoutCalls)
{
    auto shortLived = std::make_unique<Ticker>();
    auto& first = makeProbe (1);
    auto& second = makeProbe (2);
    first.watch (*shortLived);
    second.watch (*shortLived);

    shortLived.reset();

    EXPECT_TRUE (log.empty());
    EXPECT_FALSE (first.isWatchedTickerAlive());
    first.stopWatching(); // must not touch the freed subject
    probes.clear();
}

TEST_F (ISubjectTest, SubjectDestroyedAfterItsFirstObserverLeftStillOrphansTheOthers)
{
    auto shortLived = std::make_unique<Ticker>();

    for (auto id : { 1, 2, 3 })
        makeProbe (id).watch (*shortLived);

    // The front entry is gone and a tick has passed before the subject dies, so orphaning has to
    // work on a list that changed since registration.
    probes[0]->stopWatching();
    shortLived->tick();
    shortLived.reset();

    EXPECT_EQ (log, (std::vector { 2, 3 }));
    EXPECT_FALSE (probes[1]->isWatchedTickerAlive());
    EXPECT_FALSE (probes[2]->isWatchedTickerAlive());
    probes.clear(); // must not touch the freed subject
}

TEST_F (ISubjectTest, TwoScopedObserversOfOneOwnerAreTwoEntries)
{
    auto& probe = makeProbe (1);
    auto first = std::make_unique<ScopedObserver<Probe, Ticker>> (probe, ticker);
    ScopedObserver<Probe, Ticker> second (probe, ticker);

    EXPECT_EQ (tickAndTakeLog(), (std::vector { 1, 1 }));

    first.reset();
    EXPECT_EQ (tickAndTakeLog(), (std::vector { 1 }));
}

TEST_F (ISubjectTest, ReplacingTheScopedObserverMovesTheOwnerToTheNewSubject)
{
    // Local to the test body, so it is destroyed before the fixture's probes, and this probe's
    // scope outlives its subject.
    Ticker other;
    auto& probe = makeProbe (1);
    probe.watch (ticker);
    probe.watch (other);

    EXPECT_TRUE (tickAndTakeLog().empty());
    other.tick();
    EXPECT_EQ (log, (std::vector { 1 }));
}
} // namespace
} // namespace Tonvia::Sequencer
