/*
 * Wraps each embedded resource array and its separate size constant in a string_view, so callers
 * get the bytes without a copy.
 */
#include "Data/EmbeddedLibraryContent.h"

#include <MusicData.h>

namespace Tonvia::Data
{
namespace MusicData = Tonvia::Assets::MusicData;

namespace
{
std::string_view bytesOf (const char* data, int size)
{
    // The explicit size matters for the zip, whose bytes may include zeros that would end a view
    // built from the pointer alone.
    return { data, static_cast<size_t> (size) };
}
} // namespace

std::string_view EmbeddedLibraryContent::getExpressionsZip()
{
    return bytesOf (MusicData::ExpressionsData_zip, MusicData::ExpressionsData_zipSize);
}

std::string_view EmbeddedLibraryContent::getTaggingJson()
{
    return bytesOf (MusicData::tagging_json, MusicData::tagging_jsonSize);
}

std::string_view EmbeddedLibraryContent::getChordChartsJson()
{
    return bytesOf (MusicData::chordCharts_json, MusicData::chordCharts_jsonSize);
}

std::string_view EmbeddedLibraryContent::getTuningsJson()
{
    return bytesOf (MusicData::tunings_json, MusicData::tunings_jsonSize);
}
} // namespace Tonvia::Data
