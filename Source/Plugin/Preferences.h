#pragma once

#include "Utilities/FileIdentity.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

namespace Tonvia
{
/** The machine-wide settings: one tree of type "preferences" mirrored in a file that every
    instance in every process opens. Each change of the tree is written at once; a check on the
    watcher thread reloads the file when another store has rewritten it.

    A save replaces the file atomically under a lock that all stores share. When the file changed
    since this store last read or wrote it, the save applies its one change to the file's tree
    instead of writing its own, so another store's change is not lost; the next check reloads. */
class Preferences : public juce::ValueTree::Listener,
                    public juce::TimeSliceClient
{
public:
    /** Factory defaults of the two preference toggles. */
    static constexpr bool defaultShowTooltips = false;
    static constexpr bool defaultShowBassInversion = true;

    /** Milliseconds between two checks of the file. */
    static constexpr int checkIntervalMs = 500;

    /** Loads the file at `filePath`, or creates it (with its folders) holding an empty tree; when it
        cannot be created the store works in memory only. With a watcher thread the file is checked
        from one second on. */
    Preferences (const juce::String& filePath, juce::TimeSliceThread* watcherThread);
    ~Preferences() override;

    /** The root property `name`; a missing one is first stored as `defaultValue`, which saves. */
    juce::var getProperty (const juce::String& name, juce::var defaultValue);

    /** Replaces the tree by the file's, which must be a whole "preferences" tree; creates a missing
        file. True when the tree was replaced or a new file written; false also when the tree was
        edited while the file was read (that edit's save reached the file, which a later check
        reloads). */
    bool loadFromDisk();

    /** Writes the whole tree, replacing the file atomically; false when the file does not exist or
        could not be written (disk full, file-size limit, no lock to be had), which leaves the old
        file in place. */
    bool saveToDisk();

    /** The file check: reloads when the file is another version than the one last seen. */
    int useTimeSlice() override;

    /** Guards `tree`: hold it for writing to change the tree and for reading to read it. */
    juce::ReadWriteLock lock;

    /** The preferences; every change is saved at once. */
    juce::ValueTree tree;

    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

private:
    // One change of the tree, replayable on another copy of it.
    using Change = std::function<void (juce::ValueTree& root)>;

    bool save (const Change* change);
    juce::ValueTree readFile() const;

    const juce::Identifier typeIdentifier { "preferences" };
    const juce::File file;
    const juce::File lockFile;
    juce::TimeSliceThread* const watcherThread;

    // Counts the tree's own edits (made under `lock`): a reload whose count moved while it read the
    // file holds an older version than the tree.
    std::atomic<juce::uint64> edits { 0 };

    juce::CriticalSection identityLock;
    Utilities::FileIdentity lastSeenIdentity; // the version the last check saw
    Utilities::FileIdentity syncedIdentity;   // the version the tree is known to equal
    bool checkedOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preferences)
};
} // namespace Tonvia
