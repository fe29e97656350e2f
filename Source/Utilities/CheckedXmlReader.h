#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace Tonvia::Utilities
{
/** Reads XML documents that come from a user's folders, checking each one before the
    framework's parser sees it.

    That parser trusts its input: it reads past the end of a cut UTF-8 sequence or a broken
    character reference, can loop for ever on a processing instruction inside an element, and
    recurses once per level of nesting. So a document reaches it only when it is valid UTF-8
    without NUL bytes, within a size bound, and well formed in the plain XML that the system
    writes: elements with quoted attributes, text, comments, character data and a leading XML
    declaration, nested no deeper than a bound, with no references but the predefined entities
    and characters. Document type declarations and every other processing instruction are refused.

    What the framework itself writes reads back: a leading UTF-8 byte-order mark is skipped, as the
    framework's file parser does, and a reference to a lone surrogate (the framework's way of
    writing half of a pair) is read as U+FFFD, so no parsed text holds invalid UTF-8.
*/
class CheckedXmlReader
{
public:
    /** The bounds a document must keep; each reader sets its own. */
    struct Limits
    {
        /** Larger documents are refused unread. */
        juce::int64 maxBytes;

        /** Deepest element nesting accepted; the root alone is a nesting of 1. */
        int maxNesting;
    };

    /** Whether the document's bytes pass the checks; the failure gives the reason. */
    static juce::Result check (std::string_view document, const Limits& limits);

    /** Checks the bytes and parses them; on failure the element stays empty and the result
        gives the reason. */
    static juce::Result parse (std::string_view document, const Limits& limits, std::unique_ptr<juce::XmlElement>& element);

    /** Reads a file and parses it as parse does; a file larger than the bound is not read. */
    static juce::Result read (const juce::File& file, const Limits& limits, std::unique_ptr<juce::XmlElement>& element);
};
} // namespace Tonvia::Utilities
