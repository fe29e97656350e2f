/*
 * Feeds documents to the XML reader and checks that each is either refused with an exact reason or
 * turned into an element tree. A table runs texts held in memory through parse and check; the
 * other tests write temporary files and go through read. One test covers text that does not come
 * back as it was written, because half a surrogate pair has no valid encoding.
 */
#include "Utilities/CheckedXmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace Tonvia::Utilities
{
namespace
{
// The size in bytes, then the nesting depth. Both numbers recur in the refusal texts below, so
// they have to change together.
const CheckedXmlReader::Limits limits { 4096, 4 };

// Opens depth elements inside one another, then closes them all. The root counts as a level, so
// nested (4) just meets the limit and nested (5) passes it.
std::string nested (int depth)
{
    std::string text;

    for (auto level = 0; level < depth; ++level)
        text += "<a>";

    for (auto level = 0; level < depth; ++level)
        text += "</a>";

    return text;
}

// The refusal is matched against the whole error message, and a successful result has an empty
// one, so a single comparison covers both outcomes.
struct DocumentCase
{
    const char* description;
    std::string document;
    const char* refusal; // empty: accepted and parsed
};

// The row with the NUL byte passes its length, 6 + 1 + 7 = 14, because a plain literal would end
// at the NUL. The document that is too large has 6 + 4096 + 7 = 4109 bytes. A row may break
// several rules, and its text then fixes which one is reported: the document type declaration also
// comes with an entity reference, yet the declaration is named. Bytes that encode a surrogate are
// refused, while numeric references to one are accepted.
const DocumentCase documentCases[] {
    { "what the framework writes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<ROOT a=\"1 &amp; 2\" b='x'>\n  <CHILD/>\n</ROOT>\n", "" },
    { "comments, character data and text", "<ROOT><!-- <?x?> <a> --><![CDATA[<?x <a>]]>text > more</ROOT>", "" },
    { "text in other scripts", "<ROOT t=\"R\xc3\xa9sum\xc3\xa9 \xe2\x99\xaf\">\xf0\x9d\x84\x9e</ROOT>", "" },
    { "every kind of reference", "<ROOT a=\"&lt;&#x41;&#65;\">&amp;&quot;&apos;&gt;&#x1F3B5;&#0000065;</ROOT>", "" },
    { "the deepest nesting allowed", nested (4), "" },
    { "one level more", nested (5), "nested deeper than 4 elements" },
    { "a processing instruction inside an element", "<CHORDSET><?x<?>x", "holds a processing instruction" },
    { "a processing instruction before the root", "<?xml version=\"1.0\"?><?xml-stylesheet href=\"a\"?><ROOT/>", "holds a processing instruction" },
    { "a cut UTF-8 sequence at the end", "<CHORDSET version=\"2\" uuid=\"x\">\xe2", "not valid UTF-8" },
    { "a stray continuation byte", "<ROOT>\x80</ROOT>", "not valid UTF-8" },
    { "an overlong form", "<ROOT>\xc0\xaf</ROOT>", "not valid UTF-8" },
    { "a surrogate", "<ROOT>\xed\xa0\x80</ROOT>", "not valid UTF-8" },
    { "a code point past U+10FFFF", "<ROOT>\xf4\x90\x80\x80</ROOT>", "not valid UTF-8" },
    { "a NUL byte", std::string ("<ROOT>\0</ROOT>", 14), "not valid UTF-8" },
    { "a hex reference cut by the end", "<ROOT>&#x", "holds a malformed character or entity reference" },
    { "a hex reference that would swallow the closing quote", "<ROOT a=\"&#x1\"><a><a><a><a><a>\"</ROOT>", "not well-formed XML" },
    { "a decimal reference with a letter", "<ROOT>&#6a;</ROOT>", "holds a malformed character or entity reference" },
    { "a reference to NUL", "<ROOT>&#x0;</ROOT>", "holds a malformed character or entity reference" },
    { "a reference past U+10FFFF", "<ROOT>&#x110000;</ROOT>", "holds a malformed character or entity reference" },
    { "an undeclared entity", "<ROOT>&secret;</ROOT>", "holds a malformed character or entity reference" },
    { "empty references", "<ROOT>&; &#; &#x;</ROOT>", "holds a malformed character or entity reference" },
    { "a bare ampersand", "<ROOT>this & that</ROOT>", "holds a malformed character or entity reference" },
    { "a document type declaration", "<!DOCTYPE ROOT [<!ENTITY e \"x\">]><ROOT>&e;</ROOT>", "holds a document type declaration" },
    { "an unterminated comment", "<ROOT><!-- </ROOT>", "holds an unterminated comment" },
    { "a comment opening that looks closed", "<ROOT><!--></ROOT>", "holds an unterminated comment" },
    { "empty character data", "<ROOT><![CDATA[]]></ROOT>", "" },
    { "unterminated character data", "<ROOT><![CDATA[ </ROOT>", "holds unterminated character data" },
    { "an unterminated declaration", "<?xml version=\"1.0\"<ROOT/>", "holds an unterminated XML declaration" },
    { "an open quote hiding elements", "<ROOT><a \"><a><a><a><a><a>", "not well-formed XML" },
    { "an element inside an attribute value", "<ROOT a=\"<b>\"/>", "not well-formed XML" },
    { "an attribute without a value", "<ROOT a/>", "not well-formed XML" },
    { "a tag without a name", "<ROOT>< a/></ROOT>", "not well-formed XML" },
    { "an end tag before any start", "</ROOT>", "not well-formed XML" },
    { "an unclosed root", "<ROOT><a/>", "ends inside an element" },
    { "a document too large", "<ROOT>" + std::string (4096, 'x') + "</ROOT>", "larger than 4096 bytes" },
    { "a byte-order mark before the declaration", "\xef\xbb\xbf<?xml version=\"1.0\"?><ROOT/>", "" },
    { "a byte-order mark before the root", "\xef\xbb\xbf<ROOT/>", "" },
    { "references to lone surrogates", "<ROOT a=\"&#55356;\">&#xDFFF;</ROOT>", "" },
};
} // namespace

TEST (CheckedXmlReaderTest, RefusesWhatTheFrameworksParserCannotBeTrustedWith)
{
    for (const auto& row : documentCases)
    {
        SCOPED_TRACE (row.description);
        std::unique_ptr<juce::XmlElement> element;
        const auto result = CheckedXmlReader::parse (row.document, limits, element);

        EXPECT_EQ (result.getErrorMessage().toStdString(), row.refusal);
        // The element is set on success and null on failure, so a caller cannot be left with half
        // a tree.
        EXPECT_EQ (element != nullptr, result.wasOk());
        // check hands back no element but must give the same verdict and wording as parse.
        EXPECT_EQ (CheckedXmlReader::check (row.document, limits).getErrorMessage().toStdString(), row.refusal);
    }
}

TEST (CheckedXmlReaderTest, ReadsBackWhatTheFrameworkWrites)
{
    // A name cut inside a surrogate pair, as a 128-unit UTF-16 field cuts an emoji: the
    // framework keeps the lone half as a character of its own.
    const auto cut = juce::String ("Synth ") + juce::juce_wchar (0xd83c);
    juce::XmlElement written ("ROOT");
    written.setAttribute ("name", cut);
    written.addTextElement (cut);

    const juce::TemporaryFile temporary (".xml");
    ASSERT_TRUE (written.writeTo (temporary.getFile()));
    std::unique_ptr<juce::XmlElement> element;
    ASSERT_TRUE (CheckedXmlReader::read (temporary.getFile(), limits, element).wasOk());

    // The half pair 0xd83c comes back as U+FFFD, the replacement character, in the attribute and
    // the text alike; the read still succeeds and the rest of the name survives.
    const auto lost = juce::String ("Synth ") + juce::juce_wchar (0xfffd);
    EXPECT_EQ (element->getStringAttribute ("name"), lost);
    EXPECT_EQ (element->getAllSubText(), lost);

    // The same document with the byte-order mark a text editor may add.
    juce::MemoryOutputStream marked;
    marked.write ("\xef\xbb\xbf", 3);
    marked << temporary.getFile().loadFileAsString();
    // Overwrites the file with the marked text; the next read replaces the tree that element still
    // holds from the first one.
    ASSERT_TRUE (temporary.getFile().replaceWithData (marked.getData(), marked.getDataSize()));
    ASSERT_TRUE (CheckedXmlReader::read (temporary.getFile(), limits, element).wasOk());
    EXPECT_EQ (element->getStringAttribute ("name"), lost);
}

TEST (CheckedXmlReaderTest, ReadsFilesWithinTheBoundOnly)
{
    const juce::TemporaryFile temporary;
    // TemporaryFile picks an unused path without creating anything there, so the path can serve as
    // a folder.
    const auto folder = temporary.getFile();
    folder.createDirectory();
    std::unique_ptr<juce::XmlElement> element;

    const auto small = folder.getChildFile ("small.xml");
    small.replaceWithText ("<ROOT a=\"1\"/>");
    ASSERT_TRUE (CheckedXmlReader::read (small, limits, element).wasOk());
    EXPECT_EQ (element->getIntAttribute ("a"), 1);

    const auto large = folder.getChildFile ("large.xml");
    large.replaceWithText ("<ROOT>" + juce::String::repeatedString ("x", 5000) + "</ROOT>");
    // The file has 6 + 5000 + 7 = 5013 bytes, above the 4096 allowed.
    EXPECT_EQ (CheckedXmlReader::read (large, limits, element).getErrorMessage(), "larger than 4096 bytes");
    // element held the small document before this call, so null here shows that a refused read
    // also clears the caller's pointer.
    EXPECT_EQ (element, nullptr);

    EXPECT_EQ (CheckedXmlReader::read (folder.getChildFile ("missing.xml"), limits, element).getErrorMessage(), "not a file");

    // What passes the checks may still fail to parse; the parser's reason is kept.
    const auto empty = folder.getChildFile ("empty.xml");
    empty.create();
    EXPECT_TRUE (CheckedXmlReader::read (empty, limits, element).getErrorMessage().startsWith ("not XML"));
}
} // namespace Tonvia::Utilities
