"""Chord progressions from roman numerals, coloured by extensions and voiced with smooth voice leading.

A numeral names a degree of the key ("I", "bVII", "#iv"); upper case is a major chord, lower case a
minor one, "o" after it a diminished one, and a trailing "7" its seventh (a dominant seventh on an
upper-case numeral, a minor seventh on a lower-case one). A voicing is a list of semitones above
the reference C (MIDI 60): a bass note below it and close upper voices kept near the previous chord's.
"""

import hashlib
import random

from chord_grammar import formula
from formula_items import SEMITONES

MAJOR_STEPS = {"I": 0, "II": 2, "III": 4, "IV": 5, "V": 7, "VI": 9, "VII": 11}
# A minor-key numeral counts from the natural minor scale.
MINOR_STEPS = {"I": 0, "II": 2, "III": 3, "IV": 5, "V": 7, "VI": 8, "VII": 10}
NUMERALS = sorted(MAJOR_STEPS, key=len, reverse=True)

UPPER_LOW = 0


def seeded(path: str) -> random.Random:
    """A generator seeded from a content path, so each item has its own repeatable choices."""
    return random.Random(int.from_bytes(hashlib.sha256(path.encode("utf-8")).digest()[:8], "big"))


def parse_numeral(token: str, minor_key: bool):
    """(semitones above the tonic, chord-type name) of one numeral."""
    accidental = 0
    while token[0] in "b#":
        accidental += -1 if token[0] == "b" else 1
        token = token[1:]
    numeral = next(n for n in NUMERALS if token.upper().startswith(n))
    written, suffix = token[:len(numeral)], token[len(numeral):]
    upper = written == numeral
    steps = MINOR_STEPS if minor_key else MAJOR_STEPS
    # A major-key VII written in upper case is the borrowed subtonic, as in I-VII-I.
    step = 10 if (upper and numeral == "VII" and not minor_key and not accidental) else steps[numeral]
    if suffix.startswith("o"):
        quality = "dim7" if suffix == "o7" else "dim"
    elif suffix == "7":
        quality = "7" if upper else "min7"
    else:
        quality = "maj" if upper else "min"
    return (step + accidental) % 12, quality


def parse_progression(text: str):
    """The chords of a progression such as "I-V-vi-IV"; a leading lower-case "i" makes it minor."""
    tokens = text.split("-")
    first = tokens[0].lstrip("b#")
    minor_key = first.startswith("i") and not first.upper().startswith(("II", "IV"))
    return [parse_numeral(token, minor_key) for token in tokens]


def chord_semitones(quality: str):
    return [SEMITONES[item] for item in formula(quality)]


def voice(chords, key: int, previous_top=None):
    """Voicings of (step, quality) chords in a key: the root in the bass, the other notes closest
    to the previous chord's upper voices."""
    result = []
    centre = previous_top if previous_top is not None else 12
    for step, quality in chords:
        root = (key + step) % 12
        bass = root - 12
        tones = sorted({(root + s) % 12 for s in chord_semitones(quality)})
        upper = best_upper_voices(tones, centre)
        centre = sum(upper) / len(upper)
        result.append(sorted(set([bass] + upper)))
    return result


def best_upper_voices(pitch_classes, centre):
    """The close-position placement of the pitch classes whose average lies nearest the centre."""
    candidates = []
    for lowest in range(UPPER_LOW, UPPER_LOW + 12):
        candidates.append(sorted(lowest + (pc - lowest) % 12 for pc in pitch_classes))
    return min(candidates, key=lambda notes: (abs(sum(notes) / len(notes) - centre), notes))
