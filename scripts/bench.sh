#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs them all.
source "$(dirname "$0")/common.sh"

build="$root/build/bench"
configure "$build" Release -DTONVIA_BUILD_BENCHMARKS=ON -DTONVIA_BUILD_TESTS=OFF -DTONVIA_BUILD_PLUGINS=OFF
cmake --build "$build" -j "$jobs" --target tonvia_benchmarks

while read -r benchmark; do
    [ -n "$benchmark" ] || continue
    echo "== $(basename "$benchmark")"
    "$root/scripts/run-isolated.sh" "$benchmark" "$@"
done < "$build/benchmarks.txt"
