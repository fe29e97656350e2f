/*
 * Checks where the data, shared, samples and temporary folders lie and which getters create their
 * folder. Expected paths are built from the home folder and from environment variables that some
 * tests set for a limited scope. HOME must point to a temporary folder, because one test deletes
 * the whole data folder.
 */
#include "Utilities/FileLocations.h"

#include <gtest/gtest.h>

using Tonvia::Utilities::FileLocations;

namespace
{
juce::File home() { return juce::File ("~"); }

// Restores an environment variable when the test ends.
struct ScopedEnvironment
{
    ScopedEnvironment (const char* nameIn, const char* value) : name (nameIn)
    {
        // getenv returns null for an unset variable; previous then stays empty, and the destructor
        // unsets the name instead of giving it an empty text.
        if (const char* old = std::getenv (name))
            previous = old;

        setenv (name, value, 1);
    }

    ~ScopedEnvironment()
    {
        if (previous.has_value())
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

    // Kept as a pointer, not copied, so the text must outlive this object; string literals do.
    const char* name;
    std::optional<std::string> previous;
};
} // namespace

TEST (FileLocations, DataFolderIsTheProductFolderInTheUserConfigFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Tonvia Music").getChildFile ("Tonvia 3");
    EXPECT_EQ (FileLocations::getDataDirectory(), expected);
    EXPECT_TRUE (FileLocations::getDataDirectory().isAChildOf (home()));
}

TEST (FileLocations, SharedFolderFollowsXdgDataHomeAndFallsBackToLocalShare)
{
    {
        const auto custom = home().getChildFile ("custom-data");
        ScopedEnvironment xdg ("XDG_DATA_HOME", custom.getFullPathName().toRawUTF8());
        EXPECT_EQ (FileLocations::getSharedDataDirectory(), custom.getChildFile ("Tonvia Music/Tonvia 3"));
        EXPECT_EQ (FileLocations::getSamplesDirectory(), custom.getChildFile ("Tonvia Music/Tonvia 3/Sounds"));
    }
    {
        // A relative path is passed over, and the result falls back to .local/share in the home
        // folder.
        ScopedEnvironment relative ("XDG_DATA_HOME", "not/absolute");
        EXPECT_EQ (FileLocations::getSharedDataDirectory(), home().getChildFile (".local/share/Tonvia Music/Tonvia 3"));
    }
}

TEST (FileLocations, PresetAndChordSetFoldersAreCreatedWhenMissing)
{
    const auto data = FileLocations::getDataDirectory();
    ASSERT_TRUE (data.isAChildOf (home())); // never a real user folder: HOME is temporary here
    (void) data.deleteRecursively();

    // The getters run while this list is built, after the deletion, so the folders found below
    // were made by these calls.
    const std::vector<std::pair<juce::File, juce::String>> folders {
        { FileLocations::getPresetRootDirectory(), "Presets" },
        { FileLocations::getUserChordSetsDirectory(), "ChordSets" },
        { FileLocations::getDefaultUserChordSetsDirectory(), "ChordSets/Default" },
        { FileLocations::getImportedUserChordSetsDirectory(), "ChordSets/Imported" },
    };

    for (const auto& [folder, path] : folders)
    {
        EXPECT_EQ (folder, data.getChildFile (path));
        EXPECT_TRUE (folder.isDirectory()) << path;
    }

    // Unlike the getters above, this one creates nothing.
    EXPECT_FALSE (FileLocations::getSamplesDirectory().exists());
}

TEST (FileLocations, TemporaryFolderFollowsTmpdir)
{
    // The test does not create this folder: the getter has to return the path from TMPDIR as
    // given.
    const auto custom = home().getChildFile ("scratch");
    ScopedEnvironment tmp ("TMPDIR", custom.getFullPathName().toRawUTF8());
    EXPECT_EQ (FileLocations::getTemporaryDirectory(), custom);
}
