#!/usr/bin/env python3
"""Writes notes.json, chords.json and scales.json; every run gives the same bytes."""

import argparse
import json
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))

import chords  # noqa: E402  (needs the shared tools folder on the path)
import notes  # noqa: E402
import scales  # noqa: E402

DEFAULT_OUT = TOOLS.parent / "Source" / "Assets" / "MusicData"
CATALOGUES = {"notes.json": notes.catalogue, "chords.json": chords.catalogue,
              "scales.json": scales.catalogue}


def write_json(path: Path, value) -> None:
    # Embedded as they are: two-space indent, ASCII only, no newline after the closing bracket.
    text = json.dumps(value, indent=2, separators=(",", ": "), ensure_ascii=True)
    path.write_bytes(text.encode("ascii"))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="folder to write into")
    out = parser.parse_args().out
    out.mkdir(parents=True, exist_ok=True)
    for file_name, build in CATALOGUES.items():
        write_json(out / file_name, build())


if __name__ == "__main__":
    main()
