#!/usr/bin/env bash
# Exports a bar of C major at 120 BPM as a MIDI file and as a 24-bit WAV file at 48 kHz, then
# reads them with other tools: mido requires a type-1 file at 960 ticks per quarter note with
# the chord's notes on channel 1 and no meta event but the end of each track; soxi requires
# 24-bit signed PCM at 48000 Hz with N + (N mod 512) samples (N = 96000), whose pitches are the
# chord's. Then exports the bar with an arpeggio of the chord's pitches on a second track as one
# MIDI track: mido requires that no note starts on a pitch still sounding, whose note-off would
# cut it, and that every pitch sounds until the bar's end.
# Usage: export-check.sh <export check>
set -euo pipefail
export_check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/export-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
wav="$work/C major.wav" mid="$work/C major.mid" arpeggio="$work/C major arpeggio.mid"

"$export_check" export "$wav" "$mid"

# Debian's interpreter, where python3-mido is installed.
/usr/bin/python3 - "$mid" <<'PYTHON'
import sys
import mido

midi = mido.MidiFile(sys.argv[1])
assert midi.type == 1, f"type {midi.type}"
assert midi.ticks_per_beat == 960, f"{midi.ticks_per_beat} ticks per quarter note"
events = [message for track in midi.tracks for message in track]
notes = sorted(m.note for m in events if m.type == "note_on" and m.velocity > 0)
assert notes == [60, 64, 67], f"notes {notes}"
channels = {m.channel for m in events if not m.is_meta}
assert channels == {0}, f"channels {channels}"
for track in midi.tracks:
    metas = [m.type for m in track if m.is_meta]
    assert metas == ["end_of_track"], f"meta events {metas}"
print(f"mido: type 1, 960 ticks, notes {notes} on channel 1, {len(midi.tracks)} track(s) ending with end_of_track only")
PYTHON

"$export_check" arpeggio "$arpeggio"
/usr/bin/python3 - "$arpeggio" <<'PYTHON'
import sys
import mido

midi = mido.MidiFile(sys.argv[1])
assert len(midi.tracks) == 1, f"{len(midi.tracks)} tracks"
sounding, ends, tick = {}, {}, 0
for m in midi.tracks[0]:
    tick += m.time
    if m.type not in ("note_on", "note_off"):
        continue
    pitch = (m.channel, m.note)
    if m.type == "note_on" and m.velocity > 0:
        assert pitch not in sounding, f"note {m.note} starts at tick {tick} while its note from tick {sounding[pitch]} sounds"
        sounding[pitch] = tick
    else:
        assert pitch in sounding, f"note-off of note {m.note} at tick {tick} with no note sounding"
        del sounding[pitch]
        ends[m.note] = tick
assert not sounding, f"notes never ended: {sounding}"
assert ends == {60: 3839, 64: 3839, 67: 3839, 72: 3839}, f"pitches end at {ends}"
print("mido: one track, no note cut by another's note-off, every pitch sounding to tick 3839")
PYTHON

soxi "$wav"
[ "$(soxi -t "$wav")" = wav ]
[ "$(soxi -r "$wav")" = 48000 ]
[ "$(soxi -b "$wav")" = 24 ]
[ "$(soxi -e "$wav")" = "Signed Integer PCM" ]
[ "$(soxi -s "$wav")" = $((96000 + 96000 % 512)) ]
"$export_check" pitches "$wav" 60 64 67
echo "soxi: 24-bit signed PCM, 48000 Hz, $((96000 + 96000 % 512)) samples"
