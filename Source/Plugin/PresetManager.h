#pragma once

#include "Plugin/Preferences.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

/** The preset library of one plug-in instance: the preset files below the preset root, grouped
    into categories by their top-level sub-folder and rescanned every second on the watcher
    thread. A preset file holds one state block of the processor. The current preset lives in the
    manager and, as the child "Curr_Preset", in the parameter tree, so that every state block and
    every preset file names it.

    Threads: the watcher thread only scans and prunes the catalogue (under its lock); everything
    else, listeners included, runs on the message thread. */
class PresetManager : public juce::ValueTree::Listener,
                      public juce::TimeSliceClient
{
public:
    /** One preset file: its name is the file name without its extension ("No Preset" for no file). */
    class Preset
    {
    public:
        Preset (const juce::File& file, const juce::Identifier& category);
        Preset (const Preset&) = default;
        Preset& operator= (const Preset&) = default;
        ~Preset() = default;

        const juce::File& getPresetFile() const noexcept { return file; }
        const juce::Identifier& getPresetName() const noexcept { return name; }
        const juce::Identifier& getPresetCategory() const noexcept { return category; }

        /** Category, file and name all equal. */
        bool operator== (const Preset& other) const;
        bool operator!= (const Preset& other) const { return ! operator== (other); }

        /** Sorting: by name alone (for `juce::Array::addSorted`). */
        bool operator< (const Preset& other) const { return name < other.name; }

    private:
        juce::File file;
        juce::Identifier name, category;
    };

    /** One category and its presets by name. */
    struct Category
    {
        juce::Identifier name;
        std::map<juce::Identifier, Preset> presets;
    };

    /** Hears of the current preset and of the catalogue, on the message thread. */
    class PresetManagerListener
    {
    public:
        virtual ~PresetManagerListener() = default;

        /** The current preset was set (possibly to the same value again). */
        virtual void presetChanged (const Preset& current) = 0;

        /** The catalogue gained or lost entries. */
        virtual void presetListChanged() = 0;
    };

    /** The user category and its folder: "User". */
    static const juce::Identifier UserCat;
    /** Name and category of the empty entry: "No Preset". */
    static const juce::Identifier Invalid;
    /** The child of the parameter tree naming the current preset, and its two properties. */
    static const juce::Identifier CurrPresetTreeId, CurrPresetFileId, CurrPresetCatId;

    /** Listens to the parameter tree, creates the folder "User", scans once and, with a watcher
        thread, rescans from one second on. `extensions` holds one or more extensions separated
        by ";"; a filter, when set, decides which files may be listed. */
    PresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameterTreeState,
                   Tonvia::Preferences& preferences, juce::File presetRoot, const juce::String& extensions,
                   juce::TimeSliceThread* watcherThread, std::function<bool (const juce::File&)> fileFilter = {});

    /** Stops listening, leaves the watcher thread; posted calls find the manager gone. */
    ~PresetManager() override;

    /** Adds a listener once (null is ignored) and tells it the current preset at once. */
    void addListener (PresetManagerListener* listener);
    void removeListener (PresetManagerListener* listener);

    /** Saves the processor's state block to the file, which becomes the current preset. The old
        file is replaced only by a complete new one, and never when it is write-protected; a
        save that fails leaves the current preset as it was. `whenSaved`, when given, hears the result with the reason of a failure. An
        empty file opens the save dialog instead (the save follows when a file is chosen, and
        `whenSaved` hears it then) and returns false. */
    bool savePreset (const juce::File& file, std::function<void (const juce::Result&)> whenSaved = {});

    /** Hands the preset's state block to the processor and makes it current; the block handed
        over names this preset, whatever file it was saved as, so its restore keeps it current. A
        file that cannot be read, or that is no whole state block of this plug-in, is refused
        with the reason; then nothing changes. */
    juce::Result loadPreset (const Preset& preset);

    /** Records a preset as current through the parameter tree's child "Curr_Preset". */
    void setCurrentPreset (const juce::File& file, const juce::String& category);

    /** Loads the next (true) or previous (false) preset in catalogue order, wrapping around;
        the result is `loadPreset`'s (ok when there is nothing to load). */
    juce::Result incrementPreset (bool next);

    const Preset& getCurrentPreset() const noexcept { return currentPreset; }

    /** The category names in catalogue order, "User" included. */
    juce::StringArray getCategories() const;

    /** The presets of a category in name order; a null identifier gives those of every category
        sorted by name; an absent category gives none. */
    juce::Array<Preset> getPresetsInCategory (juce::Identifier category) const;

    /** Makes the empty entry current (the parameter tree keeps its child). */
    void resetToNoPreset();

    /** The catalogue entry of the preset's category and name, else the first of its name in
        catalogue order, else the empty entry. */
    Preset findMatchingPreset (const Preset& preset) const;

    /** The category of a file by its place: its top-level sub-folder of the root; its own full
        name directly in the root; "User" outside the root. */
    juce::Identifier getCatFromLocation (const juce::File& file) const;

    /** Lists the preset files not yet in the catalogue; true when it added any. */
    bool search();

    /** Removes the entries whose file is gone (or filtered out) and the categories left empty
        (except "User"); true when it removed any. */
    bool pruneDeleted();

    /** `search` and `pruneDeleted`; a change is posted to the listeners, a removal also re-matches
        the current preset. */
    void rescanAndUpdate();

    /** The current preset follows a change of the child "Curr_Preset". */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** A restored parameter tree brings its current preset back (not during `loadPreset`). */
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** The watcher thread's rescan; again in 1000 ms. */
    int useTimeSlice() override;

private:
    using Catalogue = std::map<juce::Identifier, Category>;

    // The preset's block with its "Curr_Preset" naming the preset: a copied file still names
    // the file it was saved as, which its restore would make current again.
    static juce::MemoryBlock namingItself (const juce::MemoryMappedFile& mapped, const Preset& preset);
    static juce::ValueTree makeRecord (const juce::File& file, const juce::String& category);
    juce::Result saveTo (const juce::File& file);
    // Puts back the current preset and the tree's record of it from before a failed save.
    void restoreCurrentPreset (const Preset& previous, const juce::ValueTree& previousRecord);

    juce::String getWildcard() const;
    bool isListable (const juce::File& file) const;
    bool isGone (const juce::File& file) const;
    void announceCurrentPreset();

    std::function<bool (const juce::File&)> fileFilter;
    juce::TimeSliceThread* const watcherThread;
    Tonvia::Preferences& preferences;
    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameterTreeState;
    juce::ListenerList<PresetManagerListener> listeners;
    juce::ReadWriteLock catalogueLock;
    Catalogue catalogue;
    Preset currentPreset;
    bool loading = false;
    bool saving = false;
    const juce::File presetRoot;
    const juce::String extensions;
    std::unique_ptr<juce::FileChooser> saveDialog;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
