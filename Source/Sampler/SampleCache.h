#pragma once

#include "Sampler/SampleData.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Tonvia::Sampler
{
/** The process-wide store of sample data, shared by every sound manager of every plug-in instance, so that a
    sound loaded by several tracks, or again by a state restore, sits in memory once.

    Entries are keyed by file (path, size and modification time) and the read settings. The cache holds them
    weakly: an entry goes when its last sound goes, which the sound managers do on the message thread.
    Thread-safe; never used on the audio thread.
*/
class SampleCache
{
public:
    /** The one cache of the process. */
    static SampleCache& getInstance();

    /** The shared data of a file read with these settings: the cached entry, or what the loader returns,
        which is then cached. The loader runs without the cache's lock held and may return nothing.
    */
    std::shared_ptr<const SampleData> getOrLoad (const juce::File& file, const SampleSettings& settings,
                                                 const std::function<std::shared_ptr<const SampleData>()>& load);

    /** Keeps every sample in memory at its creation there while it lives, so that sounds
        rebuilt meanwhile (a restore replacing the engines) share them rather than read them
        again. */
    class ScopedHold
    {
    public:
        ScopedHold();

    private:
        std::vector<std::shared_ptr<const SampleData>> held;

        JUCE_DECLARE_NON_COPYABLE (ScopedHold)
    };

    /** The number of entries still in use. */
    size_t getNumEntries();

    /** The bytes of sample memory held by the entries still in use. */
    size_t getSizeInBytes();

private:
    struct Key
    {
        juce::String path;
        juce::int64 fileSize = 0;
        juce::int64 modificationTime = 0;
        SampleSettings settings;

        bool operator< (const Key& other) const;
    };

    SampleCache() = default;
    void removeExpired();

    std::mutex mutex;
    std::map<Key, std::weak_ptr<const SampleData>> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleCache)
};
} // namespace Tonvia::Sampler
