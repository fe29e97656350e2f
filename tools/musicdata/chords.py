"""The chord-type catalogue: every quality the recogniser can name, in catalogue order."""

from chord_grammar import formula, superscript
from tonvia_uuid import content_uuid

# The position of a name here is its chord-type id; never reorder, only append.
NAMES = [
    "maj", "min", "dim", "aug", "sus2", "sus4", "sus4 b9 #11", "maj7", "maj7(sus2)", "maj7(sus4)",
    "maj7(sus4) b9", "maj7(sus2) 13", "maj7(sus4) #11", "maj7 b9", "maj7 #9", "maj7 #9 #11",
    "maj7(b5)", "maj7(b5) b9", "maj7(b5) #9 13", "min7", "min7(b5)", "min7 b9", "min7 11",
    "min7 13", "min7 11 13", "min7 #11", "min11(b9)", "min11(b9) b13", "7 b9 #9", "min7 b9 #11",
    "7 b9 #9 b13", "min7 b9 #11 b13", "min11 b13", "min7(b5) b9", "min11(b5 b9)", "7(b5) b9 #9",
    "min11(b5 b9) b13", "7(b5) b9 #9 b13", "min13(b5 b9)", "min11 maj7 b13", "min7 maj7 #11",
    "min maj7", "min maj9", "min maj7 b9", "min maj7 #11", "min maj7 b9 #11",
    "min maj7 b9 #11 b13", "min maj9 #11", "min maj11", "min maj11(b9)", "min maj13(#11)",
    "min maj9 #11 b13", "min maj13", "min maj13(b9)", "min maj11 b13", "min maj11(b9) b13", "7",
    "7(sus2)", "7(sus4)", "7(sus2 b5)", "7(sus2 b5) b9", "9(b5) b9", "9(b5) b9 b13", "7(sus2) #11",
    "7(b5)", "7(b5) 11", "7(b5) #11", "9 13", "dim7", "dim7 b9", "dim9", "dim7 b9 #11",
    "dim13(b9 #11)", "dim11", "dim7 b9 #11 b13", "dim13", "6(b5) b9 #9", "dim11(b9)", "dim13(b9)",
    "6(b5) b9 #9 b13", "dim11(b9) b13", "dim #5", "6", "6 #9", "min6", "min6 11", "min6 b9",
    "min6 b9 b11", "min6 b9 b11 b13", "maj9", "maj9(sus4)", "maj9(sus4) #11", "maj13(sus4) #11",
    "maj9(sus4) b7 #11", "maj add 9", "maj add 13", "maj b9", "6 9", "min9", "min add 9 11",
    "min add 9", "min(no5) add 9", "min b9", "min add 11", "min add 13", "min #11", "min6 9",
    "9(b5)", "min9(b5)", "9(b5) #9", "9(b5) #9 b13", "9", "maj b9 #9", "7 b9", "11(b9) b13",
    "7 b9 b11 b13", "7 #9", "7 #11", "7(b5) b9", "7(b5) #9", "7(#5) b9", "7(#5) #9", "9(#5)",
    "9 b11", "9(#5) #11", "9(#5) #11 #13", "13(#5)", "13(b5)", "13(b5 b9)", "13(b11)", "13(#5 #9)",
    "13(#5 #11)", "9(sus4)", "7(sus4) b9", "min9 #11", "min9 b11", "min9 b11 b13", "min9 #11 b13",
    "maj9 #11", "maj9 #11 b13", "maj9 b7 #11", "9 #11", "9 #11 b13", "11", "11(b5)", "11(#5)",
    "11(#5 #9)", "11(b5 b9)", "11(b9)", "11(b5) b13", "11(b5 b9) b13", "11(b5 b9) #13", "11 b13",
    "min11", "min11(b5)", "min11(b5) b13", "maj11", "maj add 11", "maj add 9 11", "maj #11",
    "maj13", "maj13(sus4)", "maj13(#11)", "maj13(#9 #11)", "maj11 b13", "min13", "min13(#11)",
    "min13(#9 #11)", "min13(b5)", "min13(b9)", "13", "13(b9)", "13(#9 #11)", "13(b9 #11)",
    "13(#9)", "13(#11)", "13(sus4)", "7 11", "7 13", "7 11 13", "7 maj7", "5 maj7 #11",
    "7 maj7 #11", "7 maj7 b9 #9", "maj #9", "maj #9 b13", "maj7 11", "maj7 13", "maj7 11 13",
    "maj7 #11", "maj7 #11 b13", "aug #9 #11", "7(#5)", "maj7(#5)", "7(#5) maj7 b9", "aug add 9",
    "aug add 11", "aug add 9 11", "aug add 13", "maj9(#5)", "maj11(#5)", "maj11(#5 #9)",
    "maj11(b5)", "maj11(b9)", "maj11(b9) b13", "maj11(b5 b9)", "maj11(b5 b9) b13", "maj11(#9)",
    "maj11(#9) b7", "maj11(#9) b13", "maj13(#5)", "maj13(#9)", "maj13(#5 #9)", "maj9(#5) #11",
    "maj9(#5) b7 #11", "maj9(#5) #11 b13", "maj13(#5 #11)", "maj7(#5) #9", "maj7(#5) #9 #11",
    "maj7(#5) #9 #11 #13", "maj13(#5 #9 #11)", "maj7 #9 #11 #13", "dim b9", "dim b9 11",
    "dim b9 11 b13", "dim add 9", "dim #9", "5", "5 #11", "7(no3)", "maj7(no3)", "maj7(no3 b5)",
    "maj7(no3 #5)", "maj(b5)", "maj(b5) b9", "maj(b5) #9", "maj(b5) 11", "maj(no5)", "min(no5)",
    "min(no5) maj7", "min #11 b13", "maj(no5) 9", "sus2(b5)", "6(sus4)", "6(sus2)", "6(sus2) b9",
    "6 9 b9", "6 9 b9 b13", "6(sus2 b5)", "6(sus2 b5) b9", "6(sus2 b5) b9 11",
    "6(sus2 b5) b9 11 b13", "6(b5) 9 b9", "6(b5) 9 b9 b13", "6(sus2) b5 b9 11",
]

# Notes a played chord may leave out and still be recognised: the fifth of the common sixth,
# seventh and ninth chords, the ninth of eleventh chords, the ninth and eleventh of thirteenth
# chords. Kept to these: leaving a note out of most other qualities leaves another one's notes.
OPTIONAL_NOTES = {
    **dict.fromkeys(("maj7", "min7", "7", "6", "min6", "maj9", "min9", "9", "min maj9",
                     "maj add 11", "6 9", "min6 9", "7(sus2)", "7(sus4)", "maj7(sus4)"), ("5",)),
    **dict.fromkeys(("11", "min11", "maj11", "min maj11", "dim11"), ("9",)),
    **dict.fromkeys(("13", "min13", "maj13", "min maj13", "dim13", "13(#5)", "13(b5)",
                     "min13(b5)", "maj13(#5)"), ("9", "11")),
}


def entry(name: str) -> dict:
    items = formula(name)
    return {
        "name": name,
        "formula": items,
        "optional": [items.index(item) for item in OPTIONAL_NOTES.get(name, ())],
        "notation": {"isMinor": "b3" in items, "superscript": superscript(name), "subscript": ""},
        "uuid": content_uuid("chord-type", name),
    }


def catalogue() -> dict:
    unknown = set(OPTIONAL_NOTES) - set(NAMES)
    if unknown:
        raise ValueError(f"optional notes for unknown chord types: {sorted(unknown)}")
    return {name: entry(name) for name in NAMES}
