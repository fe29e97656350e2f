/*
 * Builds a file's identity from a single stat call, so its fields describe one moment; a symbolic
 * link gives the identity of its target.
 */
#include "Utilities/FileIdentity.h"

#include <sys/stat.h>

namespace Tonvia::Utilities
{
FileIdentity FileIdentity::of (const juce::File& file)
{
    struct stat info {};

    // Any failure, not only a missing file, gives the empty identity, so two failures compare
    // equal.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

   #if JUCE_MAC
    const auto& modified = info.st_mtimespec;
   #else
    const auto& modified = info.st_mtim;
   #endif

    return { true,
             static_cast<std::uint64_t> (info.st_dev),
             static_cast<std::uint64_t> (info.st_ino),
             static_cast<std::int64_t> (modified.tv_sec),
             static_cast<std::int64_t> (modified.tv_nsec),
             static_cast<std::int64_t> (info.st_size) };
}
} // namespace Tonvia::Utilities
