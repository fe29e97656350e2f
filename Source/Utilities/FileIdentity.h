#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace Tonvia::Utilities
{
/** What tells one version of a file from another: device, inode, modification time to the
    nanosecond and size. A file replaced by renaming gets a new inode, so even two writes within
    one clock tick differ; the framework's modification times have whole seconds only. */
struct FileIdentity
{
    /** The identity of the file now; a missing file gives the empty identity. */
    static FileIdentity of (const juce::File& file);

    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;
    std::int64_t size = 0;

    bool operator== (const FileIdentity&) const = default;
};
} // namespace Tonvia::Utilities
