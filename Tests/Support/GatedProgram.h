#pragma once

#include "Support/MessagePump.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tonvia::Test
{
/** A shell program for the tests of programs started as processes: each start adds a line
    with its argument count and first argument to the file "starts", it notes its process id,
    runs until the test gives the word, and then notes its end. Its files lie beside it and go
    with this object. */
class GatedProgram
{
public:
    explicit GatedProgram (const juce::File& executableToWrite) : executable (executableToWrite)
    {
        executable.getParentDirectory().createDirectory();
        mkfifo (word.getFullPathName().toRawUTF8(), 0600);
        executable.replaceWithText ("#!/bin/sh\necho \"$# $1\" >> '" + starts.getFullPathName() + "'\necho $$ > '" + pidFile.getFullPathName()
                                        + "'\nread word < '" + word.getFullPathName() + "'\necho done > '" + ended.getFullPathName() + "'\n",
                                    false, false, "\n");
        executable.setExecutePermission (true);
    }

    ~GatedProgram()
    {
        for (const auto& file : { executable, starts, pidFile, word, ended })
            file.deleteFile();
    }

    /** Waits until a start has noted its process id; 0 when none did. */
    pid_t waitForProcessId() const
    {
        if (! pumpMessagesUntil ([this] { return pidFile.loadFileAsString().endsWithChar ('\n'); }))
            return 0;
        return static_cast<pid_t> (pidFile.loadFileAsString().getIntValue());
    }

    /** Gives the word; false when no start is waiting for it. */
    bool release() const
    {
        const auto descriptor = open (word.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        const auto written = write (descriptor, "go\n", 3) == 3;
        close (descriptor);
        return written;
    }

    /** Waits until a start has run to its end. */
    bool waitForEnd() const
    {
        return pumpMessagesUntil ([this] { return ended.existsAsFile(); });
    }

    /** One line per start: the argument count and the first argument. */
    juce::String getStarts() const { return starts.loadFileAsString(); }

    const juce::File executable;

private:
    const juce::File starts = executable.getSiblingFile ("starts"), pidFile = executable.getSiblingFile ("pid"),
                     word = executable.getSiblingFile ("word"), ended = executable.getSiblingFile ("ended");

    JUCE_DECLARE_NON_COPYABLE (GatedProgram)
};
} // namespace Tonvia::Test
