#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::MusicTheory
{
/** The JSON text of the embedded catalogues. The only place that reads the music-data resources,
    so that the catalogue classes themselves can be built from any text in tests.
*/
struct EmbeddedCatalogues
{
    static juce::String getNotesJson();
    static juce::String getChordsJson();
    static juce::String getScalesJson();
};
} // namespace Tonvia::MusicTheory
