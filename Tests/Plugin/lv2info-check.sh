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
# lv2info's Turtle description of the plug-in names what each port supports; a port's lines end
# at its closing bracket. An atom port that supports MIDI events carries MIDI its way.
description=$(mktemp)
trap 'rm -f "$errors" "$description"' EXIT
LV2_PATH="$(dirname "$bundle")" lv2info -p "$description" "$uri" >/dev/null 2>>"$errors"
count_midi_ports() {
    awk -v direction="lv2:$1" '
        index($0, direction) { matched = 1 }
        /midi#MidiEvent/ { midi = 1 }
        /^[[:space:]]*\]/ { if (matched && midi) n++; matched = 0; midi = 0 }
        END { print n + 0 }' "$description"
}
midi_inputs=$(count_midi_ports InputPort) midi_outputs=$(count_midi_ports OutputPort)
echo "MIDI input ports: $midi_inputs, MIDI output ports: $midi_outputs" >&2
if [ "$midi_inputs" -ne 1 ]; then
    echo "lv2info shows no MIDI input port" >&2
    exit 1
fi
if [ "$sends_midi" = yes ] && [ "$midi_outputs" -ne 1 ]; then
    echo "lv2info shows no MIDI output port" >&2
    exit 1
fi
if [ "$sends_midi" = no ] && [ "$midi_outputs" -ne 0 ]; then
    echo "lv2info shows a MIDI output port" >&2
    exit 1
fi
if [ -s "$errors" ]; then
    echo "lv2info reported:" >&2
    cat "$errors" >&2
    exit 1
fi
