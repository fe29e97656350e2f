#include "Plugin/Preferences.h"

#include "Utilities/AtomicFileWriter.h"
#include "Utilities/ScopedFileLock.h"
#include "Utilities/ValueTreeReader.h"

#include <utility>
#include <vector>

namespace Tonvia
{
namespace
{
// Where a node sits below the root: per level its type and its place among siblings of that type,
// which stays meaningful in another store's version of the tree.
using TreePath = std::vector<std::pair<juce::Identifier, int>>;

TreePath pathOf (juce::ValueTree node)
{
    TreePath path;

    for (auto parent = node.getParent(); parent.isValid(); node = parent, parent = node.getParent())
    {
        auto ordinal = 0;

        for (const auto& sibling : parent)
        {
            if (sibling == node)
                break;

            ordinal += sibling.hasType (node.getType()) ? 1 : 0;
        }

        path.emplace_back (node.getType(), ordinal);
    }

    return { path.rbegin(), path.rend() };
}

juce::ValueTree nthChildOfType (const juce::ValueTree& parent, const juce::Identifier& type, int ordinal)
{
    for (const auto& child : parent)
        if (child.hasType (type) && ordinal-- == 0)
            return child;

    return {};
}

juce::ValueTree follow (juce::ValueTree node, const TreePath& path, bool createMissing)
{
    for (const auto& [type, ordinal] : path)
    {
        auto next = nthChildOfType (node, type, ordinal);

        if (! next.isValid())
        {
            if (! createMissing)
                return {};

            next = juce::ValueTree (type);
            node.appendChild (next, nullptr);
        }

        node = next;
    }

    return node;
}
} // namespace

Preferences::Preferences (const juce::String& filePath, juce::TimeSliceThread* watcherThreadToUse)
    : file (filePath), lockFile (file.getSiblingFile (file.getFileName() + ".lock")), watcherThread (watcherThreadToUse)
{
    tree.addListener (this);
    tree = juce::ValueTree (typeIdentifier);
    loadFromDisk();

    if (watcherThread != nullptr)
        watcherThread->addTimeSliceClient (this, 1000);
}

Preferences::~Preferences()
{
    // First, so that no check runs while the store goes away.
    if (watcherThread != nullptr)
        watcherThread->removeTimeSliceClient (this);

    tree.removeListener (this);
}

juce::var Preferences::getProperty (const juce::String& name, juce::var defaultValue)
{
    const juce::ScopedWriteLock scope (lock);
    const juce::Identifier key (name);

    if (! tree.hasProperty (key))
        tree.setProperty (key, std::move (defaultValue), nullptr);

    return tree.getProperty (key);
}

juce::ValueTree Preferences::readFile() const
{
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return {};

    auto loaded = Utilities::ValueTreeReader::read (bytes.getData(), bytes.getSize());
    return loaded.hasType (typeIdentifier) ? loaded : juce::ValueTree();
}

bool Preferences::loadFromDisk()
{
    if (file.existsAsFile())
    {
        const auto editsBefore = edits.load();
        const auto identity = Utilities::FileIdentity::of (file);
        auto loaded = readFile();

        if (! loaded.isValid())
            return false;

        {
            const juce::ScopedWriteLock scope (lock);

            if (edits.load() != editsBefore)
                return false;

            tree = loaded;
        }

        const juce::ScopedLock scope (identityLock);
        syncedIdentity = identity;
        return true;
    }

    return file.create().wasOk() && saveToDisk();
}

bool Preferences::saveToDisk()
{
    return save (nullptr);
}

bool Preferences::save (const Change* change)
{
    if (! file.existsAsFile())
        return false;

    // Without the lock another store could replace the file between our read and our write.
    const Utilities::ScopedFileLock fileLock (lockFile, Utilities::ScopedFileLock::Wait::untilFree);

    if (! fileLock.isLocked())
        return false;

    juce::MemoryBlock bytes;
    auto merged = false;

    const auto changedElsewhere = [this]
    {
        const juce::ScopedLock scope (identityLock);
        return Utilities::FileIdentity::of (file) != syncedIdentity;
    };

    if (change != nullptr && changedElsewhere())
    {
        // Another store wrote since we last read: apply our one change to its version. A file that
        // cannot be read is overwritten with ours.
        if (auto onDisk = readFile(); onDisk.isValid())
        {
            (*change) (onDisk);
            juce::MemoryOutputStream output (bytes, false);
            onDisk.writeToStream (output);
            merged = true;
        }
    }

    if (! merged)
    {
        const juce::ScopedReadLock scope (lock);
        juce::MemoryOutputStream output (bytes, false);
        tree.writeToStream (output);
    }

    // A failed write leaves the old file, so the versions known stay what they were.
    if (! Utilities::AtomicFileWriter::write (file, bytes.getData(), bytes.getSize()))
        return false;

    // Still under the file lock, so the version now on disk is ours. After a merge our tree lacks
    // the other store's changes: forget every version, and the next check reloads.
    const auto written = merged ? Utilities::FileIdentity() : Utilities::FileIdentity::of (file);
    const juce::ScopedLock scope (identityLock);
    syncedIdentity = written;
    lastSeenIdentity = written;
    return true;
}

int Preferences::useTimeSlice()
{
    const auto current = Utilities::FileIdentity::of (file);

    // The first check always reloads, so that listeners of the tree read what is stored.
    const auto isNewVersion = [&]
    {
        const juce::ScopedLock scope (identityLock);
        return ! checkedOnce || current != lastSeenIdentity;
    }();

    if (isNewVersion)
        loadFromDisk();

    const juce::ScopedLock scope (identityLock);
    lastSeenIdentity = current;
    checkedOnce = true;
    return checkIntervalMs;
}

void Preferences::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    ++edits;
    const Change change = [path = pathOf (node), property, stored = node.getPropertyPointer (property) != nullptr,
                           value = node.getProperty (property)] (juce::ValueTree& root)
    {
        auto target = follow (root, path, true);

        if (stored)
            target.setProperty (property, value, nullptr);
        else
            target.removeProperty (property, nullptr);
    };

    save (&change);
}

void Preferences::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    ++edits;
    const Change change = [path = pathOf (parent), added = child.createCopy()] (juce::ValueTree& root)
    {
        auto target = follow (root, path, true);
        const auto existing = target.getChildWithName (added.getType());

        if (! (existing.isValid() && existing.isEquivalentTo (added)))
            target.appendChild (added.createCopy(), nullptr);
    };

    save (&change);
}

void Preferences::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    ++edits;
    const Change change = [path = pathOf (parent), removed = child.createCopy()] (juce::ValueTree& root)
    {
        auto target = follow (root, path, false);
        auto match = target.getChildWithName (removed.getType());

        for (const auto& candidate : target)
            if (candidate.hasType (removed.getType()) && candidate.isEquivalentTo (removed))
                match = candidate;

        if (match.isValid())
            target.removeChild (match, nullptr);
    };

    save (&change);
}

void Preferences::valueTreeChildOrderChanged (juce::ValueTree&, int, int)
{
    ++edits;
    const Change keepTheirs = [] (juce::ValueTree&) {};
    save (&keepTheirs);
}
} // namespace Tonvia
