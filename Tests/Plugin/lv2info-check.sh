#!/usr/bin/env bash
# Debian's lv2info must read the bundle with nothing on its error stream.
set -euo pipefail
bundle=$1 uri=$2
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>"$errors" | tee /dev/stderr | grep -q "Name:.*Tonvia 3"
if [ -s "$errors" ]; then
    echo "lv2info reported:" >&2
    cat "$errors" >&2
    exit 1
fi
