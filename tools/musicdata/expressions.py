"""The expression library: one JSON phrase per file in ExpressionsData.zip, composed by rule at
480 ticks per beat, and the tagging rows that give the phrases their moods and genres."""

import io
import json
import zipfile

from progressions import seeded
from tagging import COLUMNS
from tonvia_uuid import content_uuid

TICKS = 480
TOP = "ExpressionsData"
ZIP_DATE = (2024, 1, 1, 0, 0, 0)
DEFAULT_PERFORMANCE_UUID = "69a50343-283f-4a0a-8ee8-5c78739d9f40"

C_VOICING = (48, 52, 55, 60, 64)
C_MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
# Riffs whose key is fixed to C minor by the loader; they are written in it.
C_MINOR_RIFFS = {"Riff A", "Riff F", "Riff I", "Riff M"}
HYPHENATED_PROGRESSIONS = {
    8: "I-V-vi-IV", 10: "vi-IV-I-V", 11: "I-vi-IV-V", 12: "I-V-vi-IV", 13: "vi-IV-I-V", 14: "vi-IV-I-V",
    15: "I-V-vi-IV", 16: "i-V-i-iv", 17: "I-vi-ii-V", 18: "I-IV-ii-V", 19: "vi-V-IV-V", 20: "vi-IV-I-V",
}
MOODS = ("Bright", "Calm", "Dark", "Dreamy", "Driving", "Energetic", "Gentle", "Hopeful", "Melancholic",
         "Playful", "Tense", "Warm")
GENRES = ("Ambient", "Cinematic", "EDM", "Funk", "Jazz", "Pop", "Rock", "Soul")
PHRASE_ROWS = 971


def numbered(prefix, count, first=1):
    return [f"{prefix} {n}" for n in range(first, first + count)]


def twins(names, major, minor):
    """Each name as a major and a relative-minor file name, the suffixes the loader reads."""
    return [name + suffix for name in names for suffix in (major, minor)]


def library_plan():
    """(folder, sub-folder, written names, kind) in archive order."""
    triplet, other = "Triplet", "Other Time"
    plan = [
        ("Performances", "Common Performances", numbered("Swell", 10) + numbered("Roll", 10), "gesture"),
        ("Performances", "Adagio", numbered("Adagio", 20), "gesture"),
        ("Performances", "Vivace", numbered("Vivace", 20), "gesture"),
        ("Performances", triplet + " Feel", numbered("Triplet Feel", 20), "gesture"),
        ("Performances", other + " Signature", numbered("Waltz", 20), "gesture"),
        ("Phrases", "Common Phrases", numbered("Chordal", 12)
         + [f"Progression {n} ({HYPHENATED_PROGRESSIONS[n]})" if n in HYPHENATED_PROGRESSIONS
            else f"Progression {n}" for n in range(1, 21)], "line"),
        ("Phrases", "Avant Garde", twins(numbered("Avant Garde", 10), " - Major", " - Minor"), "line"),
        ("Phrases", "Emotive", twins(numbered("Emotive Phrase", 12), " - Major", " - Minor"), "line"),
        ("Phrases", "Jazz Licks", twins(numbered("Jazz Lick", 10), " - C Major", " - C Minor"), "line"),
        ("Phrases", "Lyrical", numbered("Lyrical", 20), "line"),
        ("Phrases", triplet + " Phrases", numbered("Triplet Phrase", 12), "line"),
        ("Phrases", other + " Phrases", numbered("6/8", 12), "line"),
        ("Rhythms", "Straight", numbered("Straight", 35), "grid"),
        ("Rhythms", "Syncopated", numbered("Syncopated", 35), "grid"),
        ("Rhythms", triplet + " Rhythms", numbered("Triplet Rhythm", 35), "grid"),
        ("Rhythms", other + " Rhythms", numbered("Odd Rhythm", 35), "grid"),
        ("Bass", "Common Bass", numbered("Walking", 10) + numbered("Octave", 10), "bass"),
        ("Bass", "EDM Bass", numbered("EDM Bass", 10), "bass"),
        ("Bass", "Funk", numbered("Funk", 16), "bass"),
        ("Bass", "House", numbered("House", 13), "bass"),
        ("Bass", "Jazz", numbered("Jazz", 10), "bass"),
        ("Bass", "Melodic Bass", [n + s for n in numbered("Melodic Bass", 8) for s in ("", " min")], "bass"),
        ("Bass", "Pop", numbered("Pop", 12), "bass"),
        ("Bass", "Rock", numbered("Rock", 8), "bass"),
        ("Bass", "Sidechain Bass", twins(numbered("Sidechain", 6), " maj", " Minor"), "bass"),
        ("Bass", "Synthwave", numbered("Synthwave", 16), "bass"),
        ("Bass", "Trance", numbered("Trance", 16), "bass"),
        ("Bass", "Urban", numbered("Urban", 12), "bass"),
        ("Bass", triplet + " Bass", [n + s for n in numbered("Triplet", 6) for s in ("", " - Minor")], "bass"),
    ]
    for letter in "ABCDEFGHIJKLMNO":
        plan.append(("Melody", f"Riff {letter}", [f"Riff {letter}"] + numbered(f"Riff {letter}", 6), "line"))
    for letter in "ABCDEFGHIJ":
        plan.append(("Melody", f"Common {letter}", numbered(f"Common {letter}", 6), "line"))
    plan += [
        ("Sequences", "Arp Lines", numbered("Arp Line", 35), "line"),
        ("Sequences", "Pulses", numbered("Pulse", 35), "line"),
        ("Sequences", triplet + " Sequences", numbered("Triplet Sequence", 35), "line"),
        ("Sequences", other + " Sequences", numbered("Odd Sequence", 35), "line"),
        ("StrummedSequences", "Folk", numbered("Folk Strum", 35), "grid"),
        ("StrummedSequences", "Pop Strums", numbered("Pop Strum", 35), "grid"),
        ("StrummedSequences", triplet + " Strums", numbered("Triplet Strum", 35), "grid"),
        ("StrummedSequences", other + " Strums", numbered("Odd Strum", 35), "grid"),
        ("Passages", "", numbered("Passage", 30), "run"),
    ]
    return plan


def meter(subfolder, rng):
    """(numerator, denominator, beats per bar in quarter notes); None means the file gives none."""
    if subfolder.startswith("Other Time"):
        return rng.choice(((6, 8, 3), (3, 4, 3), (5, 4, 5), (7, 8, 3.5)))
    return None if rng.random() < 0.3 else (4, 4, 4)


def scale_for(folder, subfolder, written, rng):
    if subfolder in C_MINOR_RIFFS or "C Minor" in written:
        return 60, MINOR
    if folder == "Melody" or "C Major" in written:
        return 60, C_MAJOR
    return rng.choice(((60, C_MAJOR), (57, MINOR)))


def degree_pitch(tonic, steps, degree):
    octave, step = divmod(degree, 7)
    return tonic + 12 * octave + steps[step]


def line_notes(folder, subfolder, written, rng, slots):
    tonic, steps = scale_for(folder, subfolder, written, rng)
    degree, notes = 0, []
    for _ in range(slots):
        notes.append(degree_pitch(tonic, steps, degree))
        degree = max(-5, min(9, degree + rng.choice((-2, -1, -1, 1, 1, 2, 3))))
    return notes


def bass_notes(rng, slots):
    root, fifth = 36, 43
    notes = []
    for slot in range(slots):
        if slot % 4 == 3:
            target = root if rng.random() < 0.5 else fifth
            notes.append(target + rng.choice((-1, 1, -2, 2)))
        else:
            notes.append(rng.choice((root, root, fifth, root + 12)))
    return notes


def compose(kind, folder, subfolder, written, rng, beats):
    """(pitch, start, length, velocity) of every note, in ticks of TICKS a beat."""
    step = TICKS // (3 if "Triplet" in subfolder else rng.choice((2, 4)))
    slots = int(beats * TICKS // step)
    notes = []
    if kind == "grid":
        voices = rng.choice((3, 4, 5))
        for slot in range(slots):
            if rng.random() < 0.7 or slot == 0:
                notes.append((C_VOICING[rng.randrange(voices)], slot * step, step, rng.randint(60, 120)))
    elif kind == "gesture":
        voicing = C_VOICING[:rng.choice((3, 4, 5))]
        spread = rng.choice((0, 30, 60, 120))
        for hit in range(rng.choice((1, 2, 4))):
            start = hit * int(beats * TICKS) // 4 if beats >= 4 else hit * TICKS
            for voice, pitch in enumerate(voicing):
                notes.append((pitch, start + voice * spread, TICKS - voice * spread // 2 + step,
                              min(127, 50 + voice * 12 + hit * 5)))
    elif kind == "bass":
        for slot, pitch in enumerate(bass_notes(rng, slots)):
            notes.append((pitch, slot * step, step - 10, rng.randint(70, 115)))
    elif kind == "run":
        template = (60, 64, 67)
        for slot in range(slots):
            pitch = template[slot % 3] + 12 * ((slot // 3) % 2)
            if slot % 3 == 2 and rng.random() < 0.4:
                pitch += rng.choice((-1, 2))
            notes.append((pitch, slot * step, step, rng.randint(70, 110)))
    else:
        for slot, pitch in enumerate(line_notes(folder, subfolder, written, rng, slots)):
            if rng.random() < 0.85:
                notes.append((pitch, slot * step, step * rng.choice((1, 1, 2)), rng.randint(55, 120)))
    return notes


def phrase(folder, subfolder, written, kind):
    path = f"{folder}/{subfolder}/{written}"
    rng = seeded("Expressions/" + path)
    signature = meter(subfolder, rng)
    beats_per_bar = signature[2] if signature else 4
    bars = rng.choice((1, 2, 2, 4))
    notes = compose(kind, folder, subfolder, written, rng, beats_per_bar * bars)
    pitches = sorted({pitch for pitch, *_ in notes})
    events = []
    for note_id, (pitch, start, length, velocity) in enumerate(notes):
        events.append({"noteId": note_id, "noteIndex": pitches.index(pitch), "noteNumber": pitch,
                       "velocity": velocity, "position": start, "position_offset": rng.choice((0, 0, -6, 4)),
                       "duration": max(1, length), "duration_offset": rng.choice((0, 0, 3))})
    last_end = max(e["position"] + max(0, e["position_offset"]) + e["duration"] + e["duration_offset"]
                   for e in events)
    meta = {"ticksPerBeat": TICKS}
    if signature:
        meta["timeSignature"] = {"numerator": signature[0], "denominator": signature[1]}
    meta["allNotesNumber"] = pitches
    meta["lastPosition"] = max(last_end, int(beats_per_bar * bars * TICKS))
    identity = DEFAULT_PERFORMANCE_UUID if path == "Performances/Adagio/Adagio 1" else content_uuid("expression", path)
    if rng.random() < 0.25:
        identity = identity.replace("-", "")
    octave = -1 if kind == "bass" and rng.random() < 0.2 else (1 if rng.random() < 0.05 else 0)
    return {"name": written, "folder": folder, "subfolder": subfolder, "uuid": identity, "octaveDiff": octave,
            "expressionsData": {"metaData": meta, "events": events}}


def phrases():
    for folder, subfolder, names, kind in library_plan():
        for written in names:
            yield phrase(folder, subfolder, written, kind)


def entry_path(item):
    file_name = item["name"].replace("/", "-") + ".json"
    parts = [TOP, item["folder"]] + ([item["subfolder"]] if item["subfolder"] else [])
    return "/".join(parts + [file_name])


def add_entry(archive, name, data):
    info = zipfile.ZipInfo(name, ZIP_DATE)
    info.compress_type = zipfile.ZIP_STORED if name.endswith("/") else zipfile.ZIP_DEFLATED
    info.external_attr = (0o40755 << 16) | 0x10 if name.endswith("/") else 0o644 << 16
    archive.writestr(info, data)


def archive() -> bytes:
    buffer = io.BytesIO()
    folders_written = set()
    with zipfile.ZipFile(buffer, "w") as zip_file:
        add_entry(zip_file, TOP + "/", b"")
        add_entry(zip_file, TOP + "/README.txt", b"Phrases of the motions, one JSON file each.\n")
        for item in phrases():
            path = entry_path(item)
            folder = path.rsplit("/", 1)[0]
            for depth in range(2, folder.count("/") + 2):
                prefix = "/".join(folder.split("/")[:depth]) + "/"
                if prefix not in folders_written:
                    folders_written.add(prefix)
                    add_entry(zip_file, prefix, b"")
            add_entry(zip_file, path, json.dumps(item, separators=(",", ":")).encode("ascii"))
    return buffer.getvalue()


def tags(rng, choices, most):
    return rng.sample(choices, rng.randint(1, most))


def row_name(folder, name):
    """The name a hand-kept table would use: some drop "Bass ", some spell out "6/8 Phrase"."""
    if folder == "Bass" and name.startswith("EDM Bass"):
        return name.replace("Bass ", "")
    return name.replace("6/8", "6/8 Phrase")


def tagging_rows() -> list:
    """One row per regular phrase (Type singular or plural), cut or padded to PHRASE_ROWS."""
    rows = []
    for folder, subfolder, names, _ in library_plan():
        if folder == "Passages":
            continue
        for written in names:
            if written.endswith(("Minor", " min")):
                continue
            name = written
            for suffix in (" - C Major", " - Major", " maj"):
                name = name.removesuffix(suffix)
            name = name.replace("-", " ")
            rng = seeded("ExpressionTags/" + folder + "/" + subfolder + "/" + name)
            moods = ", ".join(tags(rng, MOODS, 3))
            if rng.random() < 0.05:
                moods = moods.replace(", ", ",, ", 1)
            values = dict.fromkeys(COLUMNS)
            values.update({"Type": folder if rng.random() < 0.5 or folder == "Bass" else folder[:-1],
                           "Name": row_name(folder, name), "Sub Category": subfolder,
                           "Genre": ", ".join(tags(rng, GENRES, 2)), "Feel/Mood": moods})
            rows.append(values)
    while len(rows) < PHRASE_ROWS:
        # An untagged row ahead of a tagged one for the same phrase: the first row with tags decides.
        shadow = dict(rows[len(rows) % 97 * 7], **{"Genre": "", "Feel/Mood": ""})
        rows.insert(len(rows) % 97 * 7, shadow)
    return rows[:PHRASE_ROWS]
