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
    // Judged by the permission bits: the access check passes every file for the super-user.
    using std::filesystem::perms;
    std::error_code error;
    const auto permissions = std::filesystem::status (target.getFullPathName().toStdString(), error).permissions();

    if (target.exists() && (error || (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none))
        return false;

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
