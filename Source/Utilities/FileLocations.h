#pragma once

#include <juce_core/juce_core.h>

namespace Tonvia::Utilities
{
/** Every folder the system reads or writes, in one place.

    The data folder is the user application-data folder / "Tonvia Music" / "Tonvia 3".
    The shared folder (content cache, "Sounds") is the common documents folder on macOS;
    on Linux that folder is not writable by users, so it maps to $XDG_DATA_HOME
    (default ~/.local/share) / "Tonvia Music" / "Tonvia 3" instead.
*/
struct FileLocations
{
    static constexpr const char* companyFolderName = "Tonvia Music";
    static constexpr const char* productFolderName = "Tonvia 3";

    /** The user's data folder; not created here. */
    static juce::File getDataDirectory();

    /** The shared folder of the content cache and the sample library; not created here. */
    static juce::File getSharedDataDirectory();

    /** data folder / "Presets", created when missing. */
    static juce::File getPresetRootDirectory();

    /** data folder / "ChordSets" and its "Default" and "Imported" sub-folders, created when missing. */
    static juce::File getUserChordSetsDirectory();
    static juce::File getDefaultUserChordSetsDirectory();
    static juce::File getImportedUserChordSetsDirectory();

    /** shared folder / "Sounds"; not created here. */
    static juce::File getSamplesDirectory();

    /** The framework's temporary folder ($TMPDIR when set, on Linux). */
    static juce::File getTemporaryDirectory();
};
} // namespace Tonvia::Utilities
