#pragma once

#include "Data/ExpressionsData.h"
#include "MusicTheory/ScaleId.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace Tonvia::Data
{
/** One phrase of the expression library with its place in the library, its tags, its key and its
    optional relative-minor variant. Held by shared ownership and not changed once the library is
    complete; the with... functions derive modified copies.
*/
class ExpressionSet
{
public:
    /** Builds a set; index and indexInType start at 0. */
    ExpressionSet (const juce::Uuid& uuid, const juce::String& name, const juce::String& folder,
                   const juce::String& subfolder, const juce::String& optionalFolder, const juce::String& mood,
                   const juce::String& genre, ExpressionsData expressionsData, int octaveDiff,
                   const MusicTheory::ScaleId& baseScale, std::shared_ptr<const ExpressionSet> relativeMinorSet = {});

    ExpressionSet (const ExpressionSet&) = default;
    ExpressionSet (ExpressionSet&&) = default;
    ExpressionSet& operator= (const ExpressionSet&) = default;
    ExpressionSet& operator= (ExpressionSet&&) = default;

    /** This set with other events and header; index and indexInType 0, the minor link shared. */
    ExpressionSet withExpressionData (ExpressionsData data) const;

    /** This set with its events ordered by position, then note number. */
    ExpressionSet withSortedEvents() const;

    /** This set with octave doublings appended until it uses at least minimumNotes notes (where
        doublings up to 127 allow), notes sorted, note indexes recomputed and events sorted.
    */
    ExpressionSet extended (int minimumNotes) const;

    /** Writes the cache record, with the linked minor variant nested after its marker. */
    void serialize (juce::OutputStream& out) const;

    /** Reads a cache record. Any short read clears ok; so does a minor variant nested deeper
        than maxNestedSets, which no library builds and which a damaged file could repeat forever.
    */
    static ExpressionSet deserialize (juce::InputStream& in, bool& ok);

    /** The deepest relative-minor nesting a cache record may hold. */
    static constexpr int maxNestedSets = 4;

    juce::Uuid uuid;
    juce::String name;
    juce::String folder;
    juce::String subfolder;
    juce::String optionalFolder;
    juce::String mood;
    juce::String genre;
    ExpressionsData expressionsData;
    int octaveDiff = 0;
    /** Position in the library's list (or the passage list), 0 outside any list. */
    int index = 0;
    /** Position in the list of its expression type; equal to index for passage sets. */
    int indexInType = 0;
    std::shared_ptr<const ExpressionSet> relativeMinorSet;
    MusicTheory::ScaleId baseScale;

private:
    static ExpressionSet deserialize (juce::InputStream& in, bool& ok, int depth);
};
} // namespace Tonvia::Data
