#!/usr/bin/env bash
# Runs the host check program and requires success and the plug-in's buses in its report.
set -euo pipefail
report=$("$@")
echo "$report"
grep -q "^inputs: Sidechain (2 channels)$" <<<"$report"
grep -q "^outputs: Output (2 channels)$" <<<"$report"
grep -q "^processed 16 blocks of 512 samples at 48000 Hz$" <<<"$report"
