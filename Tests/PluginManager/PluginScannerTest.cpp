/*
 * Runs whole scans against a separately started probe and a fake plug-in format, then compares
 * what a scan leaves behind: the descriptions handed to the listener, the bad list file and the
 * log. The fixture clears the data folder, installs the probe and empties the scan folder; a test
 * then writes fake files whose behaviour words steer the probe, builds a scanner and pumps
 * messages until the listener hears the end. Some tests put a shell script in the probe's place to
 * control the exit code or the answer. Files, lock and data folder sit at fixed places, so two
 * runs that share a temp directory would disturb each other.
 */
#include "Support/DamagedXml.h"
#include "Support/FakePluginFormat.h"
#include "Support/PluginScanSupport.h"
#include "pluginmanager/PluginManager.h"
#include "pluginmanager/PluginScanner.h"
#include "pluginmanager/SpawnedProcess.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using pluginmanager::PluginScanner;
using Tonvia::Test::FakePluginFormat;

// Both setFormatType() and setSearchPath() must get this same value, or the fake format would have
// no folder to search.
constexpr auto fakeSlot = static_cast<PluginScanner::ePluginType> (7);
// In milliseconds. A hanging fake costs its test this long, so tests that wait for a time-out on
// purpose may pass a shorter one to makeScanner().
constexpr int probeTimeout = 3000;

// Keeps just the latest scan's outcome, because each finish overwrites the one before. Several
// scanners may report to the same object.
class ScanResult : public PluginScanner::Listener
{
public:
    void scanProgress (const juce::String&, float, const juce::String&) override {}
    void scanFinished (const juce::Array<juce::PluginDescription>& result, bool wasCompleted) override
    {
        found = result;
        completed = wasCompleted;
        // Two scans can end with equal results, so this count is what tells a waiting test that a
        // new one has finished.
        ++finishedCount;
    }

    juce::StringArray names() const
    {
        juce::StringArray list;
        for (const auto& d : found)
            list.add (d.name);
        // The sort respects case and puts capitals first, which is why an expected list reads
        // "Synth", "Synth 2", "amp", "talker".
        list.sort (false);
        return list;
    }

    juce::Array<juce::PluginDescription> found;
    bool completed = false;
    int finishedCount = 0;
};

class PluginScannerTest : public ::testing::Test
{
protected:
    PluginScannerTest()
    {
        Tonvia::Test::resetPluginDataFolder();
        Tonvia::Test::installProbe (Tonvia::Test::fileFromEnvironment ("TONVIA_FAKE_VINTOR"));
        // The folder has a fixed name, so fakes left by an earlier test would otherwise be scanned
        // again here.
        folder.deleteRecursively();
        // The format manager takes ownership of the raw pointer.
        formats.addFormat (new FakePluginFormat());
    }

    // The scanner is given a pointer to the fixture's result. Tests keep the scanner in a local
    // variable, so it is gone before the fixture and its listener are destroyed.
    std::unique_ptr<PluginScanner> makeScanner (PluginScanner::SearchType type = PluginScanner::AllPlugins, int timeout = probeTimeout)
    {
        auto scanner = std::make_unique<PluginScanner> (formats, type, timeout);
        scanner->setFormatType (FakePluginFormat::formatName, fakeSlot);
        scanner->setSearchPath (fakeSlot, juce::FileSearchPath (folder.getFullPathName()));
        scanner->addListener (&result);
        return scanner;
    }

    // Runs one scan to its end. The count is read before the start, so the finish of an earlier
    // scan cannot satisfy the wait. A failed ASSERT leaves only this helper, and the test body
    // carries on after it. With the defaults the scan knows no plug-ins and keeps the bad list it
    // finds.
    void scanAndWait (PluginScanner& scanner, const juce::Array<juce::PluginDescription>& known = {}, bool clearBadList = false)
    {
        const auto before = result.finishedCount;
        ASSERT_TRUE (scanner.scan (known, clearBadList));
        ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return result.finishedCount > before; }, Tonvia::Test::scanTimeoutMs));
    }

    // Returns the full path, the form in which the bad list and the log name a file.
    juce::String fake (const juce::String& name, const juce::StringArray& behaviours)
    {
        return FakePluginFormat::write (folder, name, behaviours).getFullPathName();
    }

    // A shell script in the probe's place.
    static void installScriptProbe (const juce::String& body)
    {
        const auto probe = PluginScanner::getFileProbeTool();
        // The line ending is given explicitly because the default is a carriage return and line
        // feed. A carriage return after "/bin/sh" would become part of the interpreter's name, and
        // the script could not start.
        ASSERT_TRUE (probe.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n"));
        ASSERT_TRUE (probe.setExecutePermission (true));
    }

    // Asks the scanner itself for the line, so the tests need not know how format and path are
    // joined.
    static juce::String bad (const juce::String& file) { return PluginScanner::getBadPluginString ("Fake", file); }
    static juce::StringArray badList() { return Tonvia::Test::readLines (PluginScanner::getFileBadPlugins()); }
    static juce::StringArray logLines() { return Tonvia::Test::readLines (PluginScanner::getFileLog()); }

    // The blank in the name makes the fakes' paths reach the probe with a space in them.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("scan folder");
    juce::AudioPluginFormatManager formats;
    ScanResult result;
};

// One file kills its probe and another outlasts the time-out, yet the scan must still complete and
// list the other two files. The synth file yields two types, so three good names come from two
// good files plus one extra, four in total.
TEST_F (PluginScannerTest, MarksCrashingAndHangingFilesBadAndKeepsTheRest)
{
    fake ("amp", {});
    const auto synth = fake ("synth", { "instrument", "two types", "name Synth" });
    const auto crasher = fake ("crasher", { "crash" });
    const auto sleeper = fake ("sleeper", { "hang" });
    fake ("talker", { "chatty" });

    auto scanner = makeScanner();
    scanAndWait (*scanner, {}, true);

    EXPECT_TRUE (result.completed);
    EXPECT_EQ (result.names(), juce::StringArray ({ "Synth", "Synth 2", "amp", "talker" }));

    // Both lists are sorted before the comparison, so the test does not depend on the order in
    // which the files are probed.
    auto expectedBad = juce::StringArray { bad (crasher), bad (sleeper) };
    auto lines = badList();
    lines.sort (false);
    expectedBad.sort (false);
    EXPECT_EQ (lines, expectedBad);

    const auto log = logLines();
    EXPECT_TRUE (log.contains ("Bad plugin: " + bad (crasher)));
    EXPECT_TRUE (log.contains ("Starting scan: Fake: " + folder.getFullPathName()));

    // The unique id is worked out in the test process from the same file, and the first type is
    // the one named "Synth". The log line must show its hexadecimal digits in lower case.
    const auto synthType = FakePluginFormat::describe (juce::File (synth))[0];
    const auto uid = juce::String::toHexString (synthType.uniqueId);
    EXPECT_EQ (uid, uid.toLowerCase());
    EXPECT_TRUE (log.contains ("Adding suitable plugin: Fake | " + synth + " | Synth | Fake Maker | Synth | 1.0"
                               " | shared=0 | instr=1 | input=2 | output=2 | uid=0x" + uid));
}

// The answer for this file is expected to shrink to one description, the one that carries both the
// probed format's name and the file's path.
TEST_F (PluginScannerTest, TakesOnlyTypesOfTheProbedFormatWithAFile)
{
    fake ("stray", { "stray types" });

    auto scanner = makeScanner();
    scanAndWait (*scanner, {}, true);
    ASSERT_EQ (result.found.size(), 1);
    EXPECT_EQ (result.found[0].pluginFormatName, "Fake");
    EXPECT_TRUE (result.found[0].fileOrIdentifier.endsWith ("stray.fakeplugin"));
}

// With a time-out of 1000 ms, a delay of 1500 ms is too long for the plain file, but 4 x 1000 =
// 4000 ms leaves the shell enough. The plug-in in the second file is called just "shell", so the
// longer wait comes from the file name, which is known before the probe runs.
TEST_F (PluginScannerTest, GivesAWaveShellFourTimesTheTimeOut)
{
    const auto slow = fake ("slow", { "delay 1500" });
    fake ("slow WaveShell", { "delay 1500", "name shell" });

    auto scanner = makeScanner (PluginScanner::AllPlugins, 1000);
    scanAndWait (*scanner, {}, true);
    EXPECT_EQ (result.names(), juce::StringArray ({ "shell" }));
    EXPECT_EQ (badList(), juce::StringArray ({ bad (slow) }));
}

TEST_F (PluginScannerTest, WritesTheBadListAsCrlfLinesWithoutBomOrDuplicates)
{
    const auto crasher = fake ("crasher", { "crash" });
    const auto old = bad (folder.getChildFile ("gone.fakeplugin").getFullPathName());
    // The list starts with one entry twice, blank lines and the crasher. As the crasher is already
    // listed, neither scan has to probe it, and both must write it back.
    PluginScanner::getFileBadPlugins().replaceWithText (old + "\r\n\r\n" + old + "\n\r\n" + bad (crasher) + "\r\n");

    auto scanner = makeScanner();
    scanAndWait (*scanner);
    // A second scan shows that rereading the scanner's own output adds no lines.
    scanAndWait (*scanner, {}, false);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (PluginScanner::getFileBadPlugins().loadFileAsData (bytes));
    const auto text = bytes.toString();
    // 0xef is the first byte of a UTF-8 byte order mark.
    EXPECT_NE (static_cast<juce::uint8> (bytes[0]), 0xef);
    // Equal counts mean one byte per character, which a UTF-16 file would not give.
    EXPECT_EQ (text.length(), static_cast<int> (bytes.getSize()));

    // Splitting at the line feed alone keeps each carriage return visible. "a\r\nb\r\n" gives
    // "a\r", "b\r" and an empty last token, which proves that the last line is ended too.
    auto lines = juce::StringArray::fromTokens (text, "\n", "");
    EXPECT_EQ (lines[lines.size() - 1], "");
    lines.remove (lines.size() - 1);
    EXPECT_EQ (lines.size(), 2);
    for (const auto& line : lines)
        EXPECT_TRUE (line.endsWith ("\r")) << line;
    lines.trim();
    EXPECT_TRUE (lines.contains (old));
    EXPECT_TRUE (lines.contains (bad (crasher)));
}

TEST_F (PluginScannerTest, SkipsKnownAndBadFilesAndCarriesEveryKnownType)
{
    // Probing either of these would abort the probe and mark the file bad.
    const auto known = fake ("known", { "crash", "two types" });
    const auto old = fake ("old", { "crash" });
    fake ("fresh", {});
    PluginScanner::getFileBadPlugins().replaceWithText (bad (old) + "\r\n");

    auto knownTypes = FakePluginFormat::describe (juce::File (known));
    // The copy keeps the name "known" and changes only the path to a file that does not exist. If
    // the scan carried it over, "known" would appear twice in the names below.
    auto uninstalled = knownTypes[0];
    uninstalled.fileOrIdentifier = folder.getChildFile ("uninstalled.fakeplugin").getFullPathName();
    knownTypes.add (uninstalled);

    auto scanner = makeScanner();
    scanAndWait (*scanner, knownTypes, false);

    EXPECT_TRUE (result.completed);
    EXPECT_EQ (result.names(), juce::StringArray ({ "fresh", "known", "known 2" }));
    EXPECT_EQ (badList(), juce::StringArray ({ bad (old) }));
    EXPECT_TRUE (logLines().contains ("Skipping Fake " + known));
}

// An effect found by an instrument search goes on the bad list although its probe succeeded. The
// second scan keeps that list, so the effect is skipped and its "Unsuitable plugin" line stays at
// one.
TEST_F (PluginScannerTest, InstrumentSearchRecordsEffectsAsUnsuitableOnce)
{
    const auto effect = fake ("effect", {});
    fake ("synth", { "instrument" });

    auto scanner = makeScanner (PluginScanner::InstrumentsOnly);
    scanAndWait (*scanner, {}, true);
    EXPECT_EQ (result.names(), juce::StringArray ({ "synth" }));
    EXPECT_EQ (badList(), juce::StringArray ({ bad (effect) }));

    scanAndWait (*scanner, {}, false);
    EXPECT_EQ (result.names(), juce::StringArray ({ "synth" }));
    const auto log = logLines();
    EXPECT_EQ (std::count (log.begin(), log.end(), "Unsuitable plugin: " + bad (effect)), 1);
}

// The two calls follow each other with no message pumping between them, so the first scan is still
// under way when the second is refused. The wait is for a count of exactly one, as the refused
// call must not report a finish of its own.
TEST_F (PluginScannerTest, RefusesASecondScanWhileOneRuns)
{
    fake ("amp", {});
    auto scanner = makeScanner();

    ASSERT_TRUE (scanner->scan ({}, true));
    EXPECT_FALSE (scanner->scan ({}, true));
    EXPECT_TRUE (logLines().contains ("PluginScanner::scan() - ignored, already scanning"));
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return result.finishedCount == 1; }, Tonvia::Test::scanTimeoutMs));

    // The refusal must leave nothing behind that blocks a later scan by the same scanner.
    scanAndWait (*scanner);
    EXPECT_EQ (result.names(), juce::StringArray ({ "amp" }));
}

TEST_F (PluginScannerTest, StopsARunningProbeWhenDestroyedAndKeepsWhatItHad)
{
    fake ("amp", {});
    const auto sleeper = fake ("zz sleeper", { "hang" });
    const auto old = bad ("/old.fakeplugin");
    PluginScanner::getFileBadPlugins().replaceWithText (old + "\r\n");

    // With a minute's time-out, only the stop request can end the hanging probe soon.
    auto scanner = makeScanner (PluginScanner::AllPlugins, 60000);
    ASSERT_TRUE (scanner->scan ({}, false));
    // Destroying the scanner in mid-scan must not blame the sleeper for being interrupted, nor
    // lose the entry that was already on the list.
    scanner.reset();

    EXPECT_EQ (badList(), juce::StringArray ({ old }));
    EXPECT_EQ (result.finishedCount, 0);
    // Pumping a little longer gives a finish message that was already posted the chance to arrive,
    // and none may.
    EXPECT_FALSE (Tonvia::Test::pumpMessagesUntil ([&] { return result.finishedCount > 0; }, 100));
}

// The script exits with success but writes nothing. The planted answer names the right format and
// file, so it would be accepted if the scanner read it; instead the silent probe makes the file
// bad.
TEST_F (PluginScannerTest, NeverReadsAStaleAnswer)
{
    const auto amp = fake ("amp", {});
    installScriptProbe ("exit 0");
    juce::XmlElement stale ("probe");
    stale.setAttribute ("format", "Fake");
    stale.setAttribute ("file", amp);
    // The parent element takes ownership of the released pointer.
    stale.addChildElement (FakePluginFormat::describe (juce::File (amp))[0].createXml().release());
    ASSERT_TRUE (stale.writeTo (PluginScanner::getProbeConnectionFile()));

    auto scanner = makeScanner();
    scanAndWait (*scanner, {}, true);

    EXPECT_TRUE (result.completed);
    EXPECT_TRUE (result.found.isEmpty());
    EXPECT_EQ (badList(), juce::StringArray ({ bad (amp) }));
}

TEST_F (PluginScannerTest, AProbeThatCannotRunEndsTheScanAndBlamesNoFile)
{
    const auto amp = fake ("amp", {});
    const auto old = bad ("/old.fakeplugin");

    // Four ways in which the probe cannot run. By shell convention 127 means that a command was
    // not found and 126 that it was found but could not be executed, so these two codes speak of
    // the probe, not of the plug-in.
    const struct
    {
        const char* name;
        std::function<void()> breakProbe;
    } cases[] = {
        { "missing", [] { PluginScanner::getFileProbeTool().deleteFile(); } },
        { "not executable", [] { PluginScanner::getFileProbeTool().setExecutePermission (false); } },
        { "not found by its interpreter", [] { installScriptProbe ("exit 127"); } },
        { "not runnable by its interpreter", [] { installScriptProbe ("exit 126"); } },
    };

    for (const auto& c : cases)
    {
        // Even a scan asked to clear the bad list must leave the old entry there when it cannot
        // probe at all.
        for (const auto clearBadList : { false, true })
        {
            PluginScanner::getFileBadPlugins().replaceWithText (old + "\r\n");
            c.breakProbe();

            auto scanner = makeScanner();
            scanAndWait (*scanner, {}, clearBadList);
            // An empty result alone could also come from an empty folder; the false flag tells the
            // two apart.
            EXPECT_FALSE (result.completed) << c.name;
            EXPECT_TRUE (result.found.isEmpty()) << c.name;
            EXPECT_EQ (badList(), juce::StringArray ({ old })) << c.name;

            // Once the probe is in place, a scan of new files finds the plug-in.
            Tonvia::Test::installProbe (Tonvia::Test::fileFromEnvironment ("TONVIA_FAKE_VINTOR"));
            // The bad list is kept in this scan, so if the broken probe had put the file on it,
            // "amp" would be skipped and missing here.
            scanAndWait (*scanner, {}, false);
            EXPECT_TRUE (result.completed) << c.name;
            EXPECT_EQ (result.names(), juce::StringArray ({ "amp" })) << c.name;
        }
    }
}

// The description inside the answer is the same in each case, so only the format and file
// attributes of the root element decide. A mismatch puts the probed file on the bad list.
TEST_F (PluginScannerTest, TakesOnlyAnAnswerForTheFileProbed)
{
    const auto amp = fake ("amp", {});
    const auto answerTemplate = PluginScanner::getDataFolder().getChildFile ("answer template");
    // The probe copies a prepared answer to the answer file it is given (its fourth argument).
    installScriptProbe ("cat '" + answerTemplate.getFullPathName() + "' > \"$4\"");

    const struct
    {
        const char* format;
        juce::String file;
        bool taken;
    } cases[] = {
        { "Fake", amp, true },
        { "Fake", folder.getChildFile ("other.fakeplugin").getFullPathName(), false },
        { "VST3", amp, false },
        { "Fake", {}, false },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement answer ("probe");
        answer.setAttribute ("format", c.format);
        // An empty path stands for an answer without the file attribute, which must be refused
        // like a wrong one.
        if (c.file.isNotEmpty())
            answer.setAttribute ("file", c.file);
        answer.addChildElement (FakePluginFormat::describe (juce::File (amp))[0].createXml().release());
        ASSERT_TRUE (answer.writeTo (answerTemplate));

        auto scanner = makeScanner();
        scanAndWait (*scanner, {}, true);
        EXPECT_EQ (result.names(), c.taken ? juce::StringArray ({ "amp" }) : juce::StringArray()) << c.format << " " << c.file;
        EXPECT_EQ (badList(), c.taken ? juce::StringArray() : juce::StringArray ({ bad (amp) })) << c.format << " " << c.file;
    }

    // Each run had its answer file to itself, and none is left behind.
    EXPECT_EQ (PluginScanner::getDataFolder().getNumberOfChildFiles (juce::File::findFiles, "probecon*"), 0);
}

TEST_F (PluginScannerTest, AnAnswerNamingAPluginCutInsideACharacterIsTaken)
{
    const auto amp = fake ("amp", {});
    const auto answerTemplate = PluginScanner::getDataFolder().getChildFile ("answer template");
    installScriptProbe ("cat '" + answerTemplate.getFullPathName() + "' > \"$4\"");

    // A VST3 name cut at 128 UTF-16 units inside an emoji keeps the pair's first half alone.
    auto description = FakePluginFormat::describe (juce::File (amp))[0];
    // Half a surrogate pair is no valid character by itself. It is expected back as U+FFFD, the
    // replacement character, and the file must stay off the bad list.
    description.name = "amp " + juce::String::charToString (0xd83c);
    juce::XmlElement answer ("probe");
    answer.setAttribute ("format", "Fake");
    answer.setAttribute ("file", amp);
    answer.addChildElement (description.createXml().release());
    ASSERT_TRUE (answer.writeTo (answerTemplate));

    auto scanner = makeScanner();
    scanAndWait (*scanner, {}, true);
    EXPECT_EQ (result.names(), juce::StringArray ({ "amp " + juce::String::charToString (0xfffd) }));
    EXPECT_TRUE (badList().isEmpty());
}

TEST_F (PluginScannerTest, ADamagedAnswerMakesTheFileBadAndTheScanEnds)
{
    using Tonvia::Test::DamagedXml;
    const auto amp = fake ("amp", {});
    const auto answerTemplate = PluginScanner::getDataFolder().getChildFile ("answer template");
    installScriptProbe ("cat '" + answerTemplate.getFullPathName() + "' > \"$4\"");

    // Each document must be given up as unreadable within the scan's waiting time. Unlike a probe
    // that cannot run, a damaged answer blames the file and lets the scan complete.
    for (const auto& document : { DamagedXml::looping ("probe"), DamagedXml::cut ("probe"), DamagedXml::deep ("probe") })
    {
        // The first 40 characters are enough to tell which document failed.
        SCOPED_TRACE (document.substr (0, 40));
        ASSERT_TRUE (DamagedXml::write (answerTemplate, document));

        auto scanner = makeScanner();
        scanAndWait (*scanner, {}, true);
        EXPECT_TRUE (result.completed);
        EXPECT_TRUE (result.found.isEmpty());
        EXPECT_EQ (badList(), juce::StringArray ({ bad (amp) }));
    }
}

TEST_F (PluginScannerTest, ATimedOutProbeTakesTheProcessesItStartedDown)
{
    const auto amp = fake ("amp", {});
    const auto helperId = PluginScanner::getDataFolder().getChildFile ("helper.pid");
    // The script starts a background process, notes its id and waits for it, so the probe is still
    // running at the time-out. Ending the shell alone would leave the helper asleep for its 600
    // seconds.
    installScriptProbe ("sleep 600 &\necho $! > '" + helperId.getFullPathName() + "'\nwait");

    auto scanner = makeScanner (PluginScanner::AllPlugins, 1000);
    scanAndWait (*scanner, {}, true);
    EXPECT_EQ (badList(), juce::StringArray ({ bad (amp) }));

    const auto helper = helperId.loadFileAsString().trim();
    // Without this check an empty id would make the stat file unreadable, and the helper would
    // count as ended although the script never ran properly.
    ASSERT_TRUE (helper.containsOnly ("0123456789") && helper.isNotEmpty()) << helper;

    // Gone, or a zombie waiting for its new parent to reap it.
    const auto ended = [&]
    {
        // The state letter follows the command name in brackets, and that name may itself contain
        // a bracket, hence the search for the last one. "123 (sleep) Z 1" leaves "Z 1".
        const auto stat = juce::File ("/proc/" + helper + "/stat").loadFileAsString();
        return stat.isEmpty() || stat.fromLastOccurrenceOf (")", false, false).trim().startsWithChar ('Z');
    };
    // Ten seconds is far below the helper's 600, so it cannot pass by simply running out.
    EXPECT_TRUE (Tonvia::Test::pumpMessagesUntil (ended, 10000));
}

TEST_F (PluginScannerTest, TwoScannersOfOneProcessNeverScanTogether)
{
    fake ("amp", {});
    // The delay stretches the first scan but stays below the 3000 ms time-out, so the file is
    // still listed.
    fake ("zz slow", { "delay 500" });
    auto first = makeScanner();
    auto second = makeScanner();

    ASSERT_TRUE (first->scan ({}, true));
    EXPECT_FALSE (second->scan ({}, true));
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return result.finishedCount == 1; }, Tonvia::Test::scanTimeoutMs));
    EXPECT_EQ (result.names(), juce::StringArray ({ "amp", "zz slow" }));

    scanAndWait (*second);
    EXPECT_EQ (result.names(), juce::StringArray ({ "amp", "zz slow" }));
}

TEST_F (PluginScannerTest, EndsAtOnceWithoutAUsableBadList)
{
    fake ("amp", {});
    const auto dataFolder = PluginScanner::getDataFolder();
    dataFolder.deleteRecursively();
    // A plain file where the folder should be means that no bad list can be created. The scan
    // still starts, since scanAndWait() asserts that, and then reports an end that is not
    // complete.
    dataFolder.replaceWithText ("not a folder");

    auto scanner = makeScanner();
    scanAndWait (*scanner);
    EXPECT_FALSE (result.completed);
    EXPECT_TRUE (result.found.isEmpty());
    // Takes the plain file away again so that later tests can have a folder at this path.
    dataFolder.deleteFile();
}

// Another process holds the machine-wide lock the way the scanner takes it.
class LockHolder
{
public:
    LockHolder()
    {
        const auto marker = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("locked");
        // A marker left by an earlier holder would report the lock as taken too soon.
        marker.deleteFile();
        // The child creates the marker only after flock() has returned, so the marker's existence
        // proves that the lock is held.
        holder.start (juce::File ("/usr/bin/python3"),
                      { "-c", "import fcntl, sys, time\n"
                              "f = open('/var/tmp/Vintor', 'a')\n"
                              "fcntl.flock(f, fcntl.LOCK_EX)\n"
                              "open(sys.argv[1], 'w').close()\n"
                              "time.sleep(600)\n",
                        marker.getFullPathName() });
        locked = Tonvia::Test::pumpMessagesUntil ([&] { return marker.exists(); }, 10000);
    }

    // The lock lasts as long as the child keeps its file open, so releasing it depends on this
    // member ending the child when it is destroyed.
    pluginmanager::SpawnedProcess holder;
    // Stays false if the child was not ready within ten seconds. Tests must check it first, or
    // they would scan without any lock against them.
    bool locked = false;
};

TEST_F (PluginScannerTest, RefusesToScanWhileAnotherProcessHoldsTheLock)
{
    fake ("amp", {});
    auto scanner = makeScanner();
    auto lock = std::make_unique<LockHolder>();
    ASSERT_TRUE (lock->locked);

    EXPECT_FALSE (scanner->scan ({}, true));
    // The log separates the two refusals: this message belongs to a scan already running in the
    // same process.
    EXPECT_FALSE (logLines().contains ("PluginScanner::scan() - ignored, already scanning"));

    lock.reset();
    scanAndWait (*scanner);
    EXPECT_EQ (result.names(), juce::StringArray ({ "amp" }));
}

// Records the order of the manager's calls as words, so that a test can compare the whole sequence
// at once.
class ManagerEvents : public pluginmanager::PluginManager::Listener
{
public:
    void availablePluginsChanged (juce::Array<juce::PluginDescription>) override { events.add ("list"); }
    void scanStarted() override { events.add ("started"); }
    void scanStopped() override { events.add ("stopped"); }
    void scanProgressChanged (const juce::String&, float, const juce::String&) override {}
    juce::StringArray events;
};

TEST_F (PluginScannerTest, ARefusedScanOfTheManagerStillEnds)
{
    juce::AudioProcessorGraph host;
    pluginmanager::PluginManager manager (host);
    ManagerEvents listener;
    manager.addListener (&listener);
    LockHolder lock;
    ASSERT_TRUE (lock.locked);

    manager.buildPluginList (true);
    manager.findNewPlugins();
    // Each of the two refused requests must still give "started", "stopped" and "list", so 2 x 3 =
    // 6 events are awaited.
    ASSERT_TRUE (Tonvia::Test::pumpMessagesUntil ([&] { return listener.events.size() == 6; }, Tonvia::Test::scanTimeoutMs));
    EXPECT_EQ (listener.events, juce::StringArray ({ "started", "stopped", "list", "started", "stopped", "list" }));
    // The listener is declared after the manager and so is destroyed before it; it has to be
    // removed while both exist.
    manager.removeListener (&listener);
}
} // namespace
