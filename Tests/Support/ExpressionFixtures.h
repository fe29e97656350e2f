#pragma once

#include "Data/ExpressionSets.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace Tonvia::Test
{
/** One event of a fixture phrase; its note number is the phrase's note at noteIndex (or 0 when
    the index lies outside the notes). */
struct EventFixture
{
    int noteIndex = 0;
    int position = 0;
    int duration = 480;
    int velocity = 100;
};

/** One phrase of a fixture: a phrase file of an archive, or an expression set made directly. */
struct PhraseFixture
{
    juce::String name;
    juce::String folder;
    juce::String subfolder;
    std::vector<int> notes { 60, 64, 67 };
    juce::String uuid {};       // derived from the name and folders when empty
    bool withTimeSignature = true;
    int ticksPerBeat = 480;
    std::vector<EventFixture> events {}; // empty: one event per note, a beat apart
    int octaveDiff = 0;
    Data::MetaData::TimeSignature timeSignature { 3, 4 };
    juce::String baseScale {};   // a scale name; only for sets made directly
};

/** The events of a phrase: its own, or one per note a beat apart. */
std::vector<Data::ExpressionEvent> makeEvents (const PhraseFixture& phrase);

/** The set of a phrase made directly, as the library would hold it (events sorted), with an
    optional relative-minor twin. */
std::shared_ptr<const Data::ExpressionSet> makeExpressionSet (const PhraseFixture& phrase,
                                                              std::shared_ptr<const Data::ExpressionSet> minorTwin = {});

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
