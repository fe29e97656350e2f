# JUCE's modules are compiled once, into tonvia_juce, which every library, plug-in,
# test and tool links. Its include paths and definitions are re-exported so that
# consumers see the module headers with exactly the settings they were built with.

pkg_check_modules(TONVIA_AUDIO_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)

add_library(tonvia_juce STATIC)

target_link_libraries(tonvia_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_dsp
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::juce_recommended_config_flags
        tonvia_debug_info
        PkgConfig::TONVIA_AUDIO_CODECS)

# Debian's JUCE decodes images with the system libpng and libjpeg.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_libraries(tonvia_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

target_compile_definitions(tonvia_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_include_directories(tonvia_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:tonvia_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tonvia_juce INTERFACE
    $<TARGET_PROPERTY:tonvia_juce,COMPILE_DEFINITIONS>)
target_compile_options(tonvia_juce PRIVATE -w)

# The undefined-behaviour checks are for our code, JUCE's headers included; in JUCE's own units
# they tripled the size of every sanitized test. AddressSanitizer stays on for them.
if(TONVIA_SANITIZE)
    target_compile_options(tonvia_juce PRIVATE -fno-sanitize=undefined)
endif()

# Detection reads "*.mp3" files. Only the module unit that registers the formats needs the
# decoder; no header we use changes with it, so the other units keep their flags (and caches).
get_target_property(TONVIA_JUCE_MODULES juce::juce_audio_formats INTERFACE_JUCE_MODULE_PATH)
set_source_files_properties("${TONVIA_JUCE_MODULES}/juce_audio_formats/juce_audio_formats.cpp"
    TARGET_DIRECTORY tonvia_juce
    PROPERTIES COMPILE_DEFINITIONS JUCE_USE_MP3AUDIOFORMAT=1)
