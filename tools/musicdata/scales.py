"""The scale-type catalogue: every mode of every family, its formula spelled from the parent."""

from formula_items import SEMITONES, degree
from scale_families import FAMILIES, Family, Mode
from tonvia_uuid import content_uuid

MAJOR_STEPS = (0, 2, 4, 5, 7, 9, 11)
ACCIDENTALS = {-2: "bb", -1: "b", 0: "", 1: "#"}
# For a note whose degree in the rotation cannot carry it ("#1" in a six-note blues mode).
PLAIN_SPELLING = ("1", "b2", "2", "b3", "3", "4", "b5", "5", "b6", "6", "b7", "7")
LONG_DISPLAY_NAME = 12


def spell(step: int, semitones: int) -> str:
    accidental = ACCIDENTALS.get(semitones - MAJOR_STEPS[step - 1])
    item = None if accidental is None else accidental + str(step)
    return item if item in SEMITONES else PLAIN_SPELLING[semitones]


def mode_formula(parent: tuple, number: int) -> list:
    """The parent read from its note number, each degree counted from the new first note."""
    start = number - 1
    items = []
    for offset in range(len(parent)):
        item = parent[(start + offset) % len(parent)]
        step = (degree(item) - degree(parent[start])) % 7 + 1
        semitones = (SEMITONES[item] - SEMITONES[parent[start]]) % 12
        items.append(spell(step, semitones))
    return items


def display_name(name: str) -> str:
    """The name without "scale" or "mode" (or a qualifier such as "(asc)"), broken once where it gets
    too long for one line."""
    short = name.removesuffix(" (asc)").removesuffix(" scale").removesuffix(" mode")
    if len(short) <= LONG_DISPLAY_NAME or " " not in short:
        return short
    cut = short.rfind(" ", 0, LONG_DISPLAY_NAME + 1)
    if cut < 0:
        cut = short.index(" ")
    return short[:cut] + "\n" + short[cut + 1:]


def entry(family: Family, mode: Mode) -> dict:
    return {
        "parent scale": family.name,
        "degree": mode.number,
        "name": mode.name,
        "modDisplayName": display_name(mode.name),
        "formula": mode_formula(family.parent, mode.number),
        "priority": mode.priority,
        "alt names": list(mode.alt_names),
        "style": mode.style,
        "uuid": content_uuid("scale-type", mode.uuid_name or mode.name),
    }


def catalogue() -> dict:
    return {mode.label or mode.name: entry(family, mode)
            for family in FAMILIES for mode in family.modes}
