#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Tonvia::Utilities
{
/** Replaces a file whole or not at all: the data goes to a temporary file beside the target,
    which takes the target's place only when every byte of it reached the disk. A reader never
    meets half a file, and a write that fails (disk full, file-size limit) leaves the old file
    as it was and says so. */
class AtomicFileWriter
{
public:
    /** Opens the temporary file beside the target; the target's folder must exist, and the
        target must be replaceable (see checkReplaceable), or there is no stream. */
    explicit AtomicFileWriter (const juce::File& target, size_t bufferSize = 16384);

    /** Removes the temporary file when it was not committed. */
    ~AtomicFileWriter();

    /** The stream to write to; null when the temporary file could not be opened. */
    juce::OutputStream* getStream() const noexcept;

    /** Flushes the data and moves the temporary file over the target; false when the file could
        not be opened, a write fell short or failed, or the move failed. Only the first call
        writes. */
    bool commit();

    /** Whether the user may replace the target: a failure names the write-protected file, or
        for a new file its write-protected folder. Beyond the access check, which passes every
        file for the super-user, a file or folder without any write permission bit counts as
        write-protected for everyone. */
    static juce::Result checkReplaceable (const juce::File& target);

    /** Replaces the target with these bytes. */
    static bool write (const juce::File& target, const void* data, size_t size);

    /** Replaces the target with the text as UTF-8, without a byte-order mark. */
    static bool write (const juce::File& target, const juce::String& text);

    /** Replaces the target with the document in the framework's default text format. */
    static bool write (const juce::File& target, const juce::XmlElement& document);

private:
    class CheckedStream;

    juce::TemporaryFile temporary;
    std::unique_ptr<CheckedStream> stream;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AtomicFileWriter)
};
} // namespace Tonvia::Utilities
