#include "Data/CacheManager.h"

#include "Data/ReadValue.h"
#include "Utilities/Constants.h"
#include "Utilities/FileLocations.h"

namespace Tonvia::Data
{
namespace
{
constexpr int writeBufferSize = 16384;

// The least an expression-set record can take: seven empty texts, an empty phrase, the octave,
// the scale, both indexes and the marker.
constexpr std::int64_t minimumSetRecordBytes = 7 * 4 + 6 * 4 + 4 + 32 + 3 * 4;

/** Walks JUCE's binary value-tree form without building anything, so that a damaged tree is
    refused before ValueTree::readFromStream, which trusts every count and recurses without limit.
*/
class ValueTreeCheck
{
public:
    ValueTreeCheck (const char* start, size_t size) : data (start), end (start + size) {}

    /** The byte count of the tree at the start, or -1 when it is not one readFromStream reads safely. */
    std::int64_t measure()
    {
        const auto* start = data;
        return tree (0) ? data - start : -1;
    }

private:
    bool text (bool allowEmpty)
    {
        const auto* zero = static_cast<const char*> (std::memchr (data, 0, static_cast<size_t> (end - data)));

        if (zero == nullptr || (! allowEmpty && zero == data))
            return false;

        data = zero + 1;
        return true;
    }

    bool compressedInt (int& value)
    {
        if (data >= end)
            return false;

        const auto sizeByte = static_cast<std::uint8_t> (*data++);
        const auto numBytes = sizeByte & 0x7f;

        if (numBytes > 4 || end - data < numBytes)
            return false;

        std::uint32_t magnitude = 0;
        for (int i = 0; i < numBytes; ++i)
            magnitude |= static_cast<std::uint32_t> (static_cast<std::uint8_t> (*data++)) << (8 * i);

        value = (sizeByte & 0x80) != 0 ? -static_cast<int> (magnitude) : static_cast<int> (magnitude);
        return true;
    }

    // Only the plain kinds: arrays, objects and binary blocks are never written to the cache.
    bool value()
    {
        int numBytes = 0;

        if (! compressedInt (numBytes) || numBytes < 0 || end - data < numBytes)
            return false;
        if (numBytes == 0)
            return true;

        const auto marker = *data;
        const auto expected = marker == 1 ? 5 : (marker == 2 || marker == 3) ? 1 : (marker == 4 || marker == 6) ? 9 : 0;

        if (marker != 5 && numBytes != expected)
            return false;

        data += numBytes;
        return true;
    }

    bool tree (int depth)
    {
        if (depth > CacheManager::maxTreeDepth)
            return false;

        if (data < end && *data == 0)
        {
            ++data; // an empty type reads as an invalid tree after this one byte
            return true;
        }

        int numProperties = 0, numChildren = 0;

        if (! text (false) || ! compressedInt (numProperties) || numProperties < 0 || numProperties > end - data)
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (! text (false) || ! value())
                return false;

        if (! compressedInt (numChildren) || numChildren < 0 || numChildren > end - data)
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

    const char* data;
    const char* end;
};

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

    if (ValueTreeCheck { start, in.getDataSize() - position }.measure() < 0)
    {
        reader.ok = false;
        return {};
    }

    return juce::ValueTree::readFromStream (in);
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

    if (reader.ok && ! fitsInStream (in, count, minimumSetRecordBytes))
        reader.ok = false;

    if (! reader.ok)
        return {};

    SetList sets;
    sets.reserve (static_cast<size_t> (count));

    for (; count > 0; --count)
    {
        auto set = ExpressionSet::deserialize (in, reader.ok);

        if (! reader.ok)
            return {};

        sets.push_back (std::make_shared<const ExpressionSet> (std::move (set)));
    }

    return sets;
}
} // namespace Tonvia::Data
