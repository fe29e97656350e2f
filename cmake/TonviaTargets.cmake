# Small helpers so that every library, test and benchmark is declared the same way.

add_library(tonvia_warnings INTERFACE)
target_link_libraries(tonvia_warnings INTERFACE juce::juce_recommended_warning_flags)
# Off by default: another compiler's new warnings must not stop a packager's build.
if(TONVIA_WARNINGS_AS_ERRORS)
    target_compile_options(tonvia_warnings INTERFACE -Werror)
endif()

# tonvia_add_library(<name> SOURCES ... [LINKS ...])
# A static library of our own code; its folder's parent (Source/) is the include root.
function(tonvia_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/Source)
    target_link_libraries(${name} PUBLIC tonvia_juce ${ARG_LINKS} PRIVATE tonvia_warnings)
endfunction()

# tonvia_add_gtest(<name> SOURCES ... [LINKS ...] [NEEDS_DISPLAY] [THREAD_TESTS <gtest filter>] [SHARDS <n>])
# A GoogleTest executable with the shared test main, registered with CTest.
# The shared main points HOME and the XDG folders at a fresh temporary folder.
# THREAD_TESTS names the tests that run several threads: a ThreadSanitizer build
# builds only executables that have some and runs only those.
# SHARDS registers a long executable as n CTest tests, <name>_shard0 to <name>_shard<n-1>,
# each running every n-th of its tests, so that ctest -j runs the parts side by side.
function(tonvia_add_gtest name)
    cmake_parse_arguments(ARG "NEEDS_DISPLAY" "THREAD_TESTS;SHARDS" "SOURCES;LINKS" ${ARGN})
    if(TONVIA_SANITIZE_THREAD AND NOT ARG_THREAD_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE tonvia_test_main ${ARG_LINKS} tonvia_warnings)
    set(command $<TARGET_FILE:${name}>)
    if(TONVIA_SANITIZE_THREAD)
        list(APPEND command --gtest_filter=${ARG_THREAD_TESTS})
    endif()
    if(ARG_NEEDS_DISPLAY)
        set(command xvfb-run -a -s "-screen 0 1920x1200x24" ${command})
    endif()
    set(environment)
    if(ARG_NEEDS_DISPLAY AND TONVIA_SANITIZE)
        # The X library that the framework loads at run time keeps its connection data
        # after it is unloaded, where the leak checker cannot name it.
        list(APPEND environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
    if(NOT ARG_SHARDS)
        add_test(NAME ${name} COMMAND ${command})
        if(environment)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
        endif()
        return()
    endif()
    math(EXPR lastShard "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${lastShard})
        set(shardEnvironment ${environment} GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
        add_test(NAME ${name}_shard${shard} COMMAND ${command})
        set_tests_properties(${name}_shard${shard} PROPERTIES ENVIRONMENT "${shardEnvironment}")
    endforeach()
endfunction()

# tonvia_add_benchmark(<name> SOURCES ... [LINKS ...])
function(tonvia_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main ${ARG_LINKS} tonvia_warnings)
    set_property(GLOBAL APPEND PROPERTY TONVIA_BENCHMARKS ${name})
endfunction()
