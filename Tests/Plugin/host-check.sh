#!/usr/bin/env bash
# Loads the three bundles side by side through the host check and requires each one's name and
# buses in its report; feeds each a 440 Hz input with the transport stopped (the instrument
# returns silence, the others the input); then hands the instrument a saved session in its
# format's envelope, renders it from two instances and checks the renders and the states they
# save, and hands the state the instrument saved to the control bundle, which must play it too.
# Usage: host-check.sh <render check> <host check> VST3 <bundle> <input bus> <bundle> <input bus> <bundle> <input bus>
#        host-check.sh <render check> <host check> LV2 <folders> <uri> <input bus> <uri> <input bus> <uri> <input bus>
# with the bundles in the order instrument, control, audio.
set -euo pipefail
render_check=$1 host_check=$2 format=$3
shift 3
location=()
if [ "$format" = LV2 ]; then
    location=("$1")
    shift
fi
bundles=("$1" "$3" "$5") buses=("$2" "$4" "$6")
names=("Tonvia 3" "Tonvia 3 Control" "Tonvia 3 Audio")

report=$("$host_check" "$format" "${location[@]}" "${bundles[@]}")
echo "$report"
for i in 0 1 2; do
    grep -qxF "plug-in: ${names[$i]} by Tonvia Music ($format), inputs: ${buses[$i]} (2 channels), outputs: Output (2 channels)" <<<"$report"
done
grep -qx "processed 16 blocks of 512 samples at 48000 Hz in each of 3 instances" <<<"$report"

work=$(mktemp -d "${TMPDIR:-/tmp}/host-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

frequency=440 gain=0.5
for i in 0 1 2; do
    echo "${names[$i]}, 440 Hz input:"
    "$host_check" "$format" "${location[@]}" "${bundles[$i]}" --tone $frequency $gain "$work/tone.wav"
    if [ "$i" = 0 ]; then
        "$render_check" silence "$work/tone.wav"
    else
        "$render_check" tone "$work/tone.wav" $frequency $gain
    fi
done

# session <bundle> <state file> <output prefix>
session() {
    "$host_check" "$format" "${location[@]}" "$1" --state "$2" --wait-parameter "Global Voice Grouping Type" \
        --render "$3-first.wav" "$3-second.wav" --saved "$3-first.bin" "$3-second.bin"
    "$render_check" check "$3-first.wav" "$3-second.wav" "$3-first.bin" "$3-second.bin"
}

"$render_check" prepare "$work/state.bin"
echo "${names[0]}, the saved session:"
session "${bundles[0]}" "$work/state.bin" "$work/instrument"
echo "${names[1]}, the state the instrument saved:"
session "${bundles[1]}" "$work/instrument-first.bin" "$work/control"
