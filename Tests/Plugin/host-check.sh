#!/usr/bin/env bash
# Runs the host check program and requires success and the plug-in's buses in its report; then
# hands the plug-in a saved session in its format's envelope, renders it from two instances and
# checks the renders and the states they save.
# Usage: host-check.sh <render check> <host check> <format> <bundle arguments...>
set -euo pipefail
render_check=$1
host_check=$2
shift 2

report=$("$host_check" "$@")
echo "$report"
grep -q "^inputs: Sidechain (2 channels)$" <<<"$report"
grep -q "^outputs: Output (2 channels)$" <<<"$report"
grep -q "^processed 16 blocks of 512 samples at 48000 Hz$" <<<"$report"

work=$(mktemp -d "${TMPDIR:-/tmp}/host-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$render_check" prepare "$work/state.bin"
"$host_check" "$@" --state "$work/state.bin" --wait-parameter "Global Voice Grouping Type" \
    --render "$work/first.wav" "$work/second.wav" --saved "$work/first.bin" "$work/second.bin"
"$render_check" check "$work/first.wav" "$work/second.wav" "$work/first.bin" "$work/second.bin"
