#!/usr/bin/env python3
"""Writes the embedded music catalogues (notes, chords, scales, chord sets, Explore sets, tagging, chord
charts, tunings) and the expression archive; every run gives the same bytes."""

import argparse
import json
import re
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))

import charts  # noqa: E402  (needs the shared tools folder on the path)
import chords  # noqa: E402
import chordsets  # noqa: E402
import explore  # noqa: E402
import expressions  # noqa: E402
import notes  # noqa: E402
import scales  # noqa: E402
import tagging  # noqa: E402
import tunings  # noqa: E402

DEFAULT_OUT = TOOLS.parent / "Source" / "Assets" / "MusicData"


def tagging_table():
    # One table for the chord sets and the phrases, with the same columns.
    return tagging.catalogue() + expressions.tagging_rows()


CATALOGUES = {"notes.json": notes.catalogue, "chords.json": chords.catalogue,
              "scales.json": scales.catalogue, "chordsets.json": chordsets.catalogue,
              "explorechords.json": explore.catalogue, "tagging.json": tagging_table,
              "chordCharts.json": charts.catalogue, "tunings.json": tunings.catalogue}

# Lists of numbers on one line: the chord-set catalogues hold tens of thousands of them, the chart
# and tuning lists hundreds.
COMPACT_NUMBER_LISTS = {"chordsets.json", "explorechords.json", "chordCharts.json", "tunings.json"}
NUMBER_LIST = re.compile(r"\[\s+(-?\d+(?:,\s+-?\d+)*)\s+\]")


def write_json(path: Path, value) -> None:
    # Embedded as they are: two-space indent, ASCII only, no newline after the closing bracket.
    text = json.dumps(value, indent=2, separators=(",", ": "), ensure_ascii=True)
    if path.name in COMPACT_NUMBER_LISTS:
        text = NUMBER_LIST.sub(lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    path.write_bytes(text.encode("ascii"))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="folder to write into")
    out = parser.parse_args().out
    out.mkdir(parents=True, exist_ok=True)
    for file_name, build in CATALOGUES.items():
        write_json(out / file_name, build())
    (out / "ExpressionsData.zip").write_bytes(expressions.archive())


if __name__ == "__main__":
    main()
