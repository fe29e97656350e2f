/*
 * Puts a checked reader, an atomic writer and a link-resolving location test behind one small
 * interface for chord-set files; write() ends by calling read() on what it stored.
 */
#include "Data/ChordSetXml.h"

#include "Utilities/AtomicFileWriter.h"
#include "Utilities/CheckedXmlReader.h"

#include <filesystem>

namespace Tonvia::Data
{
juce::Result ChordSetXml::read (const juce::File& file, std::unique_ptr<juce::XmlElement>& element)
{
    return Utilities::CheckedXmlReader::read (file, { maxFileSize, maxNesting }, element);
}

bool ChordSetXml::isInside (const juce::File& file, const juce::File& folder)
{
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist yet. An error on either
    // path counts as outside.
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
    // The read-back applies the size and nesting limits too, so an oversized document yields false
    // even after a successful write. Attribute order must match as well.
    return read (target, written).wasOk() && written->isEquivalentTo (&element, false);
}

void ChordSetXml::logSkipped (const juce::File& file, const juce::String& reason)
{
    juce::Logger::writeToLog ("Chord set " + file.getFullPathName() + " left alone: " + reason);
}
} // namespace Tonvia::Data
