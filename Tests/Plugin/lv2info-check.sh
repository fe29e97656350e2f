#!/usr/bin/env bash
# Debian's lv2info must read the bundle with nothing on its error stream.
set -euo pipefail
bundle=$1 uri=$2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Captured first: a reader that stops at its first match would break a pipe from lv2info.
output=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>"$errors")
printf '%s\n' "$output" >&2
if ! grep -q "Name:.*Tonvia 3" <<<"$output"; then
    echo "lv2info did not name the plug-in" >&2
    exit 1
fi
if [ -s "$errors" ]; then
    echo "lv2info reported:" >&2
    cat "$errors" >&2
    exit 1
fi
