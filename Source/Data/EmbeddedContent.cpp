/*
 * Hands out the resources compiled into the program as string views made from a data pointer and
 * its size constant, without copying or parsing.
 */
#include "Data/EmbeddedContent.h"

#include <MusicData.h>

namespace Tonvia::Data
{
namespace MusicData = Tonvia::Assets::MusicData;

namespace
{
// The views own nothing and are valid as long as the arrays behind them.
std::string_view bytesOf (const char* data, int size)
{
    return { data, static_cast<size_t> (size) };
}
} // namespace

std::string_view EmbeddedContent::getChordSetsJson()
{
    return bytesOf (MusicData::chordsets_json, MusicData::chordsets_jsonSize);
}

std::string_view EmbeddedContent::getExploreChordsJson()
{
    return bytesOf (MusicData::explorechords_json, MusicData::explorechords_jsonSize);
}

std::string_view EmbeddedContent::getTaggingJson()
{
    return bytesOf (MusicData::tagging_json, MusicData::tagging_jsonSize);
}

std::string_view EmbeddedContent::getExpressionsZip()
{
    // Zip data is binary and may hold zero bytes, so its length must come from the size constant,
    // not from a terminator search.
    return bytesOf (MusicData::ExpressionsData_zip, MusicData::ExpressionsData_zipSize);
}

std::string_view EmbeddedContent::getChordChartsJson()
{
    return bytesOf (MusicData::chordCharts_json, MusicData::chordCharts_jsonSize);
}

std::string_view EmbeddedContent::getTuningsJson()
{
    return bytesOf (MusicData::tunings_json, MusicData::tunings_jsonSize);
}
} // namespace Tonvia::Data
