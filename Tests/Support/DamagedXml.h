#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace Tonvia::Test
{
/** Small documents that the framework's XML parser cannot be trusted with, each under the root
    a reader expects, and a writer that puts their bytes into a file unchanged. */
struct DamagedXml
{
    /** A processing instruction inside the root: the parser loops for ever on it. */
    static std::string looping (std::string_view root) { return "<" + std::string (root) + "><?x<?>x"; }

    /** Ends inside a three-byte UTF-8 sequence: the parser reads past the end of its text. */
    static std::string cut (std::string_view root) { return "<" + std::string (root) + " version=\"2\" uuid=\"x\">\xe2"; }

    /** The root around 30,000 nested elements: the parser recurses once per level and
        overflows its stack. */
    static std::string deep (std::string_view root)
    {
        constexpr int depth = 30000;
        std::string text = "<" + std::string (root) + ">";

        for (int level = 0; level < depth; ++level)
            text += "<PLUGIN>";

        for (int level = 0; level < depth; ++level)
            text += "</PLUGIN>";

        return text + "</" + std::string (root) + ">";
    }

    /** Replaces the file with exactly these bytes. */
    static bool write (const juce::File& file, std::string_view bytes) { return file.replaceWithData (bytes.data(), bytes.size()); }
};
} // namespace Tonvia::Test
