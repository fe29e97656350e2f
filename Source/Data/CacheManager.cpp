/*
 * Stores a version text, value trees and expression sets one after another in a single cache file,
 * without names or an index, so they must be read back in the order they were written. A Reader
 * works on the whole file in memory and carries an ok flag: once a read fails, the later ones
 * return empty results. A Writer commits its output when it is destroyed, so the new content is
 * not in place before then.
 */
#include "Data/CacheManager.h"

#include "Data/ReadValue.h"
#include "Utilities/Constants.h"
#include "Utilities/FileLocations.h"
#include "Utilities/ValueTreeReader.h"

namespace Tonvia::Data
{
namespace
{
constexpr int writeBufferSize = 16384;

// The least an expression-set record can take: seven empty texts, an empty phrase, the octave,
// the scale, both indexes and the marker.
constexpr std::int64_t minimumSetRecordBytes = 7 * 4 + 6 * 4 + 4 + 32 + 3 * 4;

// After a failed read the position in the stream means nothing, so both the stream and the flag
// have to be good.
bool canRead (const CacheManager::Reader& reader)
{
    return reader.stream != nullptr && reader.ok;
}
} // namespace

CacheManager::Writer::Writer (const juce::File& target)
{
    if (! target.getParentDirectory().createDirectory())
        return;

    output = std::make_unique<Utilities::AtomicFileWriter> (target, writeBufferSize);

    // Without a stream the writer counts as not open: getStream returns null and the serialize
    // methods do nothing.
    if (output->getStream() == nullptr)
        output.reset();
}

CacheManager::Writer::~Writer()
{
    if (output != nullptr)
        output->commit();
}

juce::OutputStream* CacheManager::Writer::getStream() const noexcept
{
    return output != nullptr ? output->getStream() : nullptr;
}

CacheManager::CacheManager() : CacheManager (Utilities::FileLocations::getSharedDataDirectory().getChildFile ("Cache")) {}

CacheManager::CacheManager (const juce::File& fileToUse) : file (fileToUse) {}

juce::File CacheManager::getCacheFile() const
{
    return file;
}

bool CacheManager::clearCache()
{
    // Also true when there was no file to delete.
    return file.deleteFile();
}

CacheManager::Reader CacheManager::startRead() const
{
    Reader reader;
    juce::MemoryBlock content;

    if (file.existsAsFile() && file.loadFileAsData (content))
    {
        reader.stream = std::make_unique<juce::MemoryInputStream> (std::move (content));
        reader.ok = true;
    }

    return reader;
}

CacheManager::Writer CacheManager::startWrite() const
{
    return Writer { file };
}

bool CacheManager::needsRebuild() const
{
    auto reader = startRead();

    // A file that is missing or cannot be loaded, a failed header and another version all ask for
    // a rebuild. Content after the header is not examined here.
    if (reader.stream == nullptr)
        return true;

    const auto header = deserializeHeader (reader);
    const auto version = header.find (Header::version);
    return version == header.end() || version->second.toString() != juce::String (Config::VersionString);
}

void CacheManager::serializeHeader (Writer& writer)
{
    if (auto* out = writer.getStream())
        out->writeString (Config::VersionString);
}

CacheManager::HeaderMap CacheManager::deserializeHeader (Reader& reader)
{
    if (! canRead (reader))
        return {};

    const auto version = reader.stream->readString();

    // readString gives an empty text at the end of the data, so an empty file fails here.
    if (version.isEmpty())
    {
        reader.ok = false;
        return {};
    }

    return { { Header::version, version } };
}

void CacheManager::serializeValueTree (Writer& writer, const juce::ValueTree& tree)
{
    if (auto* out = writer.getStream())
        tree.writeToStream (*out);
}

juce::ValueTree CacheManager::deserializeValueTree (Reader& reader)
{
    if (! canRead (reader))
        return {};

    auto& in = *reader.stream;
    const auto position = static_cast<size_t> (in.getPosition());
    const auto* start = static_cast<const char*> (in.getData()) + position;
    const auto size = in.getDataSize() - position;

    // An invalid tree is written as its empty type alone.
    if (size > 0 && *start == 0)
    {
        // The reader stays ok, which tells a tree that was written as invalid from one that could
        // not be read.
        in.skipNextBytes (1);
        return {};
    }

    std::size_t used = 0;
    auto tree = Utilities::ValueTreeReader::read (start, size, { maxTreeDepth, true }, used);

    if (! tree.isValid())
    {
        reader.ok = false;
        return {};
    }

    // The tree was parsed straight from memory, which does not move the stream: a tree of 40 bytes
    // at position 6 puts it at 46.
    in.setPosition (static_cast<juce::int64> (position + used));
    return tree;
}

void CacheManager::serializeExpressionSets (Writer& writer, const SetList& sets)
{
    auto* out = writer.getStream();

    if (out == nullptr)
        return;

    writeValue (*out, static_cast<std::int32_t> (sets.size()));

    for (const auto& set : sets)
        set->serialize (*out);
}

CacheManager::SetList CacheManager::deserializeExpressionSets (Reader& reader)
{
    if (! canRead (reader))
        return {};

    auto& in = *reader.stream;
    std::int32_t count = 0;
    readValue (in, count, reader.ok, "set count");

    // A record takes at least 28 + 24 + 4 + 32 + 12 = 100 bytes, so a count of 50 needs 5000.
    // Testing this before the reserve below keeps a damaged count from asking for a huge
    // allocation.
    if (reader.ok && ! fitsInStream (in, count, minimumSetRecordBytes))
        reader.ok = false;

    if (! reader.ok)
        return {};

    SetList sets;
    sets.reserve (static_cast<size_t> (count));

    for (; count > 0; --count)
    {
        auto set = ExpressionSet::deserialize (in, reader.ok);

        // One bad record discards the sets read before it, so the caller gets the full list or
        // none.
        if (! reader.ok)
            return {};

        sets.push_back (std::make_shared<const ExpressionSet> (std::move (set)));
    }

    return sets;
}
} // namespace Tonvia::Data
