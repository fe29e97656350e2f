#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Tonvia::Test
{
/** One long-lived thread that runs the tasks given to it in order. Tests that tell threads apart by
    their identity need it: a thread started after another one ended may get the same identity. */
class TaskThread
{
public:
    TaskThread() : worker ([this] { runTasks(); }) {}

    ~TaskThread()
    {
        post ({});
        worker.join();
    }

    /** Queues the task and returns at once. */
    void post (std::function<void()> task)
    {
        {
            const std::scoped_lock lock (mutex);
            tasks.push_back (std::move (task));
        }

        changed.notify_all();
    }

    /** Runs the task on the thread and waits for it to finish. */
    void run (std::function<void()> task)
    {
        post (std::move (task));
        waitUntilIdle();
    }

    /** Waits until every queued task has run. */
    void waitUntilIdle()
    {
        std::unique_lock lock (mutex);
        changed.wait (lock, [this] { return tasks.empty() && ! busy; });
    }

private:
    void runTasks()
    {
        for (;;)
        {
            std::function<void()> task;

            {
                std::unique_lock lock (mutex);
                changed.wait (lock, [this] { return ! tasks.empty(); });
                task = std::move (tasks.front());
                tasks.pop_front();
                busy = true;
            }

            if (! task)
                return;

            task();

            {
                const std::scoped_lock lock (mutex);
                busy = false;
            }

            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    bool busy = false;
    std::thread worker;
};
} // namespace Tonvia::Test
