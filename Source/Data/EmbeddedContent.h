#pragma once

#include <string_view>

namespace Tonvia::Data
{
/** The embedded content catalogues as UTF-8 text. The only place that reads their resources, so that
    the loaders themselves can be fed any text in tests. The texts live as long as the process.
*/
struct EmbeddedContent
{
    /** The factory and voicing chord sets. */
    static std::string_view getChordSetsJson();

    /** The Explore chord sets. */
    static std::string_view getExploreChordsJson();

    /** The tagging table (moods and descriptions of chord sets and phrases). */
    static std::string_view getTaggingJson();
};
} // namespace Tonvia::Data
