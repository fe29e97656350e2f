/*
 * Measures how Tonvia::Preferences saves, checks and reloads a settings file that holds a thousand
 * favourites. Each benchmark starts JUCE, has FullPreferences write the file to a new temporary
 * folder, and then opens a Preferences object on it. The declaration order matters, since locals
 * are destroyed in reverse: the Preferences object goes before its folder is deleted, and JUCE
 * shuts down last.
 */
#include "Plugin/FavoritesManager.h"
#include "Plugin/Preferences.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{
// The names serve as the tree types written to the file and as the lists the managers open, so
// both sides have to use the same ones.
constexpr std::array<const char*, 4> listNames { "FavoritesPresets", "FavoritesMotions", "FavoritesPlugins", "FavoritesChordSets" };

class IgnoringListener : public FavoritesManager::FavoritesListener
{
public:
    void favoriteChanged (const juce::String&, bool) override { ++calls; }

    int calls = 0;
};

// A preferences file with four lists of 250 favourites each, in a folder of its own.
struct FullPreferences
{
    // Writes the tree in the binary form of ValueTree. The folder has to be created first, because
    // getNonexistentChildFile only picks a free name. The stream is closed when the constructor
    // ends, before a Preferences object opens the file.
    FullPreferences()
    {
        juce::ValueTree root ("preferences");

        for (const auto* name : listNames)
        {
            juce::ValueTree list (name);

            for (auto i = 0; i < 250; ++i)
            {
                juce::ValueTree entry (juce::Identifier ("User/Favourite " + juce::String (i)));
                entry.setProperty (FavoritesManager::k_idData, juce::var(), nullptr);
                list.appendChild (entry, nullptr);
            }

            root.appendChild (list, nullptr);
        }

        folder.createDirectory();
        juce::FileOutputStream output (file);
        root.writeToStream (output);
    }

    ~FullPreferences() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("preferences-bench", "");
    const juce::File file = folder.getChildFile ("settings.pref");
};

void PreferencesSaveOneChange (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    FullPreferences stored;
    Tonvia::Preferences preferences (stored.file.getFullPathName(), nullptr);
    auto scale = 1.0;

    for (auto _ : state)
    {
        const juce::ScopedWriteLock scope (preferences.lock);
        preferences.tree.setProperty ("local_gui_scale", scale, nullptr); // saves
        // A ValueTree reports a property only when its value changes, so each pass needs a new
        // one: 1.0, 1.01, 1.02.
        scale += 0.01;
    }
}

void PreferencesCheckWithoutChange (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    FullPreferences stored;
    Tonvia::Preferences preferences (stored.file.getFullPathName(), nullptr);
    // The first call is made outside the loop, so that work done once does not count.
    preferences.useTimeSlice();

    for (auto _ : state)
        benchmark::DoNotOptimize (preferences.useTimeSlice());
}

void PreferencesReloadWithFourLists (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    FullPreferences stored;
    Tonvia::Preferences preferences (stored.file.getFullPathName(), nullptr);
    // Declared after the preferences they refer to, so that the managers are destroyed first.
    std::array<std::unique_ptr<FavoritesManager>, listNames.size()> lists;
    std::array<IgnoringListener, listNames.size()> listeners;

    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        lists[i] = std::make_unique<FavoritesManager> (preferences, listNames[i]);
        lists[i]->addListener (&listeners[i]);
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (preferences.loadFromDisk());

    // The listeners were declared after the lists and die before them, so they have to be taken
    // off here, or the lists would be left with dangling pointers.
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i]->removeListener (&listeners[i]);
}
} // namespace

BENCHMARK (PreferencesSaveOneChange)->Unit (benchmark::kMillisecond);
BENCHMARK (PreferencesCheckWithoutChange)->Unit (benchmark::kMicrosecond);
BENCHMARK (PreferencesReloadWithFourLists)->Unit (benchmark::kMillisecond);
