"""The guitar chord charts: shapes found by search on a standard-tuned neck within the first four
frets, each sounding only its chord's notes with the root on its lowest sounding string."""

from itertools import product

import chords
from formula_items import SEMITONES
from tonvia_uuid import content_uuid

TUNING = (40, 45, 50, 55, 59, 64)  # E2 A2 D3 G3 B3 E4
MAX_WRITTEN_FRET = 4
# The loader moves a shape up the neck only, and drops it past this fret.
HIGHEST_MOVED_FRET = 11
KEYS = frozenset(range(12))
TOTAL_SHAPES = 200
# The two shapes every guitarist knows, kept as written: the movable open E and the open G.
MAJ_ROWS = (
    {"frets": [0, 2, 2, 1, 0, 0], "fingers": [1, 3, 4, 2, 1, 1], "openFingers": [-1, 2, 3, 1, -1, -1],
     "barres": [0, 0, 0, 0, 0, 0], "tonicString": 1, "transposable": True},
    {"frets": [3, 2, 0, 0, 0, 3], "fingers": [2, 1, -1, -1, -1, 4], "openFingers": [2, 1, -1, -1, -1, 4],
     "barres": [-1, -1, 0, 0, 0, -1], "tonicString": 1, "transposable": False},
)
# Types with a fixed-key open shape beside their movable ones (with "maj", twelve in all).
OPEN_SHAPE_TYPES = 11


def pitch_classes(chord_type):
    return {SEMITONES[item] % 12 for item in chord_type["formula"]}


def candidate_frets(chord_pcs, tonic, root_fret):
    """Every fret list with the root on string `tonic` that sounds exactly the chord's notes."""
    root_pc = (TUNING[tonic] + root_fret) % 12
    wanted = {(root_pc + pc) % 12 for pc in chord_pcs}
    choices = []
    for string in range(tonic + 1, 6):
        options = [fret for fret in range(0, MAX_WRITTEN_FRET + 1) if (TUNING[string] + fret) % 12 in wanted]
        choices.append(options + [-1])
    for rest in product(*choices):
        frets = [-1] * tonic + [root_fret] + list(rest)
        sounded = [f for f in frets if f >= 0]
        fretted = [f for f in sounded if f > 0]
        if len(sounded) < 3 or (fretted and max(fretted) - min(fretted) > 3):
            continue
        if {(TUNING[s] + f) % 12 for s, f in enumerate(frets) if f >= 0} == wanted:
            yield frets


def movable_fingering(frets):
    """Barre at the lowest sounding fret with finger 1, the other notes on fingers 2 to 4."""
    sounded = [(f, s) for s, f in enumerate(frets) if f >= 0]
    barre = min(f for f, _ in sounded)
    others = sorted((f, s) for f, s in sounded if f > barre)
    if len(others) > 3:
        return None
    fingers = [-1 if f < 0 else 1 for f in frets]
    for finger, (_, string) in enumerate(others, start=2):
        fingers[string] = finger
    open_fingers = [finger - 1 if barre == 0 and finger > 0 and frets[s] > 0 else
                    (-1 if barre == 0 and frets[s] == 0 else finger) for s, finger in enumerate(fingers)]
    barres = [barre if f >= 0 else -1 for f in frets]
    return fingers, open_fingers, barres


def open_fingering(frets):
    """Open strings unfingered, fretted notes on fingers 1 to 4 from the lowest fret up."""
    fretted = sorted((f, s) for s, f in enumerate(frets) if f > 0)
    if not any(f == 0 for f in frets) or len(fretted) > 4:
        return None
    fingers = [-1] * 6
    for finger, (_, string) in enumerate(fretted, start=1):
        fingers[string] = finger
    barres = [0 if f == 0 else -1 for f in frets]
    return fingers, list(fingers), barres


def shapes_for(chord_type):
    """Movable shapes, then open ones: fewest muted strings first, then lower written position."""
    pcs = {(pc - SEMITONES["1"]) % 12 for pc in pitch_classes(chord_type)}
    movable, fixed = [], []
    for tonic in (0, 1, 2):
        for root_fret in range(0, MAX_WRITTEN_FRET + 1):
            for frets in candidate_frets(pcs, tonic, root_fret):
                rank = (sum(f < 0 for f in frets), max(frets), frets)
                move = movable_fingering(frets)
                if move:
                    movable.append((rank, frets, move, tonic))
                elif open_fingering(frets):
                    fixed.append((rank, frets, open_fingering(frets), tonic))
    return sorted(movable), sorted(fixed)


def reachable_keys(frets, tonic, transposable):
    """The keys a shape plays in once the loader has moved it up the neck."""
    root = (TUNING[tonic] + frets[tonic]) % 12
    if not transposable:
        return {root}
    return {(root + shift) % 12 for shift in range(HIGHEST_MOVED_FRET + 1 - max(frets))}


def place_of(shape):
    return shape[3], shape[1][shape[3]]


def covering(shapes, covered, count):
    """Shapes, best ranked first, that add keys not yet covered, until every key is."""
    covered, chosen = set(covered), []
    while covered != KEYS and len(chosen) < count:
        gain, shape = max(((len(reachable_keys(s[1], s[3], True) - covered), s) for s in shapes if s not in chosen),
                          key=lambda candidate: candidate[0], default=(0, None))
        if gain == 0:
            break
        chosen.append(shape)
        covered |= reachable_keys(shape[1], shape[3], True)
    return chosen


def distinct(shapes, count, chosen=()):
    """Shapes of distinct (tonic string, root fret) after those already chosen, so the list spans the neck."""
    seen, chosen = {place_of(shape) for shape in chosen}, list(chosen)
    for shape in shapes:
        if len(chosen) >= count:
            break
        if place_of(shape) not in seen:
            seen.add(place_of(shape))
            chosen.append(shape)
    return chosen


def shape_object(type_name, number, frets, fingering, tonic, transposable):
    fingers, open_fingers, barres = fingering
    return {"frets": frets, "fingers": fingers, "openFingers": open_fingers, "barres": barres,
            "tonicString": tonic + 1, "transposable": transposable,
            "position_uuid": content_uuid("chord-chart", f"{type_name}/{number}")}


def chart_types():
    """(chord type, movable shapes, open shapes) of the types that have at least two shapes."""
    for chord_type in chords.catalogue().values():
        if len(pitch_classes(chord_type)) > 5:
            continue
        movable, fixed = shapes_for(chord_type)
        if len(distinct(movable, 8)) >= 2:
            yield chord_type, movable, fixed


def catalogue() -> list:
    entries = []
    remaining = TOTAL_SHAPES
    types = list(chart_types())[:63]
    open_types = 0
    for position, (chord_type, movable, fixed) in enumerate(types):
        name = chord_type["name"]
        if name == "maj":
            rows = [dict(row, position_uuid=content_uuid("chord-chart", f"maj/{n}")) for n, row in
                    enumerate(MAJ_ROWS)]
            wanted = 8 - len(rows)
        else:
            rows = []
            wanted = max(2, min(8, remaining - 3 * (len(types) - position - 1)))
        if name != "maj" and open_types < OPEN_SHAPE_TYPES and fixed and wanted > 2:
            _, frets, fingering, tonic = fixed[0]
            rows.append(shape_object(name, len(rows), frets, fingering, tonic, False))
            open_types += 1
            wanted -= 1
        written = [row["frets"] for row in rows]
        candidates = [m for m in movable if m[1] not in written]
        covered = set().union(*(reachable_keys(row["frets"], row["tonicString"] - 1, row["transposable"]) for row in rows))
        for _, frets, fingering, tonic in distinct(candidates, wanted, covering(candidates, covered, wanted)):
            rows.append(shape_object(name, len(rows), frets, fingering, tonic, True))
        remaining -= len(rows)
        entries.append({"suffix_uuid": chord_type["uuid"], "positions": rows})
    return entries
