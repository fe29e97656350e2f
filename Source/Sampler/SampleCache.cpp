/*
 * Hands out one shared copy of each sample file's audio for as long as somebody uses it. A miss in
 * getOrLoad releases the lock, loads, then locks again to store the result. A dead weak entry does
 * not erase itself, so getOrLoad and getNumEntries sweep them out under the same mutex.
 */
#include "Sampler/SampleCache.h"

#include <tuple>

namespace Tonvia::Sampler
{
bool SampleCache::Key::operator< (const Key& other) const
{
    return std::tie (path, fileSize, modificationTime, settings)
         < std::tie (other.path, other.fileSize, other.modificationTime, other.settings);
}

SampleCache& SampleCache::getInstance()
{
    static SampleCache instance;
    return instance;
}

std::shared_ptr<const SampleData> SampleCache::getOrLoad (const juce::File& file, const SampleSettings& settings,
                                                          const std::function<std::shared_ptr<const SampleData>()>& load)
{
    // A file rewritten with another size or time gets a new key, so its old audio is not reused.
    const Key key { file.getFullPathName(), file.getSize(), file.getLastModificationTime().toMilliseconds(), settings };

    {
        const std::scoped_lock lock (mutex);

        if (const auto found = entries.find (key); found != entries.end())
            if (auto data = found->second.lock())
                return data;
    }

    // A slow read here does not hold up other threads. A null result is not stored, so the next
    // request tries the file again.
    auto data = load();

    if (data == nullptr)
        return nullptr;

    const std::scoped_lock lock (mutex);
    removeExpired();
    auto& entry = entries[key];

    // Another thread may have loaded the same file meanwhile: keep the first, so that both share it.
    if (auto existing = entry.lock())
        return existing;

    entry = data;
    return data;
}

SampleCache::ScopedHold::ScopedHold()
{
    auto& cache = getInstance();
    const std::scoped_lock lock (cache.mutex);

    for (const auto& [key, entry] : cache.entries)
        if (auto data = entry.lock())
            held.push_back (std::move (data));
}

size_t SampleCache::getNumEntries()
{
    const std::scoped_lock lock (mutex);
    removeExpired();
    return entries.size();
}

size_t SampleCache::getSizeInBytes()
{
    const std::scoped_lock lock (mutex);
    size_t bytes = 0;

    for (const auto& [key, entry] : entries)
        if (const auto data = entry.lock())
            bytes += data->getSizeInBytes();

    return bytes;
}

void SampleCache::removeExpired()
{
    std::erase_if (entries, [] (const auto& entry) { return entry.second.expired(); });
}
} // namespace Tonvia::Sampler
