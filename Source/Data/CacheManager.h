#pragma once

#include "Data/ExpressionSet.h"
#include "Utilities/AtomicFileWriter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <vector>

namespace Tonvia::Data
{
/** The binary content cache: its file, its version header and the read and write steps of the
    built expression library.

    Reading loads the whole file into memory first and checks every count and every value tree
    against the bytes that are left, so a cut or damaged file only clears the reader's flag.
    Writing goes to a temporary file beside the cache that replaces it when the writer is
    released, so neither an old tail nor a half-written file is ever read.
*/
class CacheManager
{
public:
    /** A read pass: the validity flag shared by every step, and the file's bytes. */
    struct Reader
    {
        /** True while the file existed and every read succeeded. */
        bool ok = false;
        /** The file's content; null when there was no file. */
        std::unique_ptr<juce::MemoryInputStream> stream;
    };

    /** A write pass; releasing it flushes the data and moves it over the cache file. */
    class Writer
    {
    public:
        Writer() = default;
        explicit Writer (const juce::File& target);
        Writer (Writer&&) noexcept = default;
        Writer& operator= (Writer&&) noexcept = default;
        ~Writer();

        /** The stream to write to; null when the file could not be created. */
        juce::OutputStream* getStream() const noexcept;

    private:
        std::unique_ptr<Utilities::AtomicFileWriter> output;
    };

    /** The header keys. */
    struct Header
    {
        static inline const juce::String version { "version" };
    };

    using HeaderMap = std::map<juce::String, juce::var>;
    using SetList = std::vector<std::shared_ptr<const ExpressionSet>>;

    /** The cache in the shared data folder, file "Cache". */
    CacheManager();

    /** A cache at another place, for tests. */
    explicit CacheManager (const juce::File& file);

    /** The cache file. */
    juce::File getCacheFile() const;

    /** Deletes the cache file; true when none remains. */
    bool clearCache();

    /** A reader over the file's bytes; without a file it has no stream and a false flag. */
    Reader startRead() const;

    /** A writer to a temporary file (parents created); without one it has no stream. */
    Writer startWrite() const;

    /** True when there is no cache, no version, or another build's version. */
    bool needsRebuild() const;

    /** The version header. */
    static void serializeHeader (Writer& writer);
    /** The header map; an empty version text clears the flag. */
    static HeaderMap deserializeHeader (Reader& reader);

    /** One value tree in the framework's binary form. */
    static void serializeValueTree (Writer& writer, const juce::ValueTree& tree);
    /** One value tree; an invalid tree, and a cleared flag, when its bytes do not hold one. */
    static juce::ValueTree deserializeValueTree (Reader& reader);

    /** A count and that many set records. */
    static void serializeExpressionSets (Writer& writer, const SetList& sets);
    /** A list of sets; empty, with the flag cleared, when any record cannot be read. */
    static SetList deserializeExpressionSets (Reader& reader);

    /** The deepest value tree accepted: the library's trees hold six levels below the root. */
    static constexpr int maxTreeDepth = 16;

private:
    juce::File file;
};
} // namespace Tonvia::Data
