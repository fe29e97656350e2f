#pragma once

#include <string_view>

namespace Tonvia::Data
{
/** The embedded resources of the expression library, the chord charts and the tunings, as bytes.
    The only place that reads them, so that the loaders can be fed other content in tests.
*/
struct EmbeddedLibraryContent
{
    /** "ExpressionsData.zip". */
    static std::string_view getExpressionsZip();
    /** "tagging.json". */
    static std::string_view getTaggingJson();
    /** "chordCharts.json". */
    static std::string_view getChordChartsJson();
    /** "tunings.json". */
    static std::string_view getTuningsJson();
};
} // namespace Tonvia::Data
