/*
 * Starts small shell scripts through DetachedProcess and asks the operating system what became of
 * them: whose child the program is, which session it is in and whether it outlives the object that
 * started it. The scripts lie in a temporary folder that is deleted after each test.
 */
#include "pluginmanager/DetachedProcess.h"

#include "Support/GatedProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using pluginmanager::DetachedProcess;

class DetachedProcessTest : public testing::Test
{
protected:
    DetachedProcessTest() { folder.createDirectory(); }
    ~DetachedProcessTest() override { folder.deleteRecursively(); }

    juce::File script (const juce::String& body) const
    {
        const auto file = folder.getNonexistentChildFile ("program", ".sh");
        // The line ending is fixed to "\n", as a carriage return after `/bin/sh` would become part
        // of the interpreter's name.
        file.replaceWithText ("#!/bin/sh\n" + body, false, false, "\n");
        file.setExecutePermission (true);
        return file;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("detached", "");
};

TEST_F (DetachedProcessTest, TheProgramRunsToItsEndWhateverBecomesOfItsStarter)
{
    const Tonvia::Test::GatedProgram program (folder.getChildFile ("gated.sh"));

    auto starter = std::make_unique<DetachedProcess>();
    ASSERT_TRUE (starter->start (program.executable, { "one argument" }));
    EXPECT_TRUE (starter->isRunning());
    EXPECT_FALSE (starter->start (program.executable, {})) << "one at a time";

    const auto pid = program.waitForProcessId();
    ASSERT_GT (pid, 0);
    // WNOHANG keeps this from blocking if the program were a child after all. For a process that
    // is no child, `waitpid` gives −1 and sets ECHILD.
    EXPECT_EQ (waitpid (pid, nullptr, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD) << "not a child of this process";
    EXPECT_NE (getsid (pid), getsid (0)) << "a session of its own";

    starter.reset();
    // Signal 0 sends nothing and only asks whether the process exists. The gate is still closed
    // here, so the program cannot have ended by itself.
    ASSERT_EQ (kill (pid, 0), 0) << "the program went with its starter";
    ASSERT_TRUE (program.release());
    EXPECT_TRUE (program.waitForEnd());
    EXPECT_EQ (program.getStarts(), "1 one argument\n");
}

TEST_F (DetachedProcessTest, TheEndIsSeenAndAProgramThatCannotRunIsNotStarted)
{
    DetachedProcess process;
    ASSERT_TRUE (process.start (script ("exit 3\n"), {}));
    // The end is awaited while messages are pumped, and a failing exit code such as 3 counts as an
    // end like any other.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return ! process.isRunning(); }));

    // Written without execute permission, so the file exists but cannot be run, unlike those from
    // `script`.
    const auto notExecutable = folder.getChildFile ("text.sh");
    ASSERT_TRUE (notExecutable.replaceWithText ("#!/bin/sh\n"));

    for (const auto& file : { folder.getChildFile ("missing"), notExecutable })
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_FALSE (process.start (file, {}));
        EXPECT_FALSE (process.isRunning());
    }
}
} // namespace
