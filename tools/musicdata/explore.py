"""The Explore sets: for every genre a bright, a dark and a neutral set of sixteen chords written on
the degrees of C major (white keys), which the Explore page fits into the chosen scale."""

from progressions import seeded
from styles import GENRES
from tonvia_uuid import content_uuid

SOURCE_KINDS = ("bright", "dark", "neutral")
C_MAJOR = (0, 2, 4, 5, 7, 9, 11)
CHORDS_PER_SET = 16
# The Explore page opens on the first set; stored projects name it by this identity.
DEFAULT_SET_UUID = "6a08de79-aa6c-457d-ba55-066d66442555"

# Degree loops (0 is the tonic) by colour: bright ones lean on the major triads, dark ones on the minor.
DEGREE_LOOPS = {
    "bright": ((0, 4, 5, 3), (0, 3, 4, 0), (3, 4, 0, 5), (0, 5, 3, 4), (0, 1, 4, 0)),
    "dark": ((5, 3, 0, 4), (5, 1, 2, 5), (2, 5, 1, 4), (5, 4, 3, 4), (1, 4, 5, 2)),
    "neutral": ((1, 4, 0, 5), (3, 0, 4, 5), (0, 2, 5, 3), (5, 0, 3, 4), (2, 5, 1, 4)),
}
RICH_COLOURS = {"seventh", "ninth", "sixth", "dominant"}


def white_key(degree_index: int) -> int:
    return 12 * (degree_index // 7) + C_MAJOR[degree_index % 7]


def degree_chord(degree: int, notes: int, lift: int):
    """The bass an octave down, then stacked thirds of the degree, the lowest ones lifted by an octave."""
    upper = [white_key(degree + 2 * i) for i in range(notes)]
    upper = sorted(upper[lift:] + [n + 12 for n in upper[:lift]])
    return [white_key(degree) - 12] + upper


def explore_set(genre, kind):
    path = f"Explore/{genre.name}/{kind}"
    rng = seeded(path)
    notes = 4 if RICH_COLOURS & set(genre.colours) else 3
    voicings = []
    while len(voicings) < CHORDS_PER_SET:
        for degree in rng.choice(DEGREE_LOOPS[kind]):
            voicings.append({"intervals": degree_chord(degree, notes, rng.randrange(notes))})
    return {"name": f"{genre.name} {kind.capitalize()}", "type": kind, "category": genre.name,
            "source": genre.name, "folder": "Explore", "subfolder": genre.name, "voicings": voicings,
            "uuid": content_uuid("explore-chord-set", path)}


def catalogue() -> dict:
    sets = [explore_set(genre, kind) for genre in GENRES for kind in SOURCE_KINDS]
    sets[0]["uuid"] = DEFAULT_SET_UUID
    return {"Explore": sets}
