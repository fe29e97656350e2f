"""Formula items of chords and scales and the semitones above the root they stand for."""

SEMITONES = {
    "1": 0, "b2": 1, "2": 2, "#2": 3, "bb3": 2, "b3": 3, "3": 4, "#3": 5, "b4": 4, "4": 5,
    "#4": 6, "b5": 6, "5": 7, "#5": 8, "bb6": 7, "b6": 8, "6": 9, "#6": 10, "bb7": 9, "b7": 10,
    "7": 11, "b9": 13, "9": 14, "#9": 15, "b11": 16, "11": 17, "#11": 18, "b13": 20, "13": 21,
    "#13": 22,
}


def degree(item: str) -> int:
    """The scale step an item names, whatever its accidentals: "b9" is 9, "#4" is 4."""
    return int(item.lstrip("b#"))
