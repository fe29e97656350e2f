/*
 * Each call decodes one embedded JSON resource as UTF-8 into a juce::String; the byte size passed
 * along bounds the read at the end of the resource.
 */
#include "MusicTheory/EmbeddedCatalogues.h"

#include <MusicData.h>

namespace Tonvia::MusicTheory
{
namespace MusicData = Tonvia::Assets::MusicData;

juce::String EmbeddedCatalogues::getNotesJson()
{
    return juce::String::fromUTF8 (MusicData::notes_json, MusicData::notes_jsonSize);
}

juce::String EmbeddedCatalogues::getChordsJson()
{
    return juce::String::fromUTF8 (MusicData::chords_json, MusicData::chords_jsonSize);
}

juce::String EmbeddedCatalogues::getScalesJson()
{
    return juce::String::fromUTF8 (MusicData::scales_json, MusicData::scales_jsonSize);
}
} // namespace Tonvia::MusicTheory
