/*
 * Derives changed copies of a phrase and converts it to and from its cache record. Copies go
 * through withExpressionData, so extending a phrase means copying its data, adding notes,
 * renumbering and finally sorting, while the original set stays as it was. The record holds bare
 * values, so serialize and deserialize must agree on their order, and a linked minor variant
 * follows its parent as a complete record of the same form. One ok flag is passed through the
 * nested reads, so a failure at any depth reaches the outer caller.
 */
#include "Data/ExpressionSet.h"

#include "Data/ReadValue.h"

#include <algorithm>

namespace Tonvia::Data
{
namespace
{
constexpr int lowestNote = 12;
constexpr int highestNote = 127;

// Appends one octave doubling of every note in turn until the phrase uses enough notes.
void addOctaveDoublings (ExpressionsData& data, int minimumNotes)
{
    auto& notes = data.metaData.allNotesNumber;
    auto& events = data.events;
    bool added = true;

    while (added && static_cast<int> (notes.size()) < minimumNotes)
    {
        // A pass that adds nothing ends the loop, so the result can stay below the minimum once
        // every doubling is already present or above 127.
        added = false;

        // Notes appended here are visited in the same pass: with 60 and 64 and a minimum of 5, 72
        // and 76 are added, then 72 itself yields 84.
        for (size_t i = 0; i < notes.size() && static_cast<int> (notes.size()) < minimumNotes; ++i)
        {
            // Taken by value, since the push_back below may move the elements.
            const auto note = notes[i];
            const auto doubled = note + 12;

            if (doubled < lowestNote || doubled > highestNote
                || std::find (notes.begin(), notes.end(), doubled) != notes.end())
                continue;

            notes.push_back (doubled);
            added = true;
            const auto originalCount = events.size();

            for (size_t e = 0; e < originalCount; ++e)
            {
                if (events[e].noteNumber != note)
                    continue;

                // The copy keeps the timing and velocity of its source, so both octaves sound
                // together. Its id continues from the last event, which is unique only while that
                // event has the highest id.
                auto copy = events[e];
                copy.noteNumber = doubled;
                copy.noteId = events.back().noteId + 1;
                events.push_back (copy);
            }
        }
    }
}

// Sorting moves notes that events already point to: with 60 and 76 plus an added 72, an event on
// 76 goes from index 1 to 2. An event whose note is not listed keeps its old index.
void reindexNotes (ExpressionsData& data)
{
    auto& notes = data.metaData.allNotesNumber;
    std::sort (notes.begin(), notes.end());

    for (auto& event : data.events)
    {
        const auto found = std::find (notes.begin(), notes.end(), event.noteNumber);

        if (found != notes.end())
            event.noteIndex = static_cast<int> (found - notes.begin());
    }
}
} // namespace

ExpressionSet::ExpressionSet (const juce::Uuid& uuidToUse, const juce::String& nameToUse, const juce::String& folderToUse,
                              const juce::String& subfolderToUse, const juce::String& optionalFolderToUse,
                              const juce::String& moodToUse, const juce::String& genreToUse, ExpressionsData data,
                              int octaveDiffToUse, const MusicTheory::ScaleId& baseScaleToUse,
                              std::shared_ptr<const ExpressionSet> relativeMinor)
    : uuid (uuidToUse),
      name (nameToUse),
      folder (folderToUse),
      subfolder (subfolderToUse),
      optionalFolder (optionalFolderToUse),
      mood (moodToUse),
      genre (genreToUse),
      expressionsData (std::move (data)),
      octaveDiff (octaveDiffToUse),
      relativeMinorSet (std::move (relativeMinor)),
      baseScale (baseScaleToUse)
{
}

ExpressionSet ExpressionSet::withExpressionData (ExpressionsData data) const
{
    return { uuid, name, folder, subfolder, optionalFolder, mood, genre, std::move (data), octaveDiff, baseScale, relativeMinorSet };
}

ExpressionSet ExpressionSet::withSortedEvents() const
{
    auto data = expressionsData;
    // The order ignores position_offset; the note number puts notes that share a position from low
    // to high.
    std::sort (data.events.begin(), data.events.end(), [] (const ExpressionEvent& a, const ExpressionEvent& b)
               { return a.position != b.position ? a.position < b.position : a.noteNumber < b.noteNumber; });
    return withExpressionData (std::move (data));
}

ExpressionSet ExpressionSet::extended (int minimumNotes) const
{
    auto data = expressionsData;
    addOctaveDoublings (data, minimumNotes);
    reindexNotes (data);
    return withExpressionData (std::move (data)).withSortedEvents();
}

void ExpressionSet::serialize (juce::OutputStream& out) const
{
    writeValue (out, uuid.toString());
    for (const auto* text : { &name, &folder, &subfolder, &optionalFolder, &mood, &genre })
        writeValue (out, *text);

    expressionsData.serialize (out);
    writeValue (out, octaveDiff);
    // The scale is stored as two raw 16-byte UUIDs, root before type, unlike the set's own UUID,
    // which is text.
    out.write (baseScale.getRootUuid().getRawData(), 16);
    out.write (baseScale.getTypeUuid().getRawData(), 16);
    writeValue (out, index);
    writeValue (out, indexInType);
    writeValue (out, relativeMinorSet != nullptr ? 1 : 0);

    if (relativeMinorSet != nullptr)
        relativeMinorSet->serialize (out);
}

ExpressionSet ExpressionSet::deserialize (juce::InputStream& in, bool& ok)
{
    return deserialize (in, ok, 0);
}

ExpressionSet ExpressionSet::deserialize (juce::InputStream& in, bool& ok, int depth)
{
    juce::String uuidText, nameRead, folderRead, subfolderRead, optionalRead, moodRead, genreRead;
    readValue (in, uuidText, ok, "uuid");
    readValue (in, nameRead, ok, "name");
    readValue (in, folderRead, ok, "folder");
    readValue (in, subfolderRead, ok, "subfolder");
    readValue (in, optionalRead, ok, "optionalFolder");
    readValue (in, moodRead, ok, "mood");
    readValue (in, genreRead, ok, "genre");

    const juce::Uuid uuidRead { uuidText };
    const ExpressionSet empty { uuidRead, {}, {}, {}, {}, {}, {}, {}, 0, {} };

    // Stops before events are parsed from a stream that has already failed; the result then
    // carries nothing but the UUID.
    if (! ok)
        return empty;

    auto data = ExpressionsData::deserialize (in, ok);
    std::int32_t octave = 0;
    readValue (in, octave, ok, "octaveDiff");

    if (! ok)
        return empty;

    MusicTheory::ScaleId scale;
    scale.deserialize (in, ok);
    std::int32_t indexRead = 0, indexInTypeRead = 0, marker = 0;
    readValue (in, indexRead, ok, "index");
    readValue (in, indexInTypeRead, ok, "indexInType");

    ExpressionSet set { uuidRead, nameRead, folderRead, subfolderRead, optionalRead, moodRead, genreRead,
                        std::move (data), octave, scale };
    // The constructor leaves both positions at 0, so the stored ones are put in afterwards.
    set.index = indexRead;
    set.indexInType = indexInTypeRead;
    readValue (in, marker, ok, "relative minor marker");

    if (ok && marker == 1)
    {
        // The outermost record has depth 0, so records at depths 0 to 4 are accepted, and a marker
        // of 1 in the one at depth 4 fails the read instead of recursing further.
        if (depth >= maxNestedSets)
        {
            ok = false;
            return set;
        }

        set.relativeMinorSet = std::make_shared<const ExpressionSet> (deserialize (in, ok, depth + 1));
    }

    return set;
}
} // namespace Tonvia::Data
