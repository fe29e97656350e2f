#pragma once

#include <string_view>

namespace Tonvia::Data
{
/** The embedded content resources as bytes (the catalogues as UTF-8 text). The only place that reads
    them, so that the loaders themselves can be fed other content in tests. The bytes live as long as
    the process.
*/
struct EmbeddedContent
{
    /** The factory and voicing chord sets. */
    static std::string_view getChordSetsJson();

    /** The Explore chord sets. */
    static std::string_view getExploreChordsJson();

    /** The tagging table (moods and descriptions of chord sets and phrases). */
    static std::string_view getTaggingJson();

    /** The expression library archive, "ExpressionsData.zip". */
    static std::string_view getExpressionsZip();

    /** The guitar chord charts. */
    static std::string_view getChordChartsJson();

    /** The fretboard tunings. */
    static std::string_view getTuningsJson();
};
} // namespace Tonvia::Data
