#!/usr/bin/env python3
"""Renders the sample library of the built-in sounds from Debian's General MIDI sound font.

Each file is one MIDI note rendered by fluidsynth, then trimmed, levelled (one gain per sound, its loudest
file at -12 dBFS), faded out and encoded as 16-bit FLAC by sox, in mono when both channels are equal. Each
sound is made in a temporary folder and renamed into place; a stamp of its table row, the fluidsynth version
and the font's checksum skips it when nothing changed."""

import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import table  # noqa: E402  (needs this folder on the path)

FONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
FONT_COPYRIGHT = Path("/usr/share/doc/fluid-soundfont-gm/copyright")
STAMP_NAME = ".render-stamp"
TICKS_PER_QUARTER = 480
TICKS_PER_SECOND = TICKS_PER_QUARTER * 2  # at the default 120 BPM
# The notes of a chord add up. Through the sampler at the default settings (velocity 100 of 127, the dry side
# of its reverb x 1.7, its fixed -12 dB output stage), a note of the loudest sound (gain 2.4) from a file at
# -12 dBFS peaks at 0.203 at most: four of them stay at -1.8 dBFS even when their peaks meet.
PEAK_TARGET_DB = -12.0
SILENT_DB = -60.0
FADE_SECONDS = 0.05


def default_out() -> Path:
    # The same rule as the plug-in's: $XDG_DATA_HOME when absolute, else ~/.local/share.
    data_home = os.environ.get("XDG_DATA_HOME", "")
    base = Path(data_home) if os.path.isabs(data_home) else Path.home() / ".local" / "share"
    return base / "Tonvia Music" / "Tonvia 3" / "Sounds"


def variable_length(value: int) -> bytes:
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_file(sound, note: int) -> bytes:
    """A one-track file: bank and program per layer, the note on at tick 0, off after the hold time."""
    events = []
    for channel, (bank, program) in enumerate(sound["layers"]):
        if bank:
            events.append((0, bytes([0xB0 | channel, 0, bank])))
        events.append((0, bytes([0xC0 | channel, program])))
    for channel in range(len(sound["layers"])):
        events.append((0, bytes([0x90 | channel, note, sound["velocity"]])))
    off = round(sound["hold"] * TICKS_PER_SECOND)
    for channel in range(len(sound["layers"])):
        events.append((off, bytes([0x80 | channel, note, 0])))
    # The track runs a little past the file, so the render is never shorter than the trim.
    end = round((sound["seconds"] + 0.5) * TICKS_PER_SECOND)
    events.append((end, b"\xFF\x2F\x00"))
    track, now = b"", 0
    for tick, data in events:
        track += variable_length(tick - now) + data
        now = tick
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track


def run(command) -> str:
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{command[0]} failed: {result.stderr.strip()}")
    return result.stdout + result.stderr


def peak_of(wav: Path, seconds: float, effects=()) -> float:
    text = run(["sox", "-D", str(wav), "-n", "trim", "0", str(seconds), *effects, "stat"])
    amplitudes = [abs(float(v)) for v in re.findall(r"(?:Maximum|Minimum) amplitude:\s*(\S+)", text)]
    return max(amplitudes)


def render_file(sound, note_name: str, octave: int, work: Path):
    """Renders one file to a float WAV; returns its path, its peak and whether its channels are equal."""
    note = table.NOTES.index(note_name)
    midi_note = [0, 3, 6, 9][note] + 12 * octave + 24
    stem = f"{note_name}{octave}".replace("#", "s")
    mid, wav = work / f"{stem}.mid", work / f"{stem}.wav"
    mid.write_bytes(midi_file(sound, midi_note))
    run(["fluidsynth", "-ni", "-F", str(wav), "-O", "float", "-r", str(table.SAMPLE_RATE), "-R", "0", "-C", "0",
         "-o", "synth.dynamic-sample-loading=1", str(FONT), str(mid)])
    peak = peak_of(wav, sound["seconds"])
    if peak <= 0 or 20 * math.log10(peak) < SILENT_DB:
        raise RuntimeError(f"{sound['name']} {note_name}{octave} (MIDI note {midi_note}) is silent in the font")
    mono = peak_of(wav, sound["seconds"], ["remix", "1,2i"]) == 0.0
    return wav, peak, mono


def render_sound(sound, out: Path, stamp: str) -> bool:
    """Makes one sound's folder; False when its stamp shows it is already made."""
    folder = out / table.folder_of(sound)
    stamp_file = folder / STAMP_NAME
    if stamp_file.is_file() and stamp_file.read_text() == stamp:
        return False
    with tempfile.TemporaryDirectory(dir=out, prefix=f".{table.folder_of(sound)}.") as temporary:
        work, made = Path(temporary) / "work", Path(temporary) / "made"
        work.mkdir()
        made.mkdir()
        files = table.files_of(sound)
        rendered = [render_file(sound, note, octave, work) for note, octave, _ in files]
        gain_db = PEAK_TARGET_DB - 20 * math.log10(max(peak for _, peak, _ in rendered))
        seconds = str(sound["seconds"])
        for (_, _, name), (wav, _, mono) in zip(files, rendered):
            run(["sox", "-D", str(wav), "-b", "16", str(made / name), "trim", "0", seconds,
                 *(["remix", "1"] if mono else []), "gain", f"{gain_db:.4f}",
                 "fade", "t", "0", seconds, str(FADE_SECONDS)])
        (made / STAMP_NAME).write_text(stamp)
        if folder.exists():
            shutil.rmtree(folder)
        made.rename(folder)
    return True


def stamp_of(sound, fluidsynth_version: str, font_checksum: str) -> str:
    # The renderer's own text counts too, so that a change to how files are made redoes them.
    row = json.dumps(sound, sort_keys=True)
    renderer = hashlib.sha256(Path(__file__).read_bytes()).hexdigest()
    return hashlib.sha256(f"{row}\n{renderer}\n{fluidsynth_version}\n{font_checksum}".encode()).hexdigest()


def file_checksum(path: Path) -> str:
    digest = hashlib.sha256()
    with path.open("rb") as stream:
        for block in iter(lambda: stream.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=default_out(), help="the Sounds folder to fill")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="sounds rendered at once")
    parser.add_argument("--only", type=int, nargs="*", help="render only these sound ids")
    args = parser.parse_args()

    for tool in ("fluidsynth", "sox"):
        if shutil.which(tool) is None:
            sys.exit(f"render.py: {tool} is missing (scripts/setup.sh installs it)")
    if not FONT.is_file():
        sys.exit(f"render.py: {FONT} is missing (scripts/setup.sh installs fluid-soundfont-gm)")

    args.out.mkdir(parents=True, exist_ok=True)
    if FONT_COPYRIGHT.is_file():
        shutil.copyfile(FONT_COPYRIGHT, args.out / "FluidR3_GM-copyright.txt")

    version = run(["fluidsynth", "--version"]).splitlines()[0]
    checksum = file_checksum(FONT)
    sounds = [s for s in table.sounds() if not args.only or s["id"] in args.only]
    # The longest sounds first, so that the last job does not run alone.
    sounds.sort(key=lambda s: -len(table.files_of(s)) * s["seconds"])
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(render_sound, s, args.out, stamp_of(s, version, checksum)): s for s in sounds}
        made = 0
        for job in concurrent.futures.as_completed(jobs):
            try:
                made += job.result()
            except RuntimeError as error:
                pool.shutdown(cancel_futures=True)
                sys.exit(f"render.py: {error}")
    print(f"render.py: {made} of {len(sounds)} sounds made, the rest were up to date, in {args.out}")


if __name__ == "__main__":
    main()
