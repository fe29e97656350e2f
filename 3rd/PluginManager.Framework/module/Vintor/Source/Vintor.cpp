#include "Vintor.h"

#include "pluginmanager/PluginScanner.h"
#include "Utilities/AtomicFileWriter.h"

namespace pluginmanager
{
namespace
{
juce::String withoutQuotes (const juce::String& argument)
{
    if (argument.length() >= 2 && argument.startsWithChar ('"') && argument.endsWithChar ('"'))
        return argument.substring (1, argument.length() - 1);

    return argument;
}

// This maker's chain plug-ins hang hosts that list them: the probe then never answers,
// so the scanner's time-out records the file as bad.
bool isWithheld (const juce::PluginDescription& type)
{
    return type.manufacturerName.equalsIgnoreCase ("Brevan Audio") && type.name.containsIgnoreCase ("Chain");
}
} // namespace

const juce::String Vintor::getApplicationName() { return "Vintor"; }
const juce::String Vintor::getApplicationVersion() { return "1.0.0"; }
bool Vintor::moreThanOneInstanceAllowed() { return true; }
void Vintor::shutdown() {}
void Vintor::anotherInstanceStarted (const juce::String&) {}
void Vintor::systemRequestedQuit() {}

void Vintor::initialise (const juce::String&)
{
    juce::XmlElement root ("probe");
    addProbeFormats (formatManager);

    // The arguments arrive as the scanner passed them, so blanks, tabs and quotes inside
    // a path survive.
    const auto arguments = getCommandLineParameterArray();
    auto answer = PluginScanner::getProbeConnectionFile();
    const auto namesAnswer = arguments.size() == 4 && arguments[2] == PluginScanner::probeAnswerOption && juce::File::isAbsolutePath (arguments[3]);

    if (namesAnswer)
        answer = juce::File (arguments[3]);

    if (arguments.size() == 2 || namesAnswer)
    {
        const auto formatName = withoutQuotes (arguments[0]);
        const auto fileOrIdentifier = withoutQuotes (arguments[1]);
        root.setAttribute ("format", formatName);
        root.setAttribute ("file", fileOrIdentifier);

        juce::OwnedArray<juce::PluginDescription> found;
        loadPlugin (formatName, fileOrIdentifier, found);

        for (const auto* type : found)
        {
            if (isWithheld (*type))
                return;

            root.addChildElement (type->createXml().release());
        }
    }

    // Replaces the answer as a whole, never appending to an old one.
    Tonvia::Utilities::AtomicFileWriter::write (answer, root);
    quit();
}

bool Vintor::loadPlugin (const juce::String& formatName, const juce::String& fileOrIdentifier,
                         juce::OwnedArray<juce::PluginDescription>& results)
{
    for (auto* format : formatManager.getFormats())
    {
        if (format->getName() == formatName)
        {
            format->findAllTypesForFile (results, fileOrIdentifier);
            return true;
        }
    }

    return false;
}
} // namespace pluginmanager
