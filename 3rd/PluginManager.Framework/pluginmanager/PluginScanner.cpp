/*
 * Runs a plug-in scan on a background thread and turns the XML answers of a separate probe process
 * into plug-in descriptions. scan() takes a lock file, copies the settings into the thread object
 * and starts it; run() goes through the formats, scanFormat() steps through one format's files,
 * and the known-plug-in list calls CustomScanner for a file that needs probing. Results and
 * progress reach the listeners as messages posted to the message thread. Once run() has its owner,
 * each way out passes through endScan(), since a lock or scanning flag left behind would block
 * later scans. Writing a result to the cache is left to the listener.
 */
#include "pluginmanager/PluginScanner.h"

#include "pluginmanager/MyPluginDirectoryScanner.h"
#include "pluginmanager/SpawnedProcess.h"
#include "Utilities/AtomicFileWriter.h"
#include "Utilities/CheckedXmlReader.h"
#include "Utilities/ScopedFileLock.h"

#include <cmath>

namespace pluginmanager
{
namespace
{
constexpr juce::int64 logSizeLimit = 131072;
// Multiplies the time-out of a file whose name contains "WaveShell": the default 20000 ms becomes
// 80000 ms.
constexpr int waveShellTimeoutFactor = 4;
// How long the destructor waits for the scan thread. A running probe does not use this time up,
// because its wait polls the stop request.
constexpr int threadStopTimeoutMilliseconds = 5000;

// The cache and a probe's answer are a root of plug-in description elements without children;
// a list of many thousand plug-ins stays far below these bounds.
constexpr Tonvia::Utilities::CheckedXmlReader::Limits pluginListLimits { 32 << 20, 4 };

// The shell's codes for a program it could not find or run.
constexpr int cannotExecuteExitCode = 126;
constexpr int notFoundExitCode = 127;

// A file the user's folder holds, parsed only when it passes the checks; null otherwise.
std::unique_ptr<juce::XmlElement> readPluginList (const juce::File& file)
{
    // The pointer stays null unless the reader fills it, so callers test the pointer and need no
    // separate status.
    std::unique_ptr<juce::XmlElement> xml;
    Tonvia::Utilities::CheckedXmlReader::read (file, pluginListLimits, xml);
    return xml;
}

// The machine-wide scan lock, where every user's scanner finds it.
juce::File getScanLockFile()
{
    const juce::File shared ("/var/tmp");
    return (shared.isDirectory() ? shared : juce::File ("/tmp")).getChildFile ("Vintor");
}

// Decides whether a scanned type goes into the result. A type refused here is recorded by run() in
// the bad list, so its file is skipped by later scans that keep that list.
bool isKeptBySearchType (int searchType, const juce::PluginDescription& description)
{
    switch (searchType)
    {
        case PluginScanner::AllPlugins: return true;
        case PluginScanner::EffectsOnly: return ! description.isInstrument;
        case PluginScanner::InstrumentsOnly: return description.isInstrument;
        default: return false;
    }
}

juce::String describeSuitablePlugin (const juce::PluginDescription& d)
{
    return "Adding suitable plugin: "
         + juce::StringArray { d.pluginFormatName, d.fileOrIdentifier, d.category,
                               d.manufacturerName, d.descriptiveName, d.version }
               .joinIntoString (" | ")
         + " | shared=" + juce::String (d.hasSharedContainer ? 1 : 0)
         + " | instr=" + juce::String (d.isInstrument ? 1 : 0)
         + " | input=" + juce::String (d.numInputChannels)
         + " | output=" + juce::String (d.numOutputChannels)
         + " | uid=0x" + juce::String::toHexString (d.uniqueId);
}

// One bad string per line, in file order; a missing file gives an empty list. Lines of blanks are
// kept and duplicates are matched with case, because the entries are later compared as exact text.
juce::StringArray readBadList()
{
    juce::StringArray lines;
    const auto file = PluginScanner::getFileBadPlugins();
    if (file.existsAsFile())
        file.readLines (lines);

    lines.removeEmptyStrings (false);
    lines.removeDuplicates (false);
    return lines;
}

// Replaced whole: a reader sees the old list or the new one, never a cut one.
void writeBadList (const juce::StringArray& badStrings)
{
    // An empty list still writes an empty file, so the file goes on existing after a scan that
    // rejected nothing.
    juce::String text;
    for (const auto& line : badStrings)
        text << line << "\r\n";

    const auto file = PluginScanner::getFileBadPlugins();
    // Clears a read-only mark first, which could otherwise make the replacement fail. A failed
    // write does not end the scan: the result is still posted.
    file.setReadOnly (false);
    const auto written = Tonvia::Utilities::AtomicFileWriter::write (file, text);
    jassertquiet (written);
}
} // namespace

//==============================================================================
PluginScanner::PluginScanner (juce::AudioPluginFormatManager& formatManager, SearchType type, int probeTimeoutMilliseconds)
    : scanThread (formatManager),
      formatTypes { { "VST", VST }, { "VST3", VST3 }, { "AudioUnit", AudioUnit }, { "LV2", LV2 } },
      logger (getFileLog(), juce::String ("Tonvia 3") + "PluginScanner", logSizeLimit),
      searchType (type),
      probeTimeout (probeTimeoutMilliseconds)
{
    log ("Bad plugins path: " + getFileBadPlugins().getFullPathName());
    log ("Cache path: " + getFileCachedPlugins().getFullPathName());
    log ("Search type: " + juce::String (static_cast<int> (searchType)));
    log ("Trying to find probe tool at: " + getFileProbeTool().getFullPathName());

    // Decided once for the scanner's lifetime. If the file neither exists nor can be created,
    // run() ends with an empty, not completed result before it looks at any format.
    const auto badList = getFileBadPlugins();
    badListUsable = badList.existsAsFile() || badList.create().wasOk();
}

PluginScanner::~PluginScanner()
{
    // The abort flag and the thread's own exit flag, which stopThread sets, both make shouldStop()
    // true. That ends the wait for a running probe as well as the loops over files and formats.
    if (scanning)
        abortRequested = true;

    scanThread.stopThread (threadStopTimeoutMilliseconds);
}

// The order matters: refuse while busy, take the lock, raise the flag, wait for the old thread,
// and only then change the data the thread reads. A refused call changes nothing and posts nothing
// to the listeners.
bool PluginScanner::scan (const juce::Array<juce::PluginDescription>& knownPlugins, bool clearBadList)
{
    if (scanning)
    {
        log ("PluginScanner::scan() - ignored, already scanning");
        return false;
    }

    // Excludes every other scanner, in this process or another.
    auto lock = std::make_unique<Tonvia::Utilities::ScopedFileLock> (getScanLockFile(), Tonvia::Utilities::ScopedFileLock::Wait::never);
    // The local lock object is destroyed on return and the scanning flag was never raised, so a
    // later call can simply try again.
    if (! lock->isLocked())
        return false;

    // The member keeps the lock beyond this function; endScan() gives it up on the scan thread.
    scanLock = std::move (lock);
    scanning = true;
    abortRequested = false;
    log ("PluginScanner::scan() - spinning up thread");

    // The previous scan clears its flag a moment before its thread ends.
    scanThread.waitForThreadToExit (-1);

    // These are copies made before the thread starts, so the running scan reads its own paths,
    // slots and known plug-ins and needs no lock for them.
    scanThread.searchType = searchType;
    scanThread.scanner = this;
    scanThread.knownPlugins = knownPlugins;
    scanThread.clearBadList = clearBadList;
    scanThread.searchPaths = searchPaths;
    scanThread.formatTypes = formatTypes;
    scanThread.startThread();
    return true;
}

void PluginScanner::setSearchPath (ePluginType type, const juce::FileSearchPath& path)
{
    searchPaths[type] = path;
}

juce::FileSearchPath PluginScanner::getSearchPath (ePluginType type) const
{
    // A look-up with find leaves the map unchanged, where the index operator would insert an empty
    // path and could not be used in a const method.
    const auto found = searchPaths.find (type);
    return found != searchPaths.end() ? found->second : juce::FileSearchPath();
}

void PluginScanner::setFormatType (const juce::String& formatName, ePluginType type)
{
    formatTypes[formatName] = type;
}

void PluginScanner::addListener (Listener* listener)
{
    listeners.add (listener);
}

void PluginScanner::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
bool PluginScanner::loadFromCache (juce::Array<juce::PluginDescription>& list)
{
    // Cleared before any check, so a false return leaves an empty list and not the caller's old
    // content.
    list.clear();
    const auto file = getFileCachedPlugins();
    file.setReadOnly (false);

    if (! file.existsAsFile())
        return false;

    const auto xml = readPluginList (file);
    // A root without children counts as no cache, the same as a missing file or another root tag.
    if (xml == nullptr || ! xml->hasTagName ("cachedPlugins") || xml->getNumChildElements() == 0)
        return false;

    for (const auto* child : xml->getChildIterator())
    {
        juce::PluginDescription description;
        // An element that does not load is passed over and the others are kept. The result can
        // therefore be true with an empty list, when children exist but none of them loads.
        if (description.loadFromXml (*child))
            list.add (description);
    }

    return true;
}

bool PluginScanner::saveToCache (const juce::Array<juce::PluginDescription>& list)
{
    const auto file = getFileCachedPlugins();
    file.setReadOnly (false);

    // The root takes ownership of the released elements. An empty list writes a root without
    // children, for which loadFromCache() then returns false.
    juce::XmlElement root ("cachedPlugins");
    for (const auto& description : list)
        root.addChildElement (description.createXml().release());

    return Tonvia::Utilities::AtomicFileWriter::write (file, root);
}

juce::String PluginScanner::getBadPluginString (const juce::String& formatName, const juce::String& fileOrIdentifier)
{
    // Format "VST3" and file "/p/A.vst3" give "VST3./p/A.vst3". The string is compared whole and
    // never split, so full stops in the path do no harm.
    return formatName + "." + fileOrIdentifier;
}

juce::File PluginScanner::getDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tonvia Music")
        .getChildFile ("Tonvia 3");
}

juce::File PluginScanner::getFileCachedPlugins() { return getDataFolder().getChildFile ("plugins.cache"); }
juce::File PluginScanner::getFileBadPlugins() { return getDataFolder().getChildFile ("plugins.ignore"); }
juce::File PluginScanner::getFileLog() { return getDataFolder().getChildFile ("plugins.log"); }
juce::File PluginScanner::getFileProbeTool() { return getDataFolder().getChildFile ("Vintor"); }
juce::File PluginScanner::getProbeConnectionFile() { return getDataFolder().getChildFile ("probecon.con"); }

//==============================================================================
void PluginScanner::log (const juce::String& message)
{
    logger.logMessage (message);
}

bool PluginScanner::shouldStop() const
{
    // Polled from the scan thread between files and, through the function given to CustomScanner,
    // while a probe runs.
    return abortRequested || scanThread.threadShouldExit();
}

void PluginScanner::postProgress (const juce::String& formatName, float progress, const juce::String& nextFile)
{
    // The message runs later, when the scanner may be gone: the weak reference then turns it into
    // nothing. Name, progress and file are captured by value because the scan thread has moved on
    // by then.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<PluginScanner> (this), formatName, progress, nextFile]
    {
        if (auto* self = weak.get())
            self->listeners.call ([&] (Listener& l) { l.scanProgress (formatName, progress, nextFile); });
    });
}

void PluginScanner::postFinished (const juce::Array<juce::PluginDescription>& found, bool completed)
{
    // The list is copied into the message, since the scan thread's own result is destroyed when
    // run() returns.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<PluginScanner> (this), found, completed]
    {
        if (auto* self = weak.get())
            self->listeners.call ([&] (Listener& l) { l.scanFinished (found, completed); });
    });
}

void PluginScanner::endScan()
{
    // Released first: once scanning is clear, the next scan may take the lock on another thread.
    scanLock.reset();
    scanning = false;
}

//==============================================================================
PluginScanner::AsyncScanningThread::AsyncScanningThread (juce::AudioPluginFormatManager& formatManager)
    : juce::Thread ("AsyncScanningThread"),
      formats (formatManager)
{
}

void PluginScanner::AsyncScanningThread::run()
{
    // Without an owner there is no lock or flag to give back, so the thread just ends.
    auto* owner = scanner.get();
    if (owner == nullptr)
        return;

    owner->log ("PluginScanner::scan() - start");

    // An exit request this early ends the scan without posting a result; the lock and the flag are
    // still released.
    if (threadShouldExit())
    {
        owner->log ("PluginScanner::scan() - aborted immediately after launch");
        owner->endScan();
        return;
    }

    if (! owner->badListUsable)
    {
        owner->postFinished ({}, false);
        owner->endScan();
        owner->log ("PluginScanner::scan() - finished, can't scan");
        return;
    }

    juce::KnownPluginList list;
    // The stop function holds a plain pointer to the owner and is called on this thread, while the
    // probe is waited for and after it fails.
    auto customScanner = std::make_unique<CustomScanner> (owner->probeTimeout, [owner] { return owner->shouldStop(); });
    // The list takes ownership of the scanner two lines on. The reference stays valid because the
    // list lives until run() returns, and through it the rejected files and the probe's state are
    // read back.
    auto& custom = *customScanner;
    list.setCustomScanner (std::move (customScanner));

    // A cleared list starts empty and is replaced at the end, so a scan that cannot probe
    // leaves the old one in place.
    auto badSet = clearBadList ? juce::StringArray() : readBadList();

    for (auto* format : formats.getFormats())
    {
        // A format without a slot is passed over until setFormatType() gives it one.
        const auto type = formatTypes.find (format->getName());
        if (type == formatTypes.end())
            continue;

        const auto path = searchPaths[type->second];
        // A format passed over here adds nothing to the result, not even its known plug-ins,
        // because scanFormat() is what carries those over.
        if (! format->canScanForPlugins() || path.getNumPaths() == 0)
            continue;

        owner->log ("Starting scan: " + format->getName() + ": " + path.toString());
        scanFormat (*owner, *format, path, list, badSet, custom);

        // scanFormat() leaves only its own loop on these conditions, so they are tested again to
        // keep the next format from starting.
        if (owner->shouldStop() || custom.isProbeUnavailable())
            break;
    }

    // Without a probe nothing was learnt about any file: the scan is not complete, and the
    // bad list stays as it was, so the files are probed once the probe is installed.
    if (custom.isProbeUnavailable())
    {
        owner->log ("The probe tool could not be started: " + getFileProbeTool().getFullPathName());
        owner->postFinished ({}, false);
        owner->endScan();
        owner->log ("PluginScanner::scan() - finished, can't scan");
        return;
    }

    // Taken once, after the last file. A stopped scan goes on from here too: what it found is
    // posted with completed false, and the bad strings gathered so far are written.
    const auto completed = ! owner->shouldStop();

    juce::Array<juce::PluginDescription> result;
    for (const auto& type : list.getTypes())
    {
        // The search type is applied after probing, since whether a type is an instrument is known
        // only from its description. With EffectsOnly, an instrument in "/p/S.vst3" is left out of
        // the result and recorded as "VST3./p/S.vst3".
        if (isKeptBySearchType (searchType, type))
        {
            result.add (type);
            owner->log (describeSuitablePlugin (type));
        }
        else
        {
            const auto bad = getBadPluginString (type.pluginFormatName, type.fileOrIdentifier);
            badSet.addIfNotAlreadyThere (bad);
            owner->log ("Unsuitable plugin: " + bad);
        }
    }

    // The files CustomScanner rejected are added to those refused by type. The list holds an entry
    // once, even when several types of one file were refused.
    for (const auto& bad : custom.getBadPlugins())
    {
        badSet.addIfNotAlreadyThere (bad);
        owner->log ("Bad plugin: " + bad);
    }

    writeBadList (badSet);
    owner->postFinished (result, completed);
    owner->endScan();
    owner->log ("PluginScanner::scan() - finished");
}

void PluginScanner::AsyncScanningThread::scanFormat (PluginScanner& owner,
                                                     juce::AudioPluginFormat& format,
                                                     const juce::FileSearchPath& path,
                                                     juce::KnownPluginList& list,
                                                     const juce::StringArray& badSet,
                                                     const CustomScanner& custom)
{
    MyPluginDirectoryScanner directoryScanner (list, format, path, true, {}, false);
    const auto formatName = format.getName();

    while (directoryScanner.getNextIndex() > 0)
    {
        // Fetched before the step below, as the directory scanner then moves on and getNextFile()
        // names the following file, the one reported with the progress.
        const auto file = directoryScanner.getNextFile();
        auto known = false;

        // Every known type of the file is carried over: a shell file holds several.
        for (const auto& description : knownPlugins)
        {
            // Both format and file must match, so a file known under one format is still probed
            // for another.
            if (description.pluginFormatName == formatName && description.fileOrIdentifier == file)
            {
                if (! known)
                    owner.log ("Skipping " + formatName + " " + file);

                list.addType (description);
                known = true;
            }
        }

        // A known file is carried over even if it is also in the bad list. That happens when one
        // file holds a type the search keeps and another it refuses: the refused one puts the file
        // in the bad list, and the kept one must not vanish at the next scan.
        if (known || badSet.contains (getBadPluginString (formatName, file)))
        {
            if (! directoryScanner.skipNextFile())
                break;
        }
        else
        {
            juce::String name;
            if (! directoryScanner.scanNextFile (false, name))
                break;
        }

        const auto progress = directoryScanner.getProgress();
        // A NaN or infinite progress is not posted, so listeners receive numbers they can display.
        if (std::isfinite (progress))
            owner.postProgress (formatName, progress, directoryScanner.getNextFile());

        if (owner.shouldStop() || custom.isProbeUnavailable())
            break;
    }
}

//==============================================================================
PluginScanner::CustomScanner::CustomScanner (int probeTimeoutMilliseconds, std::function<bool()> stopRequested)
    : probeTimeout (probeTimeoutMilliseconds),
      shouldStop (std::move (stopRequested))
{
}

// Called by the known-plug-in list when a file is to be scanned, in place of loading the plug-in
// in this process. A false return has two meanings, rejected or not examined, and the bad strings
// tell them apart.
bool PluginScanner::CustomScanner::findPluginTypesFor (juce::AudioPluginFormat& format,
                                                       juce::OwnedArray<juce::PluginDescription>& result,
                                                       const juce::String& fileOrIdentifier)
{
    if (probeUnavailable)
        return false;

    // The own-plug-in test comes first, so such a file never starts a probe and falls through to
    // be recorded as bad.
    if (! isOwnPlugin (fileOrIdentifier) && loadPlugin (format, fileOrIdentifier, result, probeTimeout))
        return true;

    // A probe cut short by the stop request, or one that could not run, says nothing about the file.
    if (! shouldStop() && ! probeUnavailable)
        badPlugins.addIfNotAlreadyThere (getBadPluginString (format.getName(), fileOrIdentifier));

    return false;
}

// One run of the probe: start it with the path of a fresh answer file, wait, read and delete the
// answer, then check that it belongs to this request before taking its types.
bool PluginScanner::CustomScanner::loadPlugin (juce::AudioPluginFormat& format,
                                               const juce::String& fileOrIdentifier,
                                               juce::OwnedArray<juce::PluginDescription>& result,
                                               int timeoutMilliseconds)
{
    // An answer file of this run alone: a stale answer, or another probe's, is never read as this one's.
    const auto answer = getDataFolder().getChildFile ("probecon-" + juce::Uuid().toString() + ".con");

    SpawnedProcess probe;
    // A failed start concerns the probe and not the file, so it sets the flag that ends the whole
    // scan instead of rejecting the file.
    if (! probe.start (getFileProbeTool(), { format.getName(), fileOrIdentifier, probeAnswerOption, answer.getFullPathName() }))
    {
        probeUnavailable = true;
        return false;
    }

    // The name is matched without regard to case, anywhere in the path or identifier.
    const auto timeout = fileOrIdentifier.containsIgnoreCase ("WaveShell") ? timeoutMilliseconds * waveShellTimeoutFactor
                                                                           : timeoutMilliseconds;

    // The wait ends when the probe exits, the time runs out or a stop is requested. An answer is
    // read only after an exit, since a probe cut short may have written just part of it.
    const auto ending = probe.waitForExit (timeout, shouldStop);
    const auto xml = ending == SpawnedProcess::Ending::exited ? readPluginList (answer) : nullptr;
    // Deleted whatever the ending, so a probe that timed out leaves no answer file behind; the
    // parsed XML is already in memory.
    answer.deleteFile();

    // The exit code counts only when there is no readable answer. A probe that answers and then
    // exits with 127 is judged by its answer.
    if (xml == nullptr && ending == SpawnedProcess::Ending::exited
        && (probe.getExitCode() == cannotExecuteExitCode || probe.getExitCode() == notFoundExitCode))
        probeUnavailable = true;

    // The answer must repeat the requested format and file exactly; otherwise nothing is taken
    // from it.
    if (xml == nullptr || ! xml->hasTagName ("probe")
        || xml->getStringAttribute ("format") != format.getName()
        || xml->getStringAttribute ("file") != fileOrIdentifier)
        return false;

    // The caller's array may already hold entries, so success is measured by growth. With 2
    // entries before and an answer of three types, one of them of another format, it ends at 4 and
    // the result is true.
    const auto countBefore = result.size();

    for (const auto* child : xml->getChildIterator())
    {
        auto description = std::make_unique<juce::PluginDescription>();

        if (description->loadFromXml (*child)
            && description->pluginFormatName == format.getName()
            && description->fileOrIdentifier.isNotEmpty())
            result.add (std::move (description));
    }

    return result.size() > countBefore;
}

bool PluginScanner::CustomScanner::isOwnPlugin (const juce::String& fileOrIdentifier)
{
    // The first test looks at the whole path, folder names included, and minds case. The second
    // covers LV2, where plug-ins are identified by a URI and not by a file path.
    return fileOrIdentifier.contains ("Tonvia 3") || fileOrIdentifier.startsWith (PLUGINMANAGER_OWN_LV2_URI);
}
} // namespace pluginmanager
