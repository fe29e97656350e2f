#include "Utilities/CheckedXmlReader.h"

#include "Utilities/WellFormedUtf8.h"

namespace Tonvia::Utilities
{
namespace
{
// One pass over the markup, keeping only the depth: the framework's parser then meets the same
// structure, so its recursion stays within the nesting found here.
class MarkupScanner
{
public:
    MarkupScanner (std::string_view textToScan, int nestingLimit) : text (textToScan), maxNesting (nestingLimit) {}

    juce::Result scan()
    {
        skipDeclaration();

        while (position < text.size() && failure.isEmpty())
        {
            if (text[position] == '<')
                scanMarkup();
            else if (text[position] != '&')
                ++position;
            else if (! scanReference())
                failure = "holds a malformed character or entity reference";
        }

        if (failure.isEmpty() && depth != 0)
            failure = "ends inside an element";

        return failure.isEmpty() ? juce::Result::ok() : juce::Result::fail (failure);
    }

private:
    bool startsWith (std::string_view prefix) const { return text.substr (position).starts_with (prefix); }

    static bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameChar (char c)
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.'
               || static_cast<unsigned char> (c) >= 0x80;
    }

    void skipSpaces()
    {
        while (position < text.size() && isSpace (text[position]))
            ++position;
    }

    // Moves past the opening and then past the terminator, which the opening never overlaps (as
    // in "<!-->"); false, staying put, when the terminator is missing.
    bool skipPast (std::string_view opening, std::string_view terminator)
    {
        const auto found = text.find (terminator, position + opening.size());

        if (found == std::string_view::npos)
            return false;

        position = found + terminator.size();
        return true;
    }

    // One of the five predefined entities, or a character reference. The parser steps over the
    // character after a broken reference, which may be the end of its text or a closing quote.
    bool scanReference()
    {
        const auto end = text.find (';', position);

        if (end == std::string_view::npos)
            return false;

        const auto body = text.substr (position + 1, end - position - 1);
        position = end + 1;

        for (const auto* entity : { "amp", "lt", "gt", "quot", "apos" })
            if (body == entity)
                return true;

        return isCharacterReference (body);
    }

    // "#" and decimal digits or "#x" and hex digits, as many as the parser takes, naming a
    // character other than NUL. A lone surrogate is how the framework writes half of a pair (a
    // name cut inside one), so it is read, and replaced after parsing.
    static bool isCharacterReference (std::string_view body)
    {
        if (! body.starts_with ("#"))
            return false;

        const auto hex = body.starts_with ("#x") || body.starts_with ("#X");
        const auto digits = body.substr (hex ? 2 : 1);

        if (digits.empty() || digits.size() > (hex ? 8u : 12u))
            return false;

        uint64_t codePoint = 0;

        for (const auto c : digits)
        {
            const auto value = hex ? juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (c))
                                   : (c >= '0' && c <= '9' ? c - '0' : -1);

            if (value < 0)
                return false;

            codePoint = codePoint * (hex ? 16u : 10u) + static_cast<uint64_t> (value);
        }

        return codePoint != 0 && codePoint <= 0x10ffff;
    }

    void skipDeclaration()
    {
        skipSpaces();

        if (startsWith ("<?xml") && position + 5 < text.size() && (isSpace (text[position + 5]) || text[position + 5] == '?')
            && ! skipPast ("<?xml", "?>"))
            failure = "holds an unterminated XML declaration";
    }

    void scanMarkup()
    {
        if (startsWith ("<!--"))
            expectPast ("<!--", "-->", "holds an unterminated comment");
        else if (startsWith ("<![CDATA["))
            expectPast ("<![CDATA[", "]]>", "holds unterminated character data");
        else if (startsWith ("<?"))
            failure = "holds a processing instruction";
        else if (startsWith ("<!"))
            failure = "holds a document type declaration";
        else if (startsWith ("</"))
            scanEndTag();
        else
            scanStartTag();
    }

    void expectPast (std::string_view opening, std::string_view terminator, const char* reason)
    {
        if (! skipPast (opening, terminator))
            failure = reason;
    }

    void scanEndTag()
    {
        const auto end = text.find ('>', position);

        if (depth == 0 || end == std::string_view::npos || text.find ('<', position + 1) < end)
        {
            failure = "not well-formed XML";
            return;
        }

        --depth;
        position = end + 1;
    }

    bool scanName()
    {
        const auto start = position;

        while (position < text.size() && isNameChar (text[position]))
            ++position;

        return position > start;
    }

    // name = "value" or name = 'value'; a value holds no '<', and only whole references.
    bool scanAttribute()
    {
        scanName();
        skipSpaces();

        if (position >= text.size() || text[position] != '=')
            return false;

        ++position;
        skipSpaces();

        if (position >= text.size() || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];

        while (position < text.size() && text[position] != quote && text[position] != '<')
        {
            if (text[position] != '&')
                ++position;
            else if (! scanReference())
                return false;
        }

        if (position >= text.size() || text[position] != quote)
            return false;

        ++position;
        return true;
    }

    void scanStartTag()
    {
        ++position;

        if (! scanName())
        {
            failure = "not well-formed XML";
            return;
        }

        for (;;)
        {
            skipSpaces();

            if (startsWith ("/>"))
            {
                position += 2;
                return;
            }

            if (startsWith (">"))
            {
                ++position;

                if (++depth > maxNesting)
                    failure = "nested deeper than " + juce::String (maxNesting) + " elements";

                return;
            }

            if (position >= text.size() || ! isNameChar (text[position]) || ! scanAttribute())
            {
                failure = "not well-formed XML";
                return;
            }
        }
    }

    const std::string_view text;
    const int maxNesting;
    size_t position = 0;
    int depth = 0;
    juce::String failure;
};

juce::Result refuseAsLargerThan (juce::int64 maxBytes)
{
    return juce::Result::fail ("larger than " + juce::String (maxBytes) + " bytes");
}

// As the framework's file parser does, a leading UTF-8 byte-order mark is not part of the text.
std::string_view withoutByteOrderMark (std::string_view document)
{
    return document.starts_with ("\xef\xbb\xbf") ? document.substr (3) : document;
}

bool isSurrogate (juce::juce_wchar c)
{
    return c >= 0xd800 && c <= 0xdfff;
}

bool holdsSurrogate (const juce::String& text)
{
    for (const auto c : text)
        if (isSurrogate (c))
            return true;

    return false;
}

// A lone surrogate read from a reference would make the text invalid UTF-8 wherever it goes
// next; it stands for a character that was lost, as U+FFFD does.
juce::String withoutSurrogates (const juce::String& text)
{
    juce::String replaced;

    for (const auto c : text)
        replaced += isSurrogate (c) ? juce::juce_wchar (0xfffd) : c;

    return replaced;
}

// Texts are attributes of their text elements, so the attributes are all there is to mend.
void replaceSurrogates (juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (const auto& value = element.getAttributeValue (i); holdsSurrogate (value))
            element.setAttribute (element.getAttributeName (i), withoutSurrogates (value));

    for (auto* child : element.getChildIterator())
        replaceSurrogates (*child);
}
} // namespace

juce::Result CheckedXmlReader::check (std::string_view document, const Limits& limits)
{
    if (static_cast<juce::int64> (document.size()) > limits.maxBytes)
        return refuseAsLargerThan (limits.maxBytes);

    document = withoutByteOrderMark (document);

    if (! isStrictUtf8 (document.data(), document.size()))
        return juce::Result::fail ("not valid UTF-8");

    return MarkupScanner (document, limits.maxNesting).scan();
}

juce::Result CheckedXmlReader::parse (std::string_view document, const Limits& limits, std::unique_ptr<juce::XmlElement>& element)
{
    element.reset();

    if (const auto checked = check (document, limits); checked.failed())
        return checked;

    document = withoutByteOrderMark (document);
    juce::XmlDocument parser (juce::String::fromUTF8 (document.data(), static_cast<int> (document.size())));
    element = parser.getDocumentElement();

    if (element == nullptr)
    {
        const auto error = parser.getLastParseError();
        return juce::Result::fail ("not XML" + (error.isNotEmpty() ? ": " + error : juce::String()));
    }

    replaceSurrogates (*element);
    return juce::Result::ok();
}

juce::Result CheckedXmlReader::read (const juce::File& file, const Limits& limits, std::unique_ptr<juce::XmlElement>& element)
{
    element.reset();

    if (! file.existsAsFile())
        return juce::Result::fail ("not a file");

    if (file.getSize() > limits.maxBytes)
        return refuseAsLargerThan (limits.maxBytes);

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
        return juce::Result::fail ("cannot be read");

    return parse ({ static_cast<const char*> (data.getData()), data.getSize() }, limits, element);
}
} // namespace Tonvia::Utilities
