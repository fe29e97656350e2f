#!/usr/bin/env python3
"""LibraryContentSanity: the shipped expression archive, its tagging rows, the chord charts and the
tunings hold the figures the content library relies on."""

import json
import re
import sys
import unittest
import zipfile
from collections import Counter, defaultdict
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from test_music_data import FORMULA_SEMITONES, MUSIC_DATA  # noqa: E402

EXPRESSION_FOLDERS = ("Performances", "Phrases", "Rhythms", "Bass", "Melody", "Sequences", "StrummedSequences")
CHORD_SET_ROW_TYPES = {"Song Sets", "Artist Sets", "Community Sets"}
PHRASE_ROWS = 971
DEFAULT_PERFORMANCE = "69a50343-283f-4a0a-8ee8-5c78739d9f40"
TUNING = (40, 45, 50, 55, 59, 64)


def numbered(prefix, numbers):
    return [f"{prefix} {n}" for n in numbers]


# The keys whose phrases have a fixed key, as folder/name after the name rules.
FIXED_KEYS = (
    numbered("Bass/EDM Bass", range(1, 11)) + numbered("Bass/Funk", (13, 14, 15, 7, 9, 12))
    + numbered("Bass/Jazz", (1, 2, 3, 4, 5, 6, 8, 9, 10, 7)) + numbered("Bass/Melodic Bass", (5, 7))
    + numbered("Bass/Pop", (1, 3, 5, 6, 8, 10, 11)) + numbered("Bass/Synthwave", range(1, 17))
    + numbered("Bass/Trance", (12, 14, 15, 4, 5, 6, 7, 9, 11, 13, 16)) + numbered("Bass/Urban", (3, 12, 2, 6))
    + numbered("Bass/House", (5, 6, 9, 10, 13)) + numbered("Bass/Rock", (4, 6, 8))
    + numbered("Melody/Riff", "OAFIM") + numbered("Phrases/Avant Garde", range(1, 11))
    + numbered("Phrases/Chordal", (6, 9)))
HYPHENATED = {8: "I-V-vi-IV", 10: "vi-IV-I-V", 11: "I-vi-IV-V", 12: "I-V-vi-IV", 13: "vi-IV-I-V",
              14: "vi-IV-I-V", 15: "I-V-vi-IV", 16: "i-V-i-iv", 17: "I-vi-ii-V", 18: "I-IV-ii-V",
              19: "vi-V-IV-V", 20: "vi-IV-I-V"}


def cut_at_last(name, text):
    return name[:name.lower().rfind(text.lower())].rstrip()


def display_name(written):
    """The library's name rules: blanks for hyphens, key suffixes cut, minor variants marked once."""
    name = written.replace("-", " ").rstrip()
    if name.lower().endswith("c major"):
        name = cut_at_last(name, "C Major")
    elif name.lower().endswith("c minor"):
        name = cut_at_last(name, "C Minor") + "_minor"
    for suffix in ("major", "maj", "_major"):
        if name.lower().endswith(suffix):
            name = cut_at_last(name, suffix)
    for suffix in ("min", "minor"):
        if not name.endswith("_minor") and name.lower().endswith(suffix):
            name = cut_at_last(name, suffix) + "_minor"
    return name


def load_phrases():
    with zipfile.ZipFile(MUSIC_DATA / "ExpressionsData.zip") as archive:
        names = archive.namelist()
        phrases = [json.loads(archive.read(n)) for n in names if n.endswith(".json")]
    return names, phrases


class ExpressionArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries, cls.phrases = load_phrases()
        cls.regular = defaultdict(list)
        cls.minor = []
        for phrase in cls.phrases:
            name = display_name(phrase["name"])
            if phrase["folder"] == "Passages":
                continue
            (cls.minor if "_minor" in name else cls.regular[(phrase["folder"], phrase["subfolder"])]).append(name)

    def test_layout_of_the_archive(self):
        top = {entry.split("/")[0] for entry in self.entries}
        self.assertEqual(len(top), 1)
        self.assertIn(top.pop() + "/", self.entries)
        self.assertTrue(any(e.endswith("/") and e.count("/") == 3 for e in self.entries))
        self.assertEqual(len([e for e in self.entries if not e.endswith((".json", "/"))]), 1)
        self.assertGreater(len(self.phrases), 1000)
        self.assertEqual({p["folder"] for p in self.phrases}, set(EXPRESSION_FOLDERS) | {"Passages"})
        performance = [p for p in self.phrases if p["uuid"].replace("-", "") == DEFAULT_PERFORMANCE.replace("-", "")]
        self.assertEqual([p["folder"] for p in performance], ["Performances"])

    def test_every_fixed_key_names_one_regular_set(self):
        names = Counter(f"{folder}/{name}" for (folder, _), group in self.regular.items() for name in group)
        self.assertEqual(len(FIXED_KEYS), 91)
        for key in FIXED_KEYS:
            self.assertEqual(names[key], 1, key)
        common = {p["name"] for p in self.phrases if p["subfolder"] == "Common Phrases"}
        for number, numerals in HYPHENATED.items():
            self.assertIn(f"Progression {number} ({numerals})", common)
        self.assertTrue(any(name.startswith("Chordal") for name in common))

    def test_minor_twins_lie_beside_their_major_sets(self):
        places = defaultdict(set)
        for phrase in self.phrases:
            name = display_name(phrase["name"])
            if "_minor" in name:
                places[(phrase["folder"], phrase["subfolder"])].add(name)
        for place in (("Phrases", "Avant Garde"), ("Bass", "Melodic Bass"), ("Bass", "Sidechain Bass"),
                      ("Bass", "Triplet Bass")):
            self.assertTrue(places[place], place)
        for place, variants in places.items():
            for variant in variants:
                self.assertEqual(variant.count("_minor"), 1)
                self.assertIn(variant.removesuffix("_minor"), self.regular[place], variant)

    def test_melody_passages_and_folder_names(self):
        for letter in "ABCDEFGHIJKLMNO":
            self.assertIn(f"Riff {letter}", self.regular[("Melody", f"Riff {letter}")])
        for letter in "ABCDEFGHIJ":
            self.assertTrue(self.regular[("Melody", f"Common {letter}")])
        for folder in EXPRESSION_FOLDERS:
            long_common = {sub for (f, sub) in self.regular if f == folder and sub.startswith("Common") and len(sub) > 8}
            self.assertLessEqual(len(long_common), 1, folder)
        passages = [p for p in self.phrases if p["folder"] == "Passages"]
        self.assertTrue(all(p["subfolder"] == "" for p in passages))
        self.assertTrue({f"Passage {n}" for n in range(1, 11)} <= {p["name"] for p in passages})

    def test_names_are_unique_and_end_in_no_key_word_by_accident(self):
        for place, names in self.regular.items():
            self.assertEqual(len(names), len(set(names)), place)
            for name in names:
                self.assertIsNone(re.search(r"(maj|major|min|minor)$", name, re.IGNORECASE), name)

    def test_every_phrase_is_well_formed(self):
        for phrase in self.phrases:
            with self.subTest(name=phrase["name"]):
                meta, events = phrase["expressionsData"]["metaData"], phrase["expressionsData"]["events"]
                notes = meta["allNotesNumber"]
                self.assertGreaterEqual(meta["ticksPerBeat"], 1)
                self.assertTrue(notes)
                self.assertEqual(notes, sorted(set(notes)))
                self.assertTrue(all(12 <= n <= 127 for n in notes))
                self.assertTrue(events)
                for event in events:
                    self.assertEqual(notes[event["noteIndex"]], event["noteNumber"])
                    self.assertTrue(1 <= event["velocity"] <= 127)
                    self.assertGreaterEqual(event["duration"], 1)
                self.assertGreaterEqual(meta["lastPosition"], max(e["position"] + e["duration"] for e in events))

    def test_phrase_tagging_rows(self):
        rows = [r for r in json.loads((MUSIC_DATA / "tagging.json").read_text()) if r["Type"] not in CHORD_SET_ROW_TYPES]
        self.assertEqual(len(rows), PHRASE_ROWS)
        for row in rows:
            moods = [t for t in row["Feel/Mood"].split(",") if t.strip()]
            genres = [t for t in row["Genre"].split(",") if t.strip()]
            self.assertLessEqual(len(moods), 3, row["Name"])
            self.assertLessEqual(len(genres), 2, row["Name"])


class ChordChartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.charts = json.loads((MUSIC_DATA / "chordCharts.json").read_text())
        cls.types = {entry["uuid"]: entry for entry in json.loads((MUSIC_DATA / "chords.json").read_text()).values()}

    def test_figures(self):
        shapes = [shape for entry in self.charts for shape in entry["positions"]]
        self.assertEqual(len(self.charts), 63)
        self.assertEqual(len({entry["suffix_uuid"] for entry in self.charts}), 63)
        self.assertTrue({"maj", "min", "dim", "aug"} <= {self.types[e["suffix_uuid"]]["name"] for e in self.charts})
        self.assertTrue(all(2 <= len(entry["positions"]) <= 8 for entry in self.charts))
        self.assertEqual(len(shapes), 200)
        self.assertEqual(sum(not shape["transposable"] for shape in shapes), 12)
        self.assertEqual(len({shape["position_uuid"] for shape in shapes}), 200)

    def test_the_two_open_major_rows(self):
        major = next(e for e in self.charts if self.types[e["suffix_uuid"]]["name"] == "maj")["positions"]
        rows = [{k: v for k, v in shape.items() if k != "position_uuid"} for shape in major]
        self.assertIn({"frets": [0, 2, 2, 1, 0, 0], "fingers": [1, 3, 4, 2, 1, 1], "openFingers": [-1, 2, 3, 1, -1, -1],
                       "barres": [0, 0, 0, 0, 0, 0], "tonicString": 1, "transposable": True}, rows)
        self.assertIn({"frets": [3, 2, 0, 0, 0, 3], "fingers": [2, 1, -1, -1, -1, 4], "openFingers": [2, 1, -1, -1, -1, 4],
                       "barres": [-1, -1, 0, 0, 0, -1], "tonicString": 1, "transposable": False}, rows)

    def test_every_shape_is_valid_and_sounds_its_chord_from_the_tonic_string(self):
        for entry in self.charts:
            chord_pcs = {FORMULA_SEMITONES[item] % 12 for item in self.types[entry["suffix_uuid"]]["formula"]}
            for shape in entry["positions"]:
                with self.subTest(chord=self.types[entry["suffix_uuid"]]["name"], frets=shape["frets"]):
                    frets, tonic = shape["frets"], shape["tonicString"]
                    for key in ("frets", "fingers", "openFingers", "barres"):
                        self.assertEqual(len(shape[key]), 6)
                    self.assertTrue(all(-1 <= f <= 4 for f in frets))
                    self.assertTrue(all(-1 <= f <= 4 for f in shape["fingers"] + shape["openFingers"]))
                    self.assertTrue(1 <= tonic <= 6)
                    self.assertGreaterEqual(frets[tonic - 1], 0)
                    for string, fret in enumerate(frets):
                        if fret < 0:
                            self.assertEqual((shape["fingers"][string], shape["openFingers"][string],
                                              shape["barres"][string]), (-1, -1, -1))
                    self.assertTrue(all(f < 0 for f in frets[:tonic - 1]))
                    root = (TUNING[tonic - 1] + frets[tonic - 1]) % 12
                    sounded = {(TUNING[s] + f - root) % 12 for s, f in enumerate(frets) if f >= 0}
                    self.assertEqual(sounded, chord_pcs)


class TuningTest(unittest.TestCase):
    def test_rows_in_order(self):
        tunings = json.loads((MUSIC_DATA / "tunings.json").read_text())
        self.assertEqual(len(tunings), 34)
        for tuning in tunings:
            self.assertEqual(list(tuning), ["name", "category", "uuid", "id", "openStringMIDIPitchs"])
            self.assertEqual(len(tuning["openStringMIDIPitchs"]), 6)
        self.assertEqual([t["id"] for t in tunings], sorted(t["id"] for t in tunings))
        self.assertEqual(tunings[0], {"name": "Standard", "category": "Standard",
                                      "uuid": "942e4e08-d172-482f-89f7-44c03267316d", "id": 10,
                                      "openStringMIDIPitchs": [40, 45, 50, 55, 59, 64]})
        self.assertEqual([t["id"] for t in tunings if t["name"] == "Celtic"], [3000, 65000])
        self.assertEqual(next(t for t in tunings if t["name"] == "Standard 4 strings")["openStringMIDIPitchs"],
                         [-1, 28, 33, 38, 43, -1])


if __name__ == "__main__":
    unittest.main()
