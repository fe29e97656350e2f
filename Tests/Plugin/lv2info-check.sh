#!/usr/bin/env bash
# Debian's lv2info must read the bundle with nothing on its error stream, name the plug-in under
# its URI, and show a MIDI output port exactly when the bundle sends MIDI.
# Usage: lv2info-check.sh <bundle> <uri> <yes|no: sends MIDI>
set -euo pipefail
bundle=$1 uri=$2 sends_midi=$3
name=$(basename "$bundle" .lv2)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Captured first: a reader that stops at its first match would break a pipe from lv2info.
output=$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri" 2>"$errors")
printf '%s\n' "$output" >&2
if ! grep -qx "[[:space:]]*Name:[[:space:]]*$name" <<<"$output"; then
    echo "lv2info did not name the plug-in $name" >&2
    exit 1
fi
if [ -s "$errors" ]; then
    echo "lv2info reported:" >&2
    cat "$errors" >&2
    exit 1
fi
# A port's lines run from its "Port N:" line to the next; an output port that supports MIDI
# events is a MIDI output.
midi_outputs=$(awk '/^[[:space:]]*Port [0-9]+:/ { if (output && midi) n++; output = 0; midi = 0 }
                    /lv2core#OutputPort/ { output = 1 }
                    /midi#MidiEvent/ { midi = 1 }
                    END { if (output && midi) n++; print n + 0 }' <<<"$output")
if [ "$sends_midi" = yes ] && [ "$midi_outputs" -eq 0 ]; then
    echo "lv2info shows no MIDI output port" >&2
    exit 1
fi
if [ "$sends_midi" = no ] && [ "$midi_outputs" -ne 0 ]; then
    echo "lv2info shows a MIDI output port" >&2
    exit 1
fi
