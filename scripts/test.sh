#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the core libraries
# once more under AddressSanitizer and UndefinedBehaviorSanitizer, the tests that run
# threads under ThreadSanitizer, then the full suite.
source "$(dirname "$0")/common.sh"

configure "$root/build/sanitize" Debug -DTONVIA_SANITIZE=ON -DTONVIA_BUILD_PLUGINS=OFF
cmake --build "$root/build/sanitize" -j "$jobs"

configure "$root/build/tsan" Debug -DTONVIA_SANITIZE_THREAD=ON -DTONVIA_BUILD_PLUGINS=OFF
cmake --build "$root/build/tsan" -j "$jobs"

configure "$root/build/debug" Debug
cmake --build "$root/build/debug" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs"
ctest --test-dir "$root/build/debug" --output-on-failure -j "$jobs"
