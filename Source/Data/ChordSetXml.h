#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Tonvia::Data
{
/** One parsed user chord-set file, and the guarded reading and writing of such files.

    The files come from outside (imports, shared folders), so they are checked before they are
    parsed (Utilities::CheckedXmlReader): bounded size and nesting, valid UTF-8, no document type
    declarations or stray processing instructions; nothing outside the document is ever resolved.
*/
struct ChordSetXml
{
    /** The file the element was read from. */
    juce::File file;

    /** Its root element. */
    std::unique_ptr<juce::XmlElement> xml;

    /** Larger files are refused unread. */
    static constexpr juce::int64 maxFileSize = 1 << 20;

    /** Deepest element nesting accepted; a chord set needs three levels. */
    static constexpr int maxNesting = 8;

    /** Reads and parses a file; on failure the element stays empty and the result gives the reason. */
    static juce::Result read (const juce::File& file, std::unique_ptr<juce::XmlElement>& element);

    /** Whether the file's real location, symbolic links resolved, lies inside the folder's. */
    static bool isInside (const juce::File& file, const juce::File& folder);

    /** Writes the element through a temporary file and reads it back; true only when the target
        now holds an equivalent document. A read-only target is left alone.
    */
    static bool write (const juce::XmlElement& element, const juce::File& target);

    /** Logs a file that is left alone, with its path and the reason. */
    static void logSkipped (const juce::File& file, const juce::String& reason);
};
} // namespace Tonvia::Data
