#!/usr/bin/env python3
"""Writes sounds.json, the list of the built-in sounds, from table.py; every run gives the same bytes."""

import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import table  # noqa: E402  (needs this folder on the path)

DEFAULT_OUT = Path(__file__).resolve().parents[2] / "Source" / "Assets" / "MusicData"


def entry_of(sound):
    folder = table.folder_of(sound)
    files = table.files_of(sound)
    return {
        "id": sound["id"],
        "name": sound["name"],
        "folder": folder,
        "filename": folder + "-",
        "extension": table.EXTENSION,
        "group": sound["group"],
        "priority": table.PRIORITY,
        "pack": sound["pack"],
        "params": {
            "attack": sound["attack"],
            "release": sound["release"],
            "maxSampleLength": sound["maxSampleLength"],
            "gain": sound["gain"],
            "crossfadeMode": sound["crossfadeMode"],
        },
        "notes": list(table.NOTES),
        "octaveRange": list(sound["octaves"]),
        "loopPoints": [list(sound["loop"]) for _ in files] if sound["loop"] else [],
        "reverb": {},
    }


def sound_list():
    return [entry_of(sound) for sound in table.sounds()]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="folder to write into")
    out = parser.parse_args().out
    out.mkdir(parents=True, exist_ok=True)
    # Embedded as it is: two-space indent, ASCII only, no newline after the closing bracket.
    text = json.dumps(sound_list(), indent=2, separators=(",", ": "), ensure_ascii=True)
    (out / "sounds.json").write_bytes(text.encode("ascii"))


if __name__ == "__main__":
    main()
