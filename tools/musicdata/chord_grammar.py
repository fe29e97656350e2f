"""Formula and notation of a chord type, read from its name.

A name is a head, an optional parenthesis and trailing tokens: "maj13(#5 #11)", "7(sus2) #11",
"min maj11(b9) b13".
- The head is a quality ("maj", "min", "dim", "aug", "sus2", "sus4", "min maj" or none for the
  dominant) and a number: 6 adds the sixth, 7 the quality's seventh, 9, 11 and 13 stack every
  lower extension on that seventh, and "5" alone is the power chord.
- Each parenthesis token changes the degree it names: sus2 and sus4 replace the third, noN removes
  degree N, any other item ("b5", "#9", "#11") replaces the item of its degree.
- Each trailing token adds a degree ("add" before it is optional); a trailing "maj7" adds the
  major seventh, also beside a minor seventh.
"""

import re
from dataclasses import dataclass

from formula_items import SEMITONES, degree

TRIADS = {
    "": ["1", "3", "5"],
    "maj": ["1", "3", "5"],
    "min": ["1", "b3", "5"],
    "dim": ["1", "b3", "b5"],
    "aug": ["1", "3", "#5"],
    "sus2": ["1", "2", "5"],
    "sus4": ["1", "4", "5"],
    "min maj": ["1", "b3", "5"],
}
SEVENTHS = {"": "b7", "maj": "7", "min": "b7", "dim": "bb7", "min maj": "7"}
EXTENSIONS = ["9", "11", "13"]
QUALITY_SYMBOLS = {"": "", "maj": "M", "min": "m", "dim": "o", "aug": "+", "min maj": "mM",
                   "sus2": "sus2", "sus4": "sus4"}
ADDED_MAJOR_SEVENTH = "maj7"

# Written degree by degree, so its added flat fifth stands above the fifth.
WRITTEN_IN_DEGREE_ORDER = {"6(sus2) b5 b9 11"}

NAME_PATTERN = re.compile(
    r"(?P<quality>min maj(?=\d)|maj|min|dim|aug|sus2|sus4)?(?P<number>\d+)?"
    r"(?:\((?P<changes>[^)]*)\))?(?P<additions>(?: \S+)*)$")


@dataclass(frozen=True)
class ChordName:
    quality: str
    number: str
    changes: tuple
    additions: tuple


def parse(name: str) -> ChordName:
    match = NAME_PATTERN.match(name)
    if match is None:
        raise ValueError(f"not a chord-type name: {name!r}")
    return ChordName(match["quality"] or "", match["number"] or "",
                     tuple((match["changes"] or "").split()), tuple(match["additions"].split()))


def head_items(chord: ChordName) -> list:
    if chord.number == "5":
        return ["1", "5"]
    items = list(TRIADS[chord.quality])
    if chord.number == "6":
        items.append("6")
    elif chord.number:
        items.append(SEVENTHS[chord.quality])
        items += [extension for extension in EXTENSIONS if int(extension) <= int(chord.number)]
    return items


def index_of_degree(items: list, step: int, name: str) -> int:
    for index, item in enumerate(items):
        if degree(item) == step:
            return index
    raise ValueError(f"{name!r} changes degree {step}, which its head lacks")


def apply_change(items: list, change: str, name: str) -> list:
    if change.startswith("no"):
        del items[index_of_degree(items, int(change[2:]), name)]
        return items
    if change in ("sus2", "sus4"):
        items[index_of_degree(items, 3, name)] = change[-1]
        if change == "sus4" and "11" in items:
            # The suspended fourth already is the eleventh.
            items.remove("11")
        return items
    items[index_of_degree(items, degree(change), name)] = change
    return items


def formula(name: str) -> list:
    chord = parse(name)
    items = head_items(chord)
    for change in chord.changes:
        items = apply_change(items, change, name)
    for addition in chord.additions:
        if addition == "add":
            continue
        item = "7" if addition == ADDED_MAJOR_SEVENTH else addition
        if item not in SEMITONES or item in items:
            raise ValueError(f"{name!r} cannot add {addition!r}")
        items.append(item)
    order = degree if name in WRITTEN_IN_DEGREE_ORDER else SEMITONES.get
    return sorted(items, key=order)


def superscript(name: str) -> str:
    chord = parse(name)
    text = QUALITY_SYMBOLS[chord.quality] + chord.number
    if chord.changes:
        text += "(" + " ".join(chord.changes) + ")"
    for addition in chord.additions:
        text += " " + ("M7" if addition == ADDED_MAJOR_SEVENTH else addition)
    return text
