/*
 * Walks the preset folder into a map of categories and presets, and keeps one preset as the
 * current one. Saving and loading both write a record of path and category into the parameter
 * tree; the tree's callback then matches that record against the map, rescans the folder and tells
 * the listeners. The flags `saving` and `loading` change this: under the first the callback takes
 * the record as it stands, under the second a replaced tree is ignored. The watcher thread rescans
 * too, so the map is used under its lock and news of a rescan is posted to the message thread
 * through weak references.
 */
#include "Plugin/PresetManager.h"

#include "Plugin/PluginProcessor.h"
#include "Utilities/AtomicFileWriter.h"
#include "Utilities/ValueTreeReader.h"
#include "Utilities/ValueTreeWriter.h"

#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

const juce::Identifier PresetManager::UserCat { "User" };
const juce::Identifier PresetManager::Invalid { "No Preset" };
const juce::Identifier PresetManager::CurrPresetTreeId { "Curr_Preset" };
const juce::Identifier PresetManager::CurrPresetFileId { "Curr_File" };
const juce::Identifier PresetManager::CurrPresetCatId { "Curr_Cat" };

namespace
{
// A file without a name (".t3p" alone) cannot be an identifier: it counts as no preset.
juce::Identifier presetNameOf (const juce::File& file)
{
    // Just the last extension is cut off: "Pad.v2.t3p" becomes "Pad.v2".
    const auto name = file.getFileNameWithoutExtension();
    return name.isEmpty() ? PresetManager::Invalid : juce::Identifier (name);
}

} // namespace

//==============================================================================
PresetManager::Preset::Preset (const juce::File& presetFile, const juce::Identifier& presetCategory)
    : file (presetFile), name (presetFile == juce::File() ? Invalid : presetNameOf (presetFile)), category (presetCategory)
{
}

// Where file names ignore case, "Pad.t3p" and "pad.t3p" in one folder are equal as files but
// differ as identifiers, so the name is compared as well.
bool PresetManager::Preset::operator== (const Preset& other) const
{
    return category == other.category && file == other.file && name == other.name;
}

//==============================================================================
PresetManager::PresetManager (juce::AudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& treeState,
                              Tonvia::Preferences& preferencesToUse, juce::File root, const juce::String& extensionList,
                              juce::TimeSliceThread* thread, std::function<bool (const juce::File&)> filter)
    : fileFilter (std::move (filter)),
      watcherThread (thread),
      preferences (preferencesToUse),
      processor (processorToUse),
      parameterTreeState (treeState),
      currentPreset (juce::File(), Invalid),
      presetRoot (std::move (root)),
      extensions (extensionList)
{
    // The watcher thread copies weak references to the manager: the master must exist before.
    const juce::WeakReference<PresetManager> self (this);

    // JUCE binds a listener to the ValueTree object, not to the data it refers to. Listening on
    // the member `state` itself lets valueTreeRedirected hear of a restored tree; a local copy
    // would miss it.
    parameterTreeState.state.addListener (this);
    presetRoot.getChildFile (UserCat.toString()).createDirectory();
    // Fills the catalogue on the constructing thread. The result can be dropped, as no listener is
    // registered yet.
    search();

    // A member, because launchAsync returns while the dialog is still open and the chooser must
    // outlive it. The suggested file name is worked out once, here.
    saveDialog = std::make_unique<juce::FileChooser> ("Choose output file location...",
                                                      presetRoot.getNonexistentChildFile ("User/New Preset", extensions, true),
                                                      "*" + extensions, true, false, nullptr);

    // Comes last: from here on useTimeSlice may run on the other thread and needs the members
    // above complete.
    if (watcherThread != nullptr)
        watcherThread->addTimeSliceClient (this, 1000);
}

PresetManager::~PresetManager()
{
    parameterTreeState.state.removeListener (this);

    // Waits for a rescan in progress to end. This must precede clearing the master reference, from
    // which rescanAndUpdate takes its weak reference, and the destruction of the catalogue.
    if (watcherThread != nullptr)
        watcherThread->removeTimeSliceClient (this);

    masterReference.clear();
}

//==============================================================================
void PresetManager::addListener (PresetManagerListener* listener)
{
    if (listener == nullptr)
        return;

    // A listener added twice is kept once but told the current preset each time. That call happens
    // before this method returns, so the listener must be ready for it.
    listeners.add (listener);
    listener->presetChanged (currentPreset);
}

void PresetManager::removeListener (PresetManagerListener* listener)
{
    listeners.remove (listener);
}

void PresetManager::announceCurrentPreset()
{
    // The member-function form: GCC's optimiser misreads the lambda form's iterator as dangling.
    listeners.call (&PresetManagerListener::presetChanged, currentPreset);
}

//==============================================================================
bool PresetManager::savePreset (const juce::File& file, std::function<void (const juce::Result&)> whenSaved)
{
    if (file == juce::File())
    {
        saveDialog->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                 [self = juce::WeakReference<PresetManager> (this), whenSaved] (const juce::FileChooser& chooser)
                                 {
                                     // A cancelled dialog gives an empty file; the request then
                                     // ends without a call of `whenSaved`.
                                     const auto chosen = chooser.getResult();

                                     if (chosen == juce::File())
                                         return;

                                     // The save runs as a message of its own, after the chooser's
                                     // callback has returned. `chosen` is not empty here, so the
                                     // second savePreset cannot open the dialog again.
                                     juce::MessageManager::callAsync (
                                         [self, chosen, whenSaved]
                                         {
                                             if (auto* manager = self.get())
                                                 manager->savePreset (chosen, whenSaved);
                                         });
                                 });
        return false;
    }

    const auto result = saveTo (file);

    if (whenSaved)
        whenSaved (result);

    return result.wasOk();
}

// The order matters: check the target, remember the old record, record the new preset, take the
// state block, write it. A failure after the recording is undone by restoreCurrentPreset.
juce::Result PresetManager::saveTo (const juce::File& file)
{
    // Tested before anything is changed, so a refusal needs no rollback.
    if (const auto replaceable = Tonvia::Utilities::AtomicFileWriter::checkReplaceable (file); replaceable.failed())
        return replaceable;

    const auto category = getCatFromLocation (file).toString();
    const auto previous = currentPreset;
    // A deep copy, since a plain ValueTree would share its data with the child and change along
    // with it below. Without such a child the copy is an invalid tree, which restoreCurrentPreset
    // takes as "there was no record".
    const auto previousRecord = parameterTreeState.state.getChildWithName (CurrPresetTreeId).createCopy();

    {
        // A new file is not in the catalogue yet, so matching it would not find it. The flag makes
        // valueTreePropertyChanged accept the record unmatched, and drops back at the end of this
        // block.
        const juce::ScopedValueSetter<bool> flag (saving, true);
        setCurrentPreset (file, category);
    }

    // Taken after the current preset is recorded, so the file names itself.
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    // A failed write must not cost the old preset: the file is replaced only when complete.
    if (file.getParentDirectory().createDirectory() && Tonvia::Utilities::AtomicFileWriter::write (file, block.getData(), block.getSize()))
    {
        // Lists a new file at once instead of at the next slice of the watcher thread.
        rescanAndUpdate();
        return juce::Result::ok();
    }

    restoreCurrentPreset (previous, previousRecord);
    return juce::Result::fail ("The preset \"" + file.getFileNameWithoutExtension() + "\" could not be written to \"" + file.getFullPathName()
                               + "\"; the current preset is unchanged.");
}

void PresetManager::restoreCurrentPreset (const Preset& previous, const juce::ValueTree& previousRecord)
{
    auto& state = parameterTreeState.state;

    {
        // Taken as it stands: the reaction would match it against the catalogue.
        const juce::ScopedValueSetter<bool> flag (saving, true);

        // Copying properties back fires valueTreePropertyChanged for those that differ, one at a
        // time, so `currentPreset` may briefly hold a mix of old and new.
        if (previousRecord.isValid())
            state.getOrCreateChildWithName (CurrPresetTreeId, nullptr).copyPropertiesFrom (previousRecord, nullptr);
        else
            state.removeChild (state.getChildWithName (CurrPresetTreeId), nullptr);
    }

    // Set last and directly, because the record need not agree with it: after resetToNoPreset the
    // old record still names a file while the current preset is the empty entry. Removing the
    // child does not trigger the property callback either.
    currentPreset = previous;
    announceCurrentPreset();
}

juce::Result PresetManager::loadPreset (const Preset& preset)
{
    const auto name = preset.getPresetName().toString();
    const juce::MemoryMappedFile mapped (preset.getPresetFile(), juce::MemoryMappedFile::readOnly);

    if (mapped.getData() == nullptr || mapped.getSize() == 0)
        return juce::Result::fail ("The preset \"" + name + "\" could not be read; nothing was loaded.");

    // The processor would drop a damaged block silently, while the preset became current.
    if (mapped.getSize() > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! Tonvia::Plugin::PluginAudioProcessor::isValidStateBlock (mapped.getData(), mapped.getSize()))
        return juce::Result::fail ("The preset \"" + name + "\" is damaged or is not a Tonvia 3 preset; nothing was loaded.");

    {
        const auto block = namingItself (mapped, preset);
        // Replacing the tree calls valueTreeRedirected, which returns at once under this flag;
        // setCurrentPreset below then does the work after the state is in place.
        const juce::ScopedValueSetter<bool> flag (loading, true);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    setCurrentPreset (preset.getPresetFile(), preset.getPresetCategory().toString());
    return juce::Result::ok();
}

juce::MemoryBlock PresetManager::namingItself (const juce::MemoryMappedFile& mapped, const Preset& preset)
{
    using Tonvia::Plugin::PluginAudioProcessor;
    const auto headerSize = static_cast<size_t> (PluginAudioProcessor::stateHeaderSize);
    // The caller must have validated the block: for a file shorter than the header the unsigned
    // subtraction would wrap to a huge size.
    auto tree = Tonvia::Utilities::ValueTreeReader::read (static_cast<const char*> (mapped.getData()) + headerSize, mapped.getSize() - headerSize);
    // A block without the child gets one. The rest of the tree is kept, and the file on disk is
    // not touched.
    tree.getOrCreateChildWithName (CurrPresetTreeId, nullptr)
        .copyPropertiesFrom (makeRecord (preset.getPresetFile(), preset.getPresetCategory().toString()), nullptr);

    juce::MemoryBlock block (PluginAudioProcessor::stateHeader, headerSize);
    // `true` appends after the header already in the block; `false` would start writing over it.
    juce::MemoryOutputStream output (block, true);
    Tonvia::Utilities::ValueTreeWriter::write (tree, output);
    // The stream grows the block in larger steps than it needs. Flushing trims it to the bytes
    // written, and must happen before the block is returned.
    output.flush();
    return block;
}

// Builds the record as a detached tree, so setting its two properties triggers no callback.
juce::ValueTree PresetManager::makeRecord (const juce::File& file, const juce::String& category)
{
    juce::ValueTree record (CurrPresetTreeId);
    record.setProperty (CurrPresetFileId, file.getFullPathName(), nullptr);
    record.setProperty (CurrPresetCatId, category, nullptr);
    return record;
}

void PresetManager::setCurrentPreset (const juce::File& file, const juce::String& category)
{
    auto child = parameterTreeState.state.getOrCreateChildWithName (CurrPresetTreeId, nullptr);
    // makeRecord copies both values before any callback runs, so `file` may refer to the current
    // preset's own file, which the callbacks overwrite. Each changed property is reported
    // separately, so a new path can be seen with the old category.
    child.copyPropertiesFrom (makeRecord (file, category), nullptr);

    // Announced even when unchanged, so the current preset is always recorded anew.
    child.sendPropertyChangeMessage (CurrPresetFileId);
    // Both values are in place by now, so this last reaction decides. It also finds a file that
    // was not listed before, since the previous message's rescan has added it.
    child.sendPropertyChangeMessage (CurrPresetCatId);
}

// The target is copied out under the read lock and loaded after its release, because loading leads
// to a rescan that takes the write lock and calls listeners.
juce::Result PresetManager::incrementPreset (bool next)
{
    std::optional<Preset> target;

    {
        const juce::ScopedReadLock scope (catalogueLock);

        if (catalogue.empty())
            return juce::Result::ok();

        const auto firstOf = [] (Catalogue::const_iterator category) -> std::optional<Preset>
        {
            if (category->second.presets.empty())
                return std::nullopt;
            return category->second.presets.begin()->second;
        };
        const auto lastOf = [] (Catalogue::const_iterator category) -> std::optional<Preset>
        {
            if (category->second.presets.empty())
                return std::nullopt;
            return category->second.presets.rbegin()->second;
        };
        // Both helpers wrap around. With the categories Bass, Lead and User, the one after User is
        // Bass and the one before Bass is User.
        const auto after = [this] (Catalogue::const_iterator category) { return ++category == catalogue.cend() ? catalogue.cbegin() : category; };
        const auto before = [this] (Catalogue::const_iterator category) { return category == catalogue.cbegin() ? std::prev (catalogue.cend()) : std::prev (category); };

        const auto current = catalogue.find (currentPreset.getPresetCategory());

        // With an unknown category, as after resetToNoPreset, both directions give the first
        // preset of the first category that has one.
        if (current == catalogue.end())
        {
            for (auto category = catalogue.cbegin(); category != catalogue.cend() && ! target; ++category)
                target = firstOf (category);
        }
        else
        {
            const auto& presets = current->second.presets;
            const auto entry = presets.find (currentPreset.getPresetName());

            if (entry == presets.end())
            {
                target = firstOf (current);
            }
            else if (next)
            {
                if (std::next (entry) != presets.end())
                {
                    target = std::next (entry)->second;
                }
                else
                {
                    // Only "User" can be empty, so one skip reaches a category with presets.
                    auto following = after (current);
                    // With Bass {A} and an empty User, next from A passes User, comes back to Bass
                    // and loads A again.
                    if (following->second.presets.empty())
                        following = after (following);
                    target = firstOf (following);
                }
            }
            else if (entry != presets.begin())
            {
                target = std::prev (entry)->second;
            }
            else
            {
                auto preceding = before (current);
                // Ends at the current category at the latest, which holds `entry`, so lastOf finds
                // a preset. With Bass {A, B} and an empty User, previous from A skips User,
                // returns to Bass and gives B.
                while (preceding->second.presets.empty() && preceding != current)
                    preceding = before (preceding);
                target = lastOf (preceding);
            }
        }
    }

    return target ? loadPreset (*target) : juce::Result::ok();
}

void PresetManager::resetToNoPreset()
{
    // Assigned directly: valueTreePropertyChanged ignores a record with an empty path, so the
    // empty entry cannot be set through the tree.
    currentPreset = Preset (juce::File(), Invalid);
    announceCurrentPreset();
}

//==============================================================================
juce::StringArray PresetManager::getCategories() const
{
    const juce::ScopedReadLock scope (catalogueLock);
    juce::StringArray names;

    for (const auto& [name, category] : catalogue)
        names.add (name.toString());

    return names;
}

juce::Array<PresetManager::Preset> PresetManager::getPresetsInCategory (juce::Identifier category) const
{
    const juce::ScopedReadLock scope (catalogueLock);
    juce::Array<Preset> presets;

    if (! category.isNull())
    {
        if (const auto found = catalogue.find (category); found != catalogue.end())
            for (const auto& [name, preset] : found->second.presets)
                presets.add (preset);

        return presets;
    }

    // Compares with Preset's `<`, by name alone; presets of the same name from different
    // categories are all kept.
    juce::DefaultElementComparator<Preset> byName;

    for (const auto& [categoryName, entry] : catalogue)
        for (const auto& [name, preset] : entry.presets)
            presets.addSorted (byName, preset);

    return presets;
}

PresetManager::Preset PresetManager::findMatchingPreset (const Preset& preset) const
{
    const juce::ScopedReadLock scope (catalogueLock);

    // The file path is not compared. A record from a library with another root still matches by
    // category and name, and the result carries the path found here.
    if (const auto category = catalogue.find (preset.getPresetCategory()); category != catalogue.end())
        if (const auto entry = category->second.presets.find (preset.getPresetName()); entry != category->second.presets.end())
            return entry->second;

    for (const auto& [name, category] : catalogue)
        if (const auto entry = category.presets.find (preset.getPresetName()); entry != category.presets.end())
            return entry->second;

    return { juce::File(), Invalid };
}

juce::Identifier PresetManager::getCatFromLocation (const juce::File& file) const
{
    const auto separator = juce::String::charToString (juce::File::getSeparatorChar());
    const auto relative = file.getRelativePathFrom (presetRoot);

    // The separator is part of the test so that a folder inside the root whose name merely begins
    // with two dots is not taken for outside.
    if (relative == ".." || relative.startsWith (".." + separator))
        return UserCat;

    if (! relative.contains (separator))
        return file.getFileName();

    // "Bass/Deep/Sub.t3p" gives "Bass": deeper folders do not form categories.
    return relative.upToFirstOccurrenceOf (separator, false, false);
}

//==============================================================================
juce::String PresetManager::getWildcard() const
{
    juce::StringArray patterns;

    // ".t3p;.abc" becomes "*.t3p;*.abc", with each extension cut to 100 characters.
    for (const auto& extension : juce::StringArray::fromTokens (extensions, ";", {}))
        patterns.add ("*" + extension.substring (0, 100));

    return patterns.joinIntoString (";");
}

bool PresetManager::isListable (const juce::File& file) const
{
    // An unset filter must be tested first, since calling an empty std::function throws. The
    // filter runs on both the watcher and the message thread, and pruneDeleted calls it while
    // holding the catalogue lock, so it should be quick.
    return file.getFileNameWithoutExtension().isNotEmpty() && (! fileFilter || fileFilter (file));
}

bool PresetManager::isGone (const juce::File& file) const
{
    return ! file.existsAsFile() || ! isListable (file);
}

bool PresetManager::search()
{
    {
        const juce::ScopedWriteLock scope (catalogueLock);
        // Leaves an existing "User" category and its presets alone. Creating it does not count as
        // an addition in the result.
        catalogue.try_emplace (UserCat, Category { UserCat, {} });
    }

    bool added = false;

    for (const auto& entry : juce::RangedDirectoryIterator (presetRoot, true, getWildcard(), juce::File::findFiles, juce::File::FollowSymlinks::yes))
    {
        const auto& file = entry.getFile();

        if (! isListable (file))
            continue;

        const auto categoryName = getCatFromLocation (file);
        const Preset preset (file, categoryName);

        // One insertion at a time: readers and the other rescan are never kept waiting for a walk.
        const juce::ScopedWriteLock scope (catalogueLock);
        auto [category, categoryAdded] = catalogue.try_emplace (categoryName, Category { categoryName, {} });
        // Names are unique within a category and the first file found keeps the place: of
        // "Bass/A/Pad.t3p" and "Bass/B/Pad.t3p" just one is listed.
        const auto presetAdded = category->second.presets.try_emplace (preset.getPresetName(), preset).second;
        added = added || categoryAdded || presetAdded;
    }

    return added;
}

bool PresetManager::pruneDeleted()
{
    // Collected under the read lock and removed after it is released: two prunes holding the
    // read lock while each waits for the write lock would wait for ever.
    std::vector<std::pair<juce::Identifier, juce::Identifier>> gone;

    {
        const juce::ScopedReadLock scope (catalogueLock);

        for (const auto& [categoryName, category] : catalogue)
            for (const auto& [name, preset] : category.presets)
                if (isGone (preset.getPresetFile()))
                    gone.emplace_back (categoryName, name);
    }

    bool removed = false;
    std::vector<juce::Identifier> emptied;

    for (const auto& [categoryName, name] : gone)
    {
        const juce::ScopedWriteLock scope (catalogueLock);
        const auto category = catalogue.find (categoryName);

        if (category == catalogue.end())
            continue;

        auto& presets = category->second.presets;

        // Looked up and tested again, because between the two locks the other thread may have
        // removed the entry or the file may have come back. For the same reason `gone` holds
        // names, not iterators.
        if (const auto entry = presets.find (name); entry != presets.end() && isGone (entry->second.getPresetFile()))
        {
            presets.erase (entry);
            removed = true;

            if (presets.empty() && categoryName != UserCat)
                emptied.push_back (categoryName);
        }
    }

    for (const auto& categoryName : emptied)
    {
        const juce::ScopedWriteLock scope (catalogueLock);

        // A scan may have put a preset into the category since it was noted as empty; such a
        // category stays.
        if (const auto category = catalogue.find (categoryName); category != catalogue.end() && category->second.presets.empty())
            catalogue.erase (category);
    }

    return removed;
}

void PresetManager::rescanAndUpdate()
{
    // Searching before pruning lets a moved file be followed. When "Bass/Pad.t3p" moves to "Lead",
    // the new entry is already there when the old one goes, and the re-match below finds it by
    // name.
    const auto added = search();
    const auto removed = pruneDeleted();
    const juce::WeakReference<PresetManager> self (this);

    if (added || removed)
        juce::MessageManager::callAsync (
            [self]
            {
                if (auto* manager = self.get())
                    manager->listeners.call (&PresetManagerListener::presetListChanged);
            });

    // Posted second, so listeners hear of the changed list before a changed current preset. The
    // match is made inside the message because `currentPreset` belongs to the message thread.
    if (removed)
        juce::MessageManager::callAsync (
            [self]
            {
                if (auto* manager = self.get())
                {
                    const auto match = manager->findMatchingPreset (manager->currentPreset);

                    if (match.getPresetCategory() != manager->currentPreset.getPresetCategory())
                        manager->setCurrentPreset (match.getPresetFile(), match.getPresetCategory().toString());
                }
            });
}

int PresetManager::useTimeSlice()
{
    rescanAndUpdate();
    return 1000;
}

//==============================================================================
void PresetManager::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // The listener hears property changes from the whole state tree, parameter values included;
    // other nodes are dropped here before any disk access.
    if (! tree.hasType (CurrPresetTreeId))
        return;

    const auto category = tree[CurrPresetCatId].toString();
    const auto path = tree[CurrPresetFileId].toString();

    // A state block may name anything; only an absolute path names a file.
    if (category.isEmpty() || path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const Preset named (juce::File (path), category);
    // Outside a save the current preset becomes the catalogue's entry, or the empty one when
    // nothing matches, rather than what the record claims.
    currentPreset = saving ? named : findMatchingPreset (named);
    rescanAndUpdate();
    announceCurrentPreset();
}

void PresetManager::valueTreeRedirected (juce::ValueTree& tree)
{
    if (loading)
        return;

    // Replacing the tree sends no property messages, so the reaction is called by hand; it does
    // not use the property name. A restored tree without the child leaves the current preset as it
    // was.
    if (auto child = tree.getChildWithName (CurrPresetTreeId); child.isValid())
        valueTreePropertyChanged (child, CurrPresetFileId);
}
