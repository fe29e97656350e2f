"""The tagging table: descriptive rows for the chord sets (moods, genre, feel), in the column
layout shared with the expression library's rows."""

import chordsets
from progressions import seeded
from styles import GENRES, genre_of_profile

COLUMNS = ("Type", "Name", "Sub Category", "Genre", "Style (Scale)", "Feel/Mood", "Key Feel", "Complexity",
           "Scale Mode", "Function", "Tempo", "TO DO (octave)", "FIELD13")
# One row keeps an irregular mood list (doubled and trailing commas) as hand-entered tables have.
IRREGULAR_MOODS = "Chill, Smooth,Playful,, Driving, Animated, Happy, Lighthearted, Fun, Funky,"
IRREGULAR_ROW_NAME = "Chillout Loop 01"
GENRES_BY_NAME = {genre.name: genre for genre in GENRES}


def row(kind, name, sub_category, genre, moods, function):
    values = dict.fromkeys(COLUMNS)
    values.update({"Type": kind, "Name": name, "Sub Category": sub_category, "Genre": genre.name,
                   "Feel/Mood": moods, "Function": function})
    return values


def moods_of(path, genre):
    rng = seeded("Tagging/" + path)
    return ", ".join(rng.sample(genre.moods, rng.choice((2, 3, 4))))


def catalogue() -> list:
    rows = []
    for entry in chordsets.song_sets():
        if entry["subfolder"] == "Common Progressions":
            continue
        genre = GENRES_BY_NAME[entry["subfolder"]]
        moods = IRREGULAR_MOODS if entry["name"] == IRREGULAR_ROW_NAME else moods_of(entry["name"], genre)
        rows.append(row("Song Sets", entry["name"], genre.name, genre, moods, entry["name"].split()[-2]))
    for entry in chordsets.artist_sets():
        genre = genre_of_profile(int(entry["subfolder"].split()[-1]))
        rows.append(row("Artist Sets", entry["name"], entry["subfolder"], genre,
                        moods_of(entry["subfolder"] + "/" + entry["name"], genre), entry["name"].split()[-2]))
    for entry in chordsets.community_sets():
        genre = GENRES[int(entry["subfolder"].split()[-1]) % len(GENRES)]
        rows.append(row("Community Sets", entry["name"], entry["subfolder"], genre,
                        moods_of(entry["subfolder"] + "/" + entry["name"], genre), entry["name"].split()[0]))
    return rows
