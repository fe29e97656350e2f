#!/usr/bin/env python3
"""MusicDataSanity: the shipped notes.json, chords.json and scales.json hold the catalogue figures
the music-theory core relies on, and the generators under tools/musicdata reproduce every embedded
music-data file."""

import json
import subprocess
import sys
import tempfile
import unittest
import uuid
from collections import defaultdict
from itertools import combinations
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
MUSIC_DATA = REPO / "Source" / "Assets" / "MusicData"
GENERATOR = REPO / "tools" / "musicdata" / "generate.py"

FORMULA_SEMITONES = {
    "1": 0, "b2": 1, "2": 2, "#2": 3, "bb3": 2, "b3": 3, "3": 4, "#3": 5, "b4": 4, "4": 5,
    "#4": 6, "b5": 6, "5": 7, "#5": 8, "bb6": 7, "b6": 8, "6": 9, "#6": 10, "bb7": 9, "b7": 10,
    "7": 11, "b9": 13, "9": 14, "#9": 15, "b11": 16, "11": 17, "#11": 18, "b13": 20, "13": 21,
    "#13": 22,
}


def unique_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError(f"repeated keys: {sorted(k for k in keys if keys.count(k) > 1)}")
    return dict(pairs)


def load(file_name):
    return json.loads((MUSIC_DATA / file_name).read_text(encoding="utf-8"),
                      object_pairs_hook=unique_keys)


def interval_key(intervals):
    return "-".join(str(value) for value in intervals)


def matching_intervals(intervals, optional):
    """The interval lists a chord type is recognised under: full, thinned, then folded."""
    result = [list(intervals)]
    combinations_of_optional = []
    remaining = list(optional)
    while remaining:
        position = remaining.pop()
        combinations_of_optional += [[position] + c for c in combinations_of_optional]
        combinations_of_optional.append([position])
    for left_out in combinations_of_optional:
        thinned = [v for i, v in enumerate(intervals) if i not in left_out]
        if thinned not in result:
            result.append(thinned)
    for value in intervals:
        if value >= 13:
            for existing in list(result):
                folded = sorted(value - 12 if v == value else v for v in existing)
                if folded not in result:
                    result.append(folded)
    return result


def assert_fixed_uuids(test, uuids):
    test.assertEqual(len(uuids), len(set(uuids)))
    for text in uuids:
        test.assertEqual(str(uuid.UUID(text)), text)


class NotesCatalogueTest(unittest.TestCase):
    def setUp(self):
        self.notes = load("notes.json")

    def test_twelve_pitch_classes_in_order_with_their_fixed_uuids(self):
        self.assertEqual([n["pitch"] for n in self.notes], list(range(12)))
        self.assertEqual(self.notes[0]["uuid"], "ad72b5cb-571e-401b-a882-a686c8bdaec6")
        self.assertEqual(self.notes[11]["uuid"], "dfd64d32-7927-44aa-8da1-f2a3858a3a1d")
        assert_fixed_uuids(self, [n["uuid"] for n in self.notes])
        self.assertEqual((MUSIC_DATA / "notes.json").stat().st_size, 2009)

    def test_names_and_spellings(self):
        for note in self.notes:
            self.assertEqual(list(note), ["pitch", "isAccidental", "name", "flatName",
                                          "sharpName", "uuid"])
            self.assertEqual(note["isAccidental"], note["pitch"] in (1, 3, 6, 8, 10))
            if note["isAccidental"]:
                self.assertEqual(note["name"], note["sharpName"] + "/" + note["flatName"])
        self.assertEqual([n["flatName"] for n in self.notes][:3], ["Dbb", "Db", "Ebb"])
        self.assertEqual([n["sharpName"] for n in self.notes][-2:], ["A#", "A##"])
        name_keys = set()
        for note in self.notes:
            name_keys.add(note["name"])
            if note["isAccidental"]:
                name_keys |= {note["flatName"], note["sharpName"]}
        self.assertEqual(len(name_keys), 22)


class ChordCatalogueTest(unittest.TestCase):
    TELLING_ROWS = {
        "maj": (["1", "3", "5"], [], False, "M"),
        "min": (["1", "b3", "5"], [], True, "m"),
        "dim": (["1", "b3", "b5"], [], True, "o"),
        "aug": (["1", "3", "#5"], [], False, "+"),
        "sus2": (["1", "2", "5"], [], False, "sus2"),
        "maj7": (["1", "3", "5", "7"], [2], False, "M7"),
        "min7": (["1", "b3", "5", "b7"], [2], True, "m7"),
        "7": (["1", "3", "5", "b7"], [2], False, "7"),
        "dim7": (["1", "b3", "b5", "bb7"], [], True, "o7"),
        "min6": (["1", "b3", "5", "6"], [2], True, "m6"),
        "9": (["1", "3", "5", "b7", "9"], [2], False, "9"),
        "13": (["1", "3", "5", "b7", "9", "11", "13"], [4, 5], False, "13"),
        "maj add 11": (["1", "3", "5", "11"], [2], False, "M add 11"),
        "5": (["1", "5"], [], False, "5"),
        "maj(no5)": (["1", "3"], [], False, "M(no5)"),
    }
    SHARED_PAIRS = {frozenset(pair) for pair in (
        ("min7 11", "min11"), ("min7 13", "min13"), ("min7 11 13", "min13"), ("9 13", "13"),
        ("6", "maj add 13"), ("min6", "min add 13"), ("11", "7 11"), ("maj11", "maj7 11"),
        ("maj13", "maj7 13"), ("maj13", "maj7 11 13"), ("13", "7 13"), ("13", "7 11 13"))}
    # The one formula whose items do not rise: it keeps "5" before "b5".
    UNSORTED_FORMULA = "6(sus2) b5 b9 11"

    @classmethod
    def setUpClass(cls):
        cls.types = load("chords.json")
        cls.names = list(cls.types)
        cls.lists = {name: matching_intervals(cls.intervals(name), entry["optional"])
                     for name, entry in cls.types.items()}
        cls.types_by_key = defaultdict(list)
        for name, lists in cls.lists.items():
            for intervals in lists:
                cls.types_by_key[interval_key(intervals)].append(name)

    @classmethod
    def intervals(cls, name):
        return [FORMULA_SEMITONES[item] for item in cls.types[name]["formula"]]

    def test_entries_are_well_formed(self):
        self.assertEqual(len(self.types), 255)
        self.assertEqual((self.names[0], self.names[-1]), ("maj", self.UNSORTED_FORMULA))
        for name, entry in self.types.items():
            with self.subTest(name=name):
                self.assertEqual(list(entry), ["name", "formula", "optional", "notation", "uuid"])
                self.assertEqual(entry["name"], name)
                self.assertEqual(list(entry["notation"]), ["isMinor", "superscript", "subscript"])
                self.assertEqual(entry["notation"]["subscript"], "")
                self.assertNotIn("-", name)
                self.assertNotIn("_", name)
        assert_fixed_uuids(self, [entry["uuid"] for entry in self.types.values()])

    def test_formulas(self):
        lengths = set()
        for name, entry in self.types.items():
            with self.subTest(name=name):
                formula = entry["formula"]
                lengths.add(len(formula))
                self.assertEqual(formula[0], "1")
                self.assertTrue(set(formula) <= set(FORMULA_SEMITONES))
                self.assertEqual(len(formula), len(set(formula)))
                self.assertEqual(entry["notation"]["isMinor"], "b3" in formula)
                rising = self.intervals(name) == sorted(self.intervals(name))
                self.assertEqual(rising, name != self.UNSORTED_FORMULA)
        self.assertEqual((min(lengths), max(lengths)), (2, 8))

    def test_telling_rows(self):
        for name, (formula, optional, is_minor, superscript) in self.TELLING_ROWS.items():
            entry = self.types[name]
            self.assertEqual((entry["formula"], entry["optional"], entry["notation"]["isMinor"],
                              entry["notation"]["superscript"]),
                             (formula, optional, is_minor, superscript), name)

    def test_optional_positions(self):
        with_optional = [name for name, entry in self.types.items() if entry["optional"]]
        self.assertEqual(len(with_optional), 29)
        values = {p for entry in self.types.values() for p in entry["optional"]}
        self.assertEqual(values, {2, 4, 5})
        for name in with_optional:
            self.assertTrue(max(self.types[name]["optional"]) < len(self.types[name]["formula"]))

    def test_interval_dictionary_figures(self):
        pairs = sum(len(lists) for lists in self.lists.values())
        self.assertEqual(pairs, 1166)
        self.assertEqual(len(self.types_by_key), 1136)
        shared = {key: names for key, names in self.types_by_key.items() if len(names) > 1}
        self.assertEqual(len(shared), 30)
        self.assertTrue(all(len(names) == 2 for names in shared.values()))
        self.assertEqual({frozenset(names) for names in shared.values()}, self.SHARED_PAIRS)

    def test_interval_lists_of_the_examples(self):
        examples = {
            "7": ["0-4-7-10", "0-4-10"],
            "9": ["0-4-7-10-14", "0-4-10-14", "0-2-4-7-10", "0-2-4-10"],
            "maj add 11": ["0-4-7-17", "0-4-17", "0-4-5-7", "0-4-5"],
            "sus4 b9 #11": ["0-5-7-13-18", "0-1-5-7-18", "0-5-6-7-13", "0-1-5-6-7"],
        }
        for name, keys in examples.items():
            self.assertEqual([interval_key(lst) for lst in self.lists[name]], keys, name)
        self.assertEqual(len(self.lists["13"]), 18)

    def test_lookups_by_interval_key(self):
        for key, name in (("0-4-7", "maj"), ("0-4-10", "7"), ("0-2-4-10", "9"), ("0-7", "5"),
                          ("0-4", "maj(no5)")):
            self.assertEqual(self.types_by_key[key], [name], key)
        self.assertNotIn("0-7-4", self.types_by_key)
        # Recognition names C E G Db F# only as a C major triad with extensions and
        # C F# only as a tritone, so no rotation of these notes may be a catalogue key.
        for pitches in ((0, 4, 7, 1, 6), (0, 6)):
            for root in pitches:
                key = interval_key(sorted((p - root) % 12 for p in pitches))
                self.assertNotIn(key, self.types_by_key, key)

    def test_names_found_by_the_typed_chord_search(self):
        def matches(rest):
            return [name for name in self.names
                    if rest.startswith(name.lower()) or name.lower().startswith(rest)]
        self.assertEqual(len(matches("maj7")), 26)
        self.assertEqual(len([n for n in self.names if n.lower().startswith("m")]), 138)
        self.assertEqual(matches("dim7"), ["dim", "dim7", "dim7 b9", "dim7 b9 #11",
                                           "dim7 b9 #11 b13"])


class ScaleCatalogueTest(unittest.TestCase):
    FAMILIES = [
        ("MAJOR", [1, 2, 3, 4, 5, 6, 7]), ("HARMONIC MAJOR", [1, 2, 3, 4, 5, 6, 7]),
        ("HARMONIC MINOR", [1, 2, 3, 4, 5, 6, 7]), ("MELODIC MINOR", [1, 2, 3, 4, 5, 6, 7]),
        ("NEAPOLITAN MAJOR", [1, 2, 3, 4, 5, 6, 7]), ("NEAPOLITAN MINOR", [1, 2, 3, 4, 5, 6, 7]),
        ("DOUBLE HARMONIC MAJOR", [1, 2, 3, 4, 5, 6, 7]), ("PERSIAN SCALE", [1, 2, 3, 4, 5, 6, 7]),
        ("MAJOR PENTATONIC", [1, 2, 3, 4, 5]), ("MAJOR BLUES HEXATONIC", [1, 2, 3, 4, 5, 6]),
        ("HIRAJOSHI", [1, 2]), ("KUMOI", [1, 2]), ("RITSU", [1, 2]), ("RYO", [1, 3, 4]),
        ("WHOLE", [1]),
    ]

    @classmethod
    def setUpClass(cls):
        cls.file = load("scales.json")
        cls.types = list(cls.file.values())
        cls.notes = load("notes.json")

    @staticmethod
    def semitones(scale_type):
        return [FORMULA_SEMITONES[item] for item in scale_type["formula"]]

    @staticmethod
    def styles(scale_type):
        return [word.lstrip() for word in scale_type["style"].split(",")]

    def test_entries_are_well_formed(self):
        self.assertEqual(len(self.types), 77)
        for label, scale_type in self.file.items():
            with self.subTest(label=label):
                self.assertEqual(list(scale_type), ["parent scale", "degree", "name",
                                                    "modDisplayName", "formula", "priority",
                                                    "alt names", "style", "uuid"])
                expected_label = ("Natural Minor scale" if scale_type["name"] == "Minor scale"
                                  else scale_type["name"])
                self.assertEqual(label, expected_label)
                self.assertTrue(all(isinstance(n, str) for n in scale_type["alt names"]))
        names = [t["name"] for t in self.types]
        self.assertEqual(len(names), len(set(names)))
        self.assertEqual(names[:6], ["Major scale", "Dorian mode", "Phrygian mode",
                                     "Lydian mode", "Mixolydian mode", "Minor scale"])
        accidental_roots = sum(n["isAccidental"] for n in self.notes)
        self.assertEqual(12 * len(names) + 2 * accidental_roots * len(names), 1694)
        assert_fixed_uuids(self, [t["uuid"] for t in self.types])

    def test_renamed_types_keep_the_identities_projects_stored(self):
        for name, identity in (("Melodic Minor scale (asc)", "187835b5-ec0c-5eb2-a99f-86e368fd67e8"),
                               ("Lydian Augmented #2 scale", "38792fa7-ba50-581c-82c3-78fd3014c822")):
            with self.subTest(name=name):
                self.assertEqual(self.file[name]["name"], name)
                self.assertEqual(self.file[name]["uuid"], identity)

    def test_families_and_mode_numbers_in_file_order(self):
        families = []
        for scale_type in self.types:
            if not families or families[-1][0] != scale_type["parent scale"]:
                families.append((scale_type["parent scale"], []))
            families[-1][1].append(scale_type["degree"])
        self.assertEqual(families, self.FAMILIES)

    def test_formulas_are_rotations_of_the_parent_spelled_by_degree(self):
        parents = {}
        for scale_type in self.types:
            with self.subTest(name=scale_type["name"]):
                formula = scale_type["formula"]
                self.assertEqual(formula[0], "1")
                self.assertTrue(set(formula) <= set(FORMULA_SEMITONES))
                self.assertTrue(all(item[-1] in "1234567" for item in formula))
                semitones = self.semitones(scale_type)
                self.assertEqual(semitones, sorted(set(semitones)))
                if len(formula) == 7:
                    self.assertEqual([item[-1] for item in formula], list("1234567"))
                parent = parents.setdefault(scale_type["parent scale"], semitones)
                start = parent[scale_type["degree"] - 1]
                rotation = sorted((value - start) % 12 for value in parent)
                self.assertEqual(semitones, rotation)

    def test_priorities(self):
        by_priority = defaultdict(list)
        for scale_type in self.types:
            by_priority[scale_type["priority"]].append(scale_type["name"])
        self.assertTrue(set(by_priority) <= {100, 75, 70, 60, 50, 40, 30, 20})
        self.assertEqual(sorted(by_priority[100]), ["Major scale", "Minor scale"])
        self.assertEqual(sorted(by_priority[75]), ["Harmonic Major scale", "Harmonic Minor scale"])
        self.assertEqual((len(by_priority[40]), len(by_priority[30])), (11, 42))

    def test_style_words(self):
        words = {word for scale_type in self.types for word in self.styles(scale_type)}
        self.assertEqual(len(words), 57)
        happy = [t["name"] for t in self.types
                 if any(word.lower().startswith("happy") for word in self.styles(t))]
        self.assertEqual(happy, ["Major scale"])
        self.assertIn("Bright", self.styles(self.types[0]))

    def ranked_scales_for(self, pitches):
        """Every scale holding one of the notes, ranked as the key analysis ranks them."""
        results = []
        for root in self.notes:
            for scale_type in self.types:
                scale = [(root["pitch"] + value) % 12 for value in self.semitones(scale_type)]
                matched = [p for p in pitches if p in scale]
                if matched:
                    rank = (-len(matched), -scale_type["priority"],
                            -(root["pitch"] in pitches), -(scale[4] in pitches), root["name"])
                    results.append((rank, root["name"] + " " + scale_type["name"]))
        return [name for _, name in sorted(results)]

    def test_analysis_of_c_e_g(self):
        ranked = self.ranked_scales_for([0, 4, 7])
        self.assertEqual(len(ranked), 820)
        self.assertEqual(ranked[:8], [
            "C Major scale", "E Minor scale", "G Major scale", "A Minor scale", "F Major scale",
            "D Minor scale", "C Harmonic Major scale", "E Harmonic Minor scale"])


class GeneratorTest(unittest.TestCase):
    def test_generator_reproduces_the_committed_files(self):
        # One run writes every file of the folder; each must match byte for byte.
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, str(GENERATOR), "--out", out], check=True)
            written = sorted(path.name for path in Path(out).iterdir())
            self.assertGreaterEqual(set(written), {"notes.json", "chordsets.json", "tagging.json", "tunings.json",
                                                   "ExpressionsData.zip"})
            for file_name in written:
                with self.subTest(file=file_name):
                    self.assertEqual((Path(out) / file_name).read_bytes(), (MUSIC_DATA / file_name).read_bytes())


if __name__ == "__main__":
    unittest.main()
