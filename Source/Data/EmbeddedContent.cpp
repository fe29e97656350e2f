#include "Data/EmbeddedContent.h"

#include <MusicData.h>

namespace Tonvia::Data
{
namespace MusicData = Tonvia::Assets::MusicData;

std::string_view EmbeddedContent::getChordSetsJson()
{
    return { MusicData::chordsets_json, static_cast<size_t> (MusicData::chordsets_jsonSize) };
}

std::string_view EmbeddedContent::getExploreChordsJson()
{
    return { MusicData::explorechords_json, static_cast<size_t> (MusicData::explorechords_jsonSize) };
}

std::string_view EmbeddedContent::getTaggingJson()
{
    return { MusicData::tagging_json, static_cast<size_t> (MusicData::tagging_jsonSize) };
}
} // namespace Tonvia::Data
