#!/usr/bin/env bash
# Opens the instrument's editor in the host check's window, on an X display large enough for the
# editor's design size, with the sine sound 41 in the Sounds folder. Requires a 1292 × 855 window
# showing the top bar's fill and the keyboard's white keys, and keeps its picture; then presses key
# 60 with the pointer and requires its note-on, the note's pitch in the output and, on release, its
# note-off.
# Usage: editor-check.sh <render check> <host check> <picture> VST3 <bundle>
#        editor-check.sh <render check> <host check> <picture> LV2 <folders> <uri>
set -euo pipefail
render_check=$1 host_check=$2 picture=$3
shift 3
plugin=("$@")

header_fill=1C1C1C  # the top bar's fill
white_key=D4D4D4    # a white key's face
header_points=(480,30 700,40 1100,50)
keys_row=830                   # below the black keys, across every white key
white_keys=35
key_60=(536 835)
note_60_hz=261.63
timeout_seconds=60

work=$(mktemp -d "${TMPDIR:-/tmp}/editor-check.XXXXXX")
host=""
cleanup() {
    if [ -n "$host" ]; then
        kill "$host" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# On failure the host's whole log, the pointer and a picture of the screen show where a press went.
fail() {
    cat "$work/log" >&2 || true
    if [ -n "${window:-}" ]; then
        echo "pointer: $(xdotool getmouselocation 2>&1)" >&2
        import -window root "${picture%.png}-failure.png" 2>/dev/null && echo "the screen: ${picture%.png}-failure.png" >&2
    fi
    echo "editor check failed: $1" >&2
    exit 1
}

# appears <extended regular expression> <seconds>: whether the host's log holds a matching line
# within that time.
appears() {
    local deadline=$((SECONDS + $2))
    until grep -qE "$1" "$work/log"; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$host" 2>/dev/null; then
            return 1
        fi
        sleep 0.1
    done
}

# wait_for <extended regular expression>: until the host's log holds a matching line.
wait_for() {
    appears "$1" $timeout_seconds || fail "no line matching '$1'"
}

pixel() { convert "$picture" -format "%[hex:p{$1}]" info:; }

# The number of white keys the row crosses: runs of the white keys' face.
count_white_keys() {
    convert "$picture" -crop "1292x1+0+$keys_row" +repage txt:- |
        awk -v face="#$white_key" 'NR > 1 { white = index($0, face) > 0; if (white && ! before) ++runs; before = white } END { print runs + 0 }'
}

# Whether a new picture shows the editor, unchanged since the last one: the editor has finished
# laying itself out.
shows_editor() {
    [ -f "$picture" ] && cp "$picture" "$work/last.png"
    import -window "$window" "$picture" 2>/dev/null || return 1
    [ "$(identify -format %wx%h "$picture")" = 1292x855 ] || return 1
    [ -f "$work/last.png" ] && [ "$(compare -metric AE "$picture" "$work/last.png" null: 2>&1)" = 0 ] || return 1
    for point in "${header_points[@]}"; do
        [ "$(pixel "$point")" = "$header_fill" ] || return 1
    done
    [ "$(pixel "${key_60[0]},${key_60[1]}")" = "$white_key" ] && [ "$(count_white_keys)" = $white_keys ]
}

"$render_check" sound
mkdir -p "$(dirname "$picture")"
rm -f "$picture"
mkfifo "$work/input"
"$host_check" "${plugin[@]}" --editor "$work/note.wav" <"$work/input" >"$work/log" 2>&1 &
host=$!
exec 3>"$work/input"

wait_for "^editor window [0-9]+: "
read -r window width height < <(sed -nE 's/^editor window ([0-9]+): ([0-9]+) x ([0-9]+)$/\1 \2 \3/p' "$work/log")
[ "$width x $height" = "1292 x 855" ] || fail "the window is $width x $height"

# The plug-in paints its editor in its own time: pictures are taken until one shows it.
deadline=$((SECONDS + timeout_seconds))
until shows_editor; do
    [ $SECONDS -lt $deadline ] || fail "the window never showed the top bar and the white keys"
done
echo "the window shows the top bar and $white_keys white keys: $picture"

xdotool mousemove --window "$window" "${key_60[@]}" mousedown 1
if ! appears "^note-on " $timeout_seconds; then
    # Whether the press reached the plug-in's X connection but waited there for more traffic: a
    # move within the key wakes its event loop.
    xdotool mousemove_relative -- 1 0
    appears "^note-on " 5 && fail "the note-on came only once the pointer moved"
    fail "no line matching '^note-on '"
fi
grep -m1 "^note-on " "$work/log" | grep -qE "^note-on 60 velocity [0-9]+$" || fail "the first note-on is not note 60"
wait_for "^recorded "
xdotool mouseup 1
wait_for "^note-off 60$"

exec 3>&-
wait "$host" || fail "the host check ended with an error"
host=""
grep -E "^(editor window|note-|recorded)" "$work/log"
"$render_check" pitch "$work/note.wav" $note_60_hz 15
