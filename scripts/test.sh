#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the libraries and their
# tests, the processor's, the editor's and the pages' included, once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests that run threads under
# ThreadSanitizer, then the full suite. The full build also builds the benchmarks (it does not
# run them), so that none stops building unseen.
source "$(dirname "$0")/common.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# build_and_test <build folder> <cmake options...>
build_and_test() {
    local folder=$1
    shift
    configure "$folder" Debug "$@"
    cmake --build "$folder" -j "$jobs"
    ctest --test-dir "$folder" --output-on-failure -j "$jobs"
}

# The sanitized tree is the largest by far: once its suite has passed it is removed, so a
# run needs little more disk than that tree alone (ccache makes the next one quick again).
build_and_test "$root/build/sanitize" -DTONVIA_SANITIZE=ON -DTONVIA_BUILD_PLUGINS=OFF
rm -rf "$root/build/sanitize"
build_and_test "$root/build/tsan" -DTONVIA_SANITIZE_THREAD=ON -DTONVIA_BUILD_PLUGINS=OFF
build_and_test "$root/build/debug" -DTONVIA_BUILD_BENCHMARKS=ON
