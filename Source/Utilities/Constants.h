#pragma once

#include "Utilities/FileLocations.h"

#include <juce_core/juce_core.h>

#include <tsl/ordered_map.h>

#include <string>

/** Build strings, written into the content cache and used for the data folders. */
namespace Tonvia::Config
{
/** First level of the data folders. */
inline constexpr const char* CompanyName = "Tonvia Music";

/** Second level of the data folders. */
inline constexpr const char* ProductName = "Tonvia 3";

#ifndef TONVIA_VERSION_BUILD
 #error "TONVIA_VERSION_BUILD comes with tonvia_utilities: link it"
#endif

/** The build code: 7 hex digits of a hash of the embedded phrase content and its loader's revision. */
inline constexpr const char* VersionBuild = TONVIA_VERSION_BUILD;

/** The release number and the build code; a cache written by another version is rebuilt. */
inline constexpr const char* VersionString = "1.0.2." TONVIA_VERSION_BUILD;
} // namespace Tonvia::Config

/** Plug-in-wide constants shared by the models, the processor and the views. */
namespace Tonvia::Plugin::Constants
{
/** Component id of the editor's main component. */
inline const juce::String EDITOR_COMPONENT_ID { "EditorComponent" };

/** Type of the parameter tree's root in the host state. */
inline const juce::String STATE_ID { "tonvia3_state" };

/** Key of the editor's interface scale in the parameter tree and in the preferences. */
inline const juce::String LOCAL_GUI_SCALE_ID { "local_gui_scale" };

/** Manufacturer shown for the built-in sounds. */
inline const juce::String INTERNAL_SOUNDS_MANU { "Korvane" };

/** Name of the temporary MIDI file of a drag to the host. */
inline const juce::String MIDI_TEMP_FILENAME { "Tonvia 3 Midi.mid" };

/** The user's chord-set folder in the data folder, and its two sub-folders. */
inline const juce::String USER_CHORD_SETS_PRESET_DIRECTORY { "ChordSets" };
inline const juce::String DEFAULT_USER_CHORD_SETS_PRESET_DIRECTORY { "Default" };
inline const juce::String IMPORT_USER_CHORD_SETS_PRESET_DIRECTORY { "Imported" };

/** Preset root folder in the data folder. */
inline const juce::String ROOT_PRESET_DIRECTORY { "Presets" };

/** Extension of preset files. */
inline const juce::String PRESET_EXTENSION { ".t3p" };

/** Preferences file name. */
inline const juce::String PREF_FILE_NAME_EXT { "settings.pref" };

/** Shown instead of a value when the selected clips disagree. */
inline const juce::String ARRANGE_SIDEBAR_INCONSISTENT_CONTROL_TEXT { "*" };

/** Order of the built-in sound categories in the menus. */
inline const juce::StringArray CATEGORY_SOUNDS { "Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass" };

/** Index of a sound category for the main-track instrument combo. */
inline const tsl::ordered_map<juce::String, int> CATEGORY_SOUNDS_MAP {
    { "Bass", 0 }, { "Guitar", 1 }, { "Hybrid", 2 }, { "Orchestra", 3 }, { "Piano", 4 }, { "Synth", 5 }
};

/** Chord-set categories of the Browse page; index 1 is the common progressions. */
inline const juce::StringArray CATEGORY_NAMES { "All Scales", "Common Progressions", "Uncommon Progressions",
                                                "Genres", "Artists", "Moods", "User", "Favourites" };

/** Validates chord-set UUIDs (upper case: upper-case a juce::Uuid's text before matching). */
inline const juce::String uuidV4Regex { "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$" };

/** Description appended to each entry of the common-progressions menu. */
inline const tsl::ordered_map<std::string, std::string> COMMON_PROGRESSIONS_DESC {
    { "I-ii-iii-IV-V", "Playful" }, { "I-iii7-vi-IV", "Longing" }, { "I-IV-I-V", "Resolving" },
    { "I-IV-ii-V", "Happy" },       { "I-IV-V-I", "Blessed" },     { "I-IV-V-IV", "Journey" },
    { "I-IV-vi-V", "Joyful" },      { "i-V-i-iv", "Dramatic" },    { "I-V-vi-IV", "Pop" },
    { "i-VI-III-VII", "Ballad" },   { "I-vi-IV-V", "Triumphant" }, { "I-VII-I", "Lifting" },
    { "ii-V-I-vi", "Reflective" },  { "ii7-V7-I7", "Jazz" },       { "vi-IV-I-V", "Sentimental" },
    { "vi-V-IV-V", "Tender" }
};

/** Parameter-tree keys of the Browse chord-set list's selected category and sub-category. */
inline const juce::String CATEGORY_ID { "category_state" };
inline const juce::String SUB_CATEGORY_ID { "sub_category_state" };

/** Menu text of an empty instrument or insert slot, and the id of an empty insert slot. */
inline const juce::String NO_PLUGIN_STRING { "None" };
inline const juce::String NO_PLUGIN_ID {};

/** Choices of the "Main Tabs" and "Create Mode" parameters. */
inline const juce::StringArray MAIN_TABS_NAMES { "Browse", "Create", "Arrange" };
inline const juce::StringArray CREATE_TAB_NAMES { "Circle of Fifths", "Modulation", "Explore", "Extended Chords", "Sketch" };

/** The sample library: the shared folder / "Sounds". */
inline juce::File getSamplesDirectory() { return Utilities::FileLocations::getSamplesDirectory(); }

/** The plug-in scanner application in the data folder ("Quenbar.app" where applications are
    bundles, the bare executable elsewhere). */
inline juce::File getPluginScanner()
{
   #if JUCE_MAC
    return Utilities::FileLocations::getDataDirectory().getChildFile ("Quenbar.app");
   #else
    return Utilities::FileLocations::getDataDirectory().getChildFile ("Quenbar");
   #endif
}

/** Joins the parts of a motion's display name. */
inline const juce::String MOTIONS_STRING_SEPARATOR { juce::CharPointer_UTF8 (" \xc2\xb7 ") };
} // namespace Tonvia::Plugin::Constants

/** Property-name prefixes of the chord-colouring settings, each followed by an index. */
namespace Tonvia::State
{
inline const juce::Identifier ColourSettingsColourCategoryIdentifier { "ColourSettings::Category" };
inline const juce::Identifier ColourSettingsSubcategoryIdentifier { "ColourSettings::Subcategory" };
inline const juce::Identifier ColourSettingsSubcategoryTypeIdentifier { "ColourSettings::SubcategoryType" };
} // namespace Tonvia::State

/** Identifiers of built-in data. */
namespace Tonvia::State::Constants
{
/** Initial guitar tuning of the fretboard. */
inline const juce::Uuid INIT_TUNING_UUID { "942e4e08-d172-482f-89f7-44c03267316d" };

/** Marks "no item". */
inline const juce::Uuid INVALID_UUID { juce::String() };

/** Chord set the Explore arrangement starts with. */
inline const juce::Uuid DEFAULT_EXPLORE_CHORD_SET_UUID { "6a08de79-aa6c-457d-ba55-066d66442555" };

/** Instrument or insert id of a plug-in that was set but failed to load. */
inline const juce::String EXTERNAL_PLUGIN_FAIL_ID { "garbage" };
} // namespace Tonvia::State::Constants

/** The time base shared by the transport, the engines and the MIDI player and recorder. */
namespace Tonvia::Playback::Constants
{
/** Not a real rate: marks a transport or engine that has not been prepared yet. */
inline constexpr double UNPREPARED_SAMPLE_RATE = 12345.6;

/** Model time: ticks per quarter note. */
inline constexpr double TICKS_PER_QUARTER_NOTE = 960.0;

/** The tempo assumed while none is known, in quarter notes per minute. */
inline constexpr double DEFAULT_BPM = 120.0;
} // namespace Tonvia::Playback::Constants
