/*
 * Writes new content through a checked stream into a hidden temporary file, which replaces the
 * target only in commit(). The constructor leaves the stream null when the target may not be
 * replaced or the temporary file does not open, so getStream() must be tested before writing. The
 * static write() overloads run the whole sequence of opening, writing and committing.
 */
#include "Utilities/AtomicFileWriter.h"

#include <filesystem>

namespace Tonvia::Utilities
{
// The framework's file stream drops a short write of its buffer without a word, and callers of
// a stream seldom look at what a write returned: this one remembers every refusal and counts
// the bytes it was given, which the file on disk must then hold.
class AtomicFileWriter::CheckedStream : public juce::OutputStream
{
public:
    CheckedStream (const juce::File& target, size_t bufferSize) : file (target, bufferSize) {}

    bool openedOk() const noexcept { return file.openedOk(); }

    bool finish()
    {
        // Buffered bytes reach the file only with the flush, so the status is read after it.
        file.flush();
        return ! failed && file.getStatus().wasOk();
    }

    juce::int64 getBytesGiven() const noexcept { return bytesGiven; }

    void flush() override { file.flush(); }
    juce::int64 getPosition() override { return file.getPosition(); }

    bool setPosition (juce::int64) override
    {
        // Moving back would make the count of given bytes meaningless.
        failed = true;
        return false;
    }

    bool write (const void* data, size_t size) override
    {
        // Counted before the outcome is known, so bytes that a failed or short write lost still
        // show in commit()'s size check.
        bytesGiven += static_cast<juce::int64> (size);
        return checked (file.write (data, size));
    }

    bool writeRepeatedByte (juce::uint8 byte, size_t count) override
    {
        bytesGiven += static_cast<juce::int64> (count);
        return checked (file.writeRepeatedByte (byte, count));
    }

private:
    bool checked (bool ok)
    {
        failed = failed || ! ok;
        return ok;
    }

    juce::FileOutputStream file;
    juce::int64 bytesGiven = 0;
    bool failed = false;
};

namespace
{
bool hasAnyWritePermission (const juce::File& file)
{
    using std::filesystem::perms;
    std::error_code error;
    const auto permissions = std::filesystem::status (file.getFullPathName().toStdString(), error).permissions();
    return ! error && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) != perms::none;
}
} // namespace

AtomicFileWriter::AtomicFileWriter (const juce::File& target, size_t bufferSize) : temporary (target, juce::TemporaryFile::useHiddenFile)
{
    // The rename would replace a write-protected file as readily as any other.
    if (checkReplaceable (target).failed())
        return;

    stream = std::make_unique<CheckedStream> (temporary.getFile(), bufferSize);

    if (! stream->openedOk())
        stream.reset();
}

juce::Result AtomicFileWriter::checkReplaceable (const juce::File& target)
{
    const auto exists = target.exists();
    const auto judged = exists ? target : target.getParentDirectory();

    // A folder that does not exist has no permission bits to read, so hasWriteAccess() alone
    // decides there.
    if (target.hasWriteAccess() && (! judged.exists() || hasAnyWritePermission (judged)))
        return juce::Result::ok();

    return juce::Result::fail ((exists ? "The file \"" : "The folder \"") + judged.getFullPathName() + "\" is write-protected.");
}

// Members die in reverse order, so an uncommitted stream closes its file before the temporary
// deletes it.
AtomicFileWriter::~AtomicFileWriter() = default;

juce::OutputStream* AtomicFileWriter::getStream() const noexcept
{
    return stream.get();
}

bool AtomicFileWriter::commit()
{
    if (committed || stream == nullptr)
        return false;

    // Set before anything can fail, so a second call returns false even after a failed first one.
    committed = true;
    const auto written = stream->finish();
    const auto expectedSize = stream->getBytesGiven();
    // Destroying the stream closes the file before it is measured and moved; the byte count had to
    // be taken first.
    stream.reset();

    // With 100 bytes given but 60 on disk the sizes differ, the chain stops before the move, and
    // the target keeps its old content.
    return written && temporary.getFile().getSize() == expectedSize && temporary.overwriteTargetFileWithTemporary();
}

bool AtomicFileWriter::write (const juce::File& target, const void* data, size_t size)
{
    AtomicFileWriter writer (target);
    return writer.getStream() != nullptr && writer.getStream()->write (data, size) && writer.commit();
}

bool AtomicFileWriter::write (const juce::File& target, const juce::String& text)
{
    return write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool AtomicFileWriter::write (const juce::File& target, const juce::XmlElement& document)
{
    AtomicFileWriter writer (target);

    if (writer.getStream() == nullptr)
        return false;

    // writeTo() returns no result, so a failed write comes to light only in commit().
    document.writeTo (*writer.getStream());
    return writer.commit();
}
} // namespace Tonvia::Utilities
