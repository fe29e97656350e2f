#include "Data/ChordSetXml.h"

#include "Utilities/AtomicFileWriter.h"

#include <filesystem>
#include <string_view>

namespace Tonvia::Data
{
namespace
{
// The position just past the terminator, or the end when it is missing.
size_t skipPast (std::string_view text, size_t position, std::string_view terminator)
{
    const auto found = text.find (terminator, position);
    return found == std::string_view::npos ? text.size() : found + terminator.size();
}

// The deepest element nesting of a document, found without building it. Comments, character data,
// declarations and quoted attribute values are skipped, so that no text inside them counts as a tag.
int getNestingDepth (std::string_view text)
{
    int depth = 0;
    int deepest = 0;

    for (size_t i = 0; i < text.size();)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        const auto rest = text.substr (i);

        if (rest.starts_with ("<!--"))
            i = skipPast (text, i + 4, "-->");
        else if (rest.starts_with ("<![CDATA["))
            i = skipPast (text, i + 9, "]]>");
        else if (rest.starts_with ("<?"))
            i = skipPast (text, i + 2, "?>");
        else if (rest.starts_with ("<!"))
            i = skipPast (text, i + 2, ">");
        else if (rest.starts_with ("</"))
        {
            --depth;
            i = skipPast (text, i + 2, ">");
        }
        else
        {
            deepest = std::max (deepest, ++depth);
            char quote = 0;
            char previous = 0;

            for (++i; i < text.size(); ++i)
            {
                const auto c = text[i];

                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;

                previous = c;
            }

            if (previous == '/')
                --depth;

            ++i;
        }
    }

    return deepest;
}
} // namespace

juce::Result ChordSetXml::read (const juce::File& file, std::unique_ptr<juce::XmlElement>& element)
{
    element.reset();

    if (! file.existsAsFile())
        return juce::Result::fail ("not a file");

    if (file.getSize() > maxFileSize)
        return juce::Result::fail ("larger than 1 MiB");

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return juce::Result::fail ("cannot be read");

    if (static_cast<juce::int64> (data.getSize()) > maxFileSize)
        return juce::Result::fail ("larger than 1 MiB");

    return parse (data.toString(), element);
}

juce::Result ChordSetXml::parse (const juce::String& text, std::unique_ptr<juce::XmlElement>& element)
{
    element.reset();

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return juce::Result::fail ("holds a document type declaration");

    if (getNestingDepth ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }) > maxNesting)
        return juce::Result::fail ("nested deeper than " + juce::String (maxNesting) + " elements");

    juce::XmlDocument document (text);
    element = document.getDocumentElement();

    if (element == nullptr)
    {
        const auto error = document.getLastParseError();
        return juce::Result::fail ("not XML" + (error.isNotEmpty() ? ": " + error : juce::String()));
    }

    return juce::Result::ok();
}

bool ChordSetXml::isInside (const juce::File& file, const juce::File& folder)
{
    std::error_code error;
    const auto realFile = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);

    if (error)
        return false;

    const auto realFolder = std::filesystem::weakly_canonical (folder.getFullPathName().toStdString(), error);

    if (error)
        return false;

    return juce::File (realFile.string()).isAChildOf (juce::File (realFolder.string()));
}

bool ChordSetXml::write (const juce::XmlElement& element, const juce::File& target)
{
    if (! Utilities::AtomicFileWriter::write (target, element))
        return false;

    std::unique_ptr<juce::XmlElement> written;
    return read (target, written).wasOk() && written->isEquivalentTo (&element, false);
}

void ChordSetXml::logSkipped (const juce::File& file, const juce::String& reason)
{
    juce::Logger::writeToLog ("Chord set " + file.getFullPathName() + " left alone: " + reason);
}
} // namespace Tonvia::Data
