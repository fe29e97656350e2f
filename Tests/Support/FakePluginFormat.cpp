/*
 * Implements a plug-in format whose plug-ins are small text files with one behaviour per line.
 * write creates such a file, Behaviour::read parses it, and describe turns it into plug-in
 * descriptions. Scanning acts out the crash, hang, output and delay lines before it reports types,
 * while creation hands the parsed behaviour to a FakePluginInstance. The file is read again at
 * each of these steps, so rewriting it changes what the next call does.
 */
#include "Support/FakePluginFormat.h"

#include "Support/FakePluginInstance.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace Tonvia::Test
{
namespace
{
// Larger than the 64 KiB a Linux pipe holds by default, so writing this much to a pipe that nobody
// drains blocks the writer.
constexpr int chattyOutputBytes = 256 * 1024;
}

FakePluginFormat::Behaviour FakePluginFormat::Behaviour::read (const juce::File& file)
{
    Behaviour behaviour;
    if (! file.existsAsFile())
        return behaviour;

    // The file name serves until a "name" line replaces it. A missing file has returned before
    // this point, and createPluginInstance treats an empty name as a refusal.
    behaviour.name = file.getFileNameWithoutExtension();

    juce::StringArray lines;
    file.readLines (lines);

    for (const auto& line : lines)
    {
        // "name My Synth" splits at the first space into "name" and "My Synth". A line without a
        // space is all key and has an empty value, so a bare "inputs" means 0 buses.
        const auto key = line.upToFirstOccurrenceOf (" ", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf (" ", false, false).trim();

        if (key == "name")
            behaviour.name = value;
        else if (key == "maker")
            behaviour.maker = value;
        else if (key == "inputs")
            behaviour.inputBuses = value.getIntValue();
        else if (key == "outputs")
            behaviour.outputBuses = value.getIntValue();
        else if (key == "delay")
            behaviour.delayMilliseconds = value.getIntValue();

        // Flags are compared with the whole line, since some contain a space themselves; a
        // trailing blank would defeat the match. The |= keeps a flag set when later lines differ.
        behaviour.isInstrument |= line == "instrument";
        behaviour.twoTypes |= line == "two types";
        behaviour.strayTypes |= line == "stray types";
        behaviour.crash |= line == "crash";
        behaviour.hang |= line == "hang";
        behaviour.chatty |= line == "chatty";
        behaviour.failToCreate |= line == "fail to create";
        behaviour.bypass |= line == "bypass";
        behaviour.state |= line == "state";
        behaviour.impulses |= line == "impulses";
        behaviour.editor |= line == "editor";
    }

    return behaviour;
}

juce::File FakePluginFormat::write (const juce::File& folder, const juce::String& fileName, const juce::StringArray& behaviours)
{
    const auto file = folder.getChildFile (fileName + fileExtension);
    // The folder has to exist before the text is written; an earlier fake of the same name is
    // replaced.
    folder.createDirectory();
    file.replaceWithText (behaviours.joinIntoString ("\n") + "\n");
    return file;
}

juce::Array<juce::PluginDescription> FakePluginFormat::describe (const juce::File& file)
{
    const auto behaviour = Behaviour::read (file);

    juce::PluginDescription description;
    description.name = behaviour.name;
    description.descriptiveName = behaviour.name;
    description.pluginFormatName = formatName;
    description.category = behaviour.isInstrument ? "Synth" : "Effect";
    description.manufacturerName = behaviour.maker;
    description.version = "1.0";
    description.fileOrIdentifier = file.getFullPathName();
    description.lastFileModTime = file.getLastModificationTime();
    // The path hash gives a file the same id on each scan as long as it stays where it is.
    description.uniqueId = file.getFullPathName().hashCode();
    description.isInstrument = behaviour.isInstrument;
    description.numInputChannels = 2 * behaviour.inputBuses;
    description.numOutputChannels = 2 * behaviour.outputBuses;

    juce::Array<juce::PluginDescription> types { description };

    // Both types point at the same file, so the name suffix and the id raised by one are what tell
    // them apart.
    if (behaviour.twoTypes)
    {
        description.name << " 2";
        description.descriptiveName = description.name;
        ++description.uniqueId;
        types.add (description);
    }

    return types;
}

juce::String FakePluginFormat::getName() const { return formatName; }

void FakePluginFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& fileOrIdentifier)
{
    const juce::File file (fileOrIdentifier);
    if (! file.existsAsFile())
        return;

    const auto behaviour = Behaviour::read (file);

    // This ends the whole process, so a file with a "crash" line may only be scanned in a process
    // the test can lose. A "hang" line likewise never lets the call return.
    if (behaviour.crash)
        std::abort();

    while (behaviour.hang)
        std::this_thread::sleep_for (std::chrono::hours (1));

    if (behaviour.chatty)
        std::cout << std::string (chattyOutputBytes, 'x') << std::flush;

    std::this_thread::sleep_for (std::chrono::milliseconds (behaviour.delayMilliseconds));

    for (const auto& type : describe (file))
        results.add (std::make_unique<juce::PluginDescription> (type));

    // The strays follow the genuine types: one claims another format, one names no file. A file
    // with both "two types" and "stray types" therefore yields four results.
    if (behaviour.strayTypes)
    {
        auto foreign = describe (file)[0];
        foreign.pluginFormatName = "VST3";
        auto withoutFile = describe (file)[0];
        withoutFile.fileOrIdentifier.clear();
        results.add (std::make_unique<juce::PluginDescription> (foreign));
        results.add (std::make_unique<juce::PluginDescription> (withoutFile));
    }
}

bool FakePluginFormat::fileMightContainThisPluginType (const juce::String& fileOrIdentifier)
{
    return fileOrIdentifier.endsWith (fileExtension);
}

juce::String FakePluginFormat::getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier)
{
    return juce::File (fileOrIdentifier).getFileNameWithoutExtension();
}

// A rewritten file is not reported as changed, even though its description records a modification
// time.
bool FakePluginFormat::pluginNeedsRescanning (const juce::PluginDescription&) { return false; }

bool FakePluginFormat::doesPluginStillExist (const juce::PluginDescription& description)
{
    return juce::File (description.fileOrIdentifier).existsAsFile();
}

bool FakePluginFormat::canScanForPlugins() const { return true; }
bool FakePluginFormat::isTrivialToScan() const { return false; }

juce::StringArray FakePluginFormat::searchPathsForPlugins (const juce::FileSearchPath& directoriesToSearch, bool recursive, bool)
{
    juce::StringArray files;

    for (const auto& folder : directoriesToSearch.findChildFiles (juce::File::findFiles, recursive, juce::String ("*") + fileExtension))
        files.add (folder.getFullPathName());

    // Directory listings come in no fixed order; sorting makes the scan order repeatable.
    files.sort (false);
    return files;
}

juce::FileSearchPath FakePluginFormat::getDefaultLocationsToSearch() { return {}; }

// This fits createPluginInstance, which calls back before it returns.
bool FakePluginFormat::requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const { return false; }

void FakePluginFormat::createPluginInstance (const juce::PluginDescription& description, double, int, PluginCreationCallback callback)
{
    const auto behaviour = Behaviour::read (juce::File (description.fileOrIdentifier));

    // The name is empty when the file is gone or its "name" line has no value; either way the
    // caller gets a null instance and an error text.
    if (behaviour.name.isEmpty() || behaviour.failToCreate)
    {
        callback (nullptr, "The fake plug-in refuses to be created");
        return;
    }

    callback (std::make_unique<FakePluginInstance> (description, behaviour), {});
}
} // namespace Tonvia::Test
