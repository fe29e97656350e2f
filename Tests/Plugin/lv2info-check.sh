#!/usr/bin/env bash
# Debian's lv2info must read the bundle with nothing on its error stream.
set -euo pipefail
bundle=$1 uri=$2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# grep reads to the end: a grep -q that quits early would fail tee with SIGPIPE under pipefail.
LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>"$errors" | tee /dev/stderr | grep "Name:.*Tonvia 3" >/dev/null
if [ -s "$errors" ]; then
    echo "lv2info reported:" >&2
    cat "$errors" >&2
    exit 1
fi
