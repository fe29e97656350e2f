"""The factory chord sets: voicing sets, genre song sets, common progressions, invented artist
profiles, community sets and uncommon (borrowed-chord) progressions, all built from music theory."""

from progressions import parse_progression, seeded, voice
from styles import (ARTIST_FORMS, COLOURS, COMMON_PROGRESSIONS, COMMUNITY_FORMS, FORMS, GENRES, colour,
                    genre_of_profile)
from tonvia_uuid import content_uuid

SOURCE = "Tonvia Music"
SONG_SETS_PER_GENRE = (35,) * 10 + (34,) * 7
COMMON_WORDS = ("Plain", "Coloured", "Open")
PROFILES = 30
ARTIST_SETS = 298
COMMUNITY_FOLDERS = 10
COMMUNITY_SETS_PER_FOLDER = 3

# Borrowed chords from the parallel minor and the modes, four voicing variants each.
UNCOMMON_PROGRESSIONS = ("vi-I-bIII-bVII", "I-bVI-bVII-I", "I-iv-bVII-I", "I-bIII-IV-iv", "i-bII-bVII-i")
UNCOMMON_VARIANTS = (("Simple", "plain"), ("Open", "add"), ("Lush", "ninth"), ("Dark", "seventh"))

# Voicing sets in C major: each starts on the tonic, so its analysis finds C major.
DIATONIC_TRIADS = [(0, "maj"), (2, "min"), (4, "min"), (5, "maj"), (7, "maj"), (9, "min"), (11, "dim")]
DIATONIC_SEVENTHS = [(0, "maj7"), (2, "min7"), (4, "min7"), (5, "maj7"), (7, "7"), (9, "min7"), (11, "min7(b5)")]


def entry(group, name, kind, category, subfolder, voicings, uuid_path):
    result = {"name": name}
    if kind is not None:
        result["type"] = kind
    result.update({"category": category, "source": SOURCE, "folder": group, "subfolder": subfolder,
                   "voicings": [{"intervals": v} for v in voicings],
                   "uuid": content_uuid("chord-set", uuid_path)})
    return result


def stacked(root, semitones, spread):
    """Notes of a chord above its root at C's octave, each later note raised by the spread pattern."""
    return sorted({root + s + 12 * spread[i % len(spread)] for i, s in enumerate(semitones)})


def triad_semitones(quality):
    return {"maj": [0, 4, 7], "min": [0, 3, 7], "dim": [0, 3, 6]}[quality]


def voicing_sets():
    sets = []
    spreads = [(0,), (0, 1, 0), (0, 0, 1), (-1, 0, 0), (0, 1, 1), (-1, 0, 1), (-1, 1, 0)]
    for number, spread in enumerate(spreads, start=1):
        sets.append((f"Voicing {number}", [stacked(r, triad_semitones(q), spread) for r, q in DIATONIC_TRIADS]))
    sixths = [(0, [0, 4, 7, 9]), (2, [0, 3, 7, 10]), (4, [0, 3, 7, 10]), (5, [0, 4, 7, 9]), (7, [0, 4, 7, 10]),
              (9, [0, 3, 7, 10]), (11, [0, 3, 6, 10])]
    sets.append(("6ths & 7ths", [stacked(r, s, (0,)) for r, s in sixths]))
    sevenths = [[0, 4, 7, 11], [0, 3, 7, 10], [0, 3, 7, 10], [0, 4, 7, 11], [0, 4, 7, 10], [0, 3, 7, 10], [0, 3, 6, 10]]
    sets.append(("7ths Inverted", [inverted(r, s, 1 + i % 3) for i, ((r, _), s) in enumerate(zip(DIATONIC_TRIADS, sevenths))]))
    minors = [(0, [0, 4, 7, 11, 14]), (2, [0, 3, 7, 10]), (4, [0, 3, 7, 10]), (9, [0, 3, 7, 10]), (2, [0, 3, 7, 10, 14]),
              (9, [0, 3, 7, 10, 14]), (7, [0, 4, 7, 10]), (0, [0, 4, 7, 11])]
    sets.append(("Minor 7ths & 9ths", [stacked(r, s, (0,)) for r, s in minors]))
    sets.append(("Octaves & 3rds", [[r - 12, r, r + third(q)] for r, q in DIATONIC_TRIADS]))
    sets.append(("Octaves & Inverted 3rds", [[r + third(q) - 12, r, r + third(q)] for r, q in DIATONIC_TRIADS]))
    suspended = [(0, [0, 5, 7]), (2, [0, 5, 7]), (7, [0, 5, 7, 10]), (2, [0, 2, 7, 10]), (9, [0, 5, 7, 10]),
                 (7, [0, 5, 7, 10, 14]), (4, [0, 5, 7]), (0, [0, 2, 7])]
    sets.append(("Suspended 4ths, 7ths & 9ths", [stacked(r, s, (0,)) for r, s in suspended]))
    sets.append(("Triads Inverted", [inverted(r, triad_semitones(q), 1 + i % 2) for i, (r, q) in enumerate(DIATONIC_TRIADS)]))
    return [entry("Voicings", name, "voicing", "Voicings", "", voicings, f"Voicings/{name}") for name, voicings in sets]


def third(quality):
    return 4 if quality == "maj" else 3


def inverted(root, semitones, inversion):
    """The chord with its lowest notes moved up an octave, the first kept at C's octave or above."""
    notes = [root + s for s in semitones]
    return sorted(notes[inversion:] + [n + 12 for n in notes[:inversion]])


def progression_voicings(rng, progression_texts, colour_name, key):
    chords = []
    for text in progression_texts:
        chords += [(step, colour(colour_name, quality, rng)) for step, quality in parse_progression(text)]
    return voice(chords, key)


def song_sets():
    entries = []
    for genre, count in zip(GENRES, SONG_SETS_PER_GENRE):
        counters = {}
        for index in range(count):
            form = FORMS[index % len(FORMS)]
            counters[form.word] = counters.get(form.word, 0) + 1
            name = f"{genre.name} {form.word} {counters[form.word]:02d}"
            path = f"Song Sets/{genre.name}/{name}"
            rng = seeded(path)
            texts = [rng.choice(form.progressions) for _ in range(rng.choice(form.lengths))]
            voicings = progression_voicings(rng, texts, rng.choice(genre.colours), rng.randrange(12))
            entries.append(entry("Song Sets", name, "song", genre.name, genre.name, voicings, path))
    return entries + common_progression_sets()


def common_progression_sets():
    entries = []
    number = 0
    for progression in COMMON_PROGRESSIONS:
        for word, colour_name in zip(COMMON_WORDS, ("plain", "seventh", "add")):
            number += 1
            name = f"{word} {number} ({progression})"
            path = f"Song Sets/Common Progressions/{name}"
            rng = seeded(path)
            voicings = progression_voicings(rng, [progression, progression], colour_name, rng.randrange(12))
            entries.append(entry("Song Sets", name, "song", "Common Progressions", "Common Progressions", voicings, path))
    return entries


def artist_sets():
    entries = []
    counters = {}
    for index in range(ARTIST_SETS):
        profile_number = index % PROFILES + 1
        profile = f"Profile {profile_number:02d}"
        genre = genre_of_profile(profile_number)
        form = ARTIST_FORMS[index // PROFILES % len(ARTIST_FORMS)]
        key = (genre.name, form.word)
        counters[key] = counters.get(key, 0) + 1
        name = f"{genre.name} {form.word} {counters[key]:02d}"
        path = f"Artist Sets/{profile}/{name}"
        rng = seeded(path)
        texts = [rng.choice(form.progressions) for _ in range(rng.choice(form.lengths))]
        voicings = progression_voicings(rng, texts, rng.choice(genre.colours), rng.randrange(12))
        entries.append(entry("Artist Sets", name, "artist", genre.name, profile, voicings, path))
    entries.sort(key=lambda e: (e["subfolder"], e["name"]))
    return entries


def community_sets():
    entries = []
    for folder_number in range(1, COMMUNITY_FOLDERS + 1):
        folder = f"Community {folder_number:02d}"
        for index in range(COMMUNITY_SETS_PER_FOLDER):
            form = COMMUNITY_FORMS[index]
            name = f"{form.word} {folder_number:02d}"
            path = f"Community/{folder}/{name}"
            rng = seeded(path)
            texts = [rng.choice(form.progressions) for _ in range(2)]
            voicings = progression_voicings(rng, texts, rng.choice(sorted(COLOURS)), rng.randrange(12))
            entries.append(entry("Community", name, "community", "Community", folder, voicings, path))
    return entries


def uncommon_sets():
    entries = []
    for progression in UNCOMMON_PROGRESSIONS:
        for variant, colour_name in UNCOMMON_VARIANTS:
            name = f"{progression} {variant}"
            path = f"Uncommon/{name}"
            rng = seeded(path)
            voicings = progression_voicings(rng, [progression, progression], colour_name, rng.randrange(12))
            entries.append(entry("Uncommon", name, None, "Uncommon", progression, voicings, path))
    return entries


def catalogue() -> dict:
    return {"Voicings": voicing_sets(), "Song Sets": song_sets(), "Artist Sets": artist_sets(),
            "Community": community_sets(), "Uncommon": uncommon_sets()}
