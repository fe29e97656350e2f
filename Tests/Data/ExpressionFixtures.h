#pragma once

#include "Data/ExpressionSets.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Tonvia::Test
{
/** One phrase file of a fixture archive. */
struct PhraseFixture
{
    juce::String name;
    juce::String folder;
    juce::String subfolder;
    std::vector<int> notes { 60, 64, 67 };
    juce::String uuid {};       // derived from the name and folders when empty
    bool withTimeSignature = true;
};

/** The JSON file of a phrase: one event per note, a beat apart. */
juce::String makePhraseJson (const PhraseFixture& phrase);

/** The UUID a fixture phrase gets when none is given. */
juce::Uuid fixtureUuid (const PhraseFixture& phrase);

/** A zip archive of named entries, as juce::ZipFile::Builder writes it. */
juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::String>>& entries);

/** A zip of the phrases under "Fixture/", plus a folder entry and a text file that the loader skips. */
juce::MemoryBlock makePhraseZip (const std::vector<PhraseFixture>& phrases);

/** One tagging row. */
struct TagRow
{
    juce::String type, name, mood, genre;
};

/** The tagging table text of the rows. */
std::string makeTaggingJson (const std::vector<TagRow>& rows);

/** A library built from the phrases and rows. */
void buildLibrary (Data::ExpressionSets& library, const std::vector<PhraseFixture>& phrases,
                   const std::vector<TagRow>& rows = {});
} // namespace Tonvia::Test
