#!/usr/bin/env bash
# Runs a command with HOME, the XDG folders and TMPDIR pointed at a fresh temporary
# folder, removed afterwards, so that nothing it writes reaches a real user folder.
set -euo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/tonvia-test.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/tmp"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" TMPDIR="$home/tmp"
"$@"
