#!/usr/bin/env python3
"""ChordSetDataSanity: the shipped chordsets.json, explorechords.json and the chord-set rows of
tagging.json hold the figures the chord-set store relies on."""

import re
import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from test_music_data import (FORMULA_SEMITONES, REPO, assert_fixed_uuids,  # noqa: E402
                             load, matching_intervals)

GROUPS = [("Voicings", 14), ("Song Sets", 636), ("Artist Sets", 298), ("Community", 30), ("Uncommon", 20)]
ENTRY_KEYS = ["name", "type", "category", "source", "folder", "subfolder", "voicings", "uuid"]
TYPES = {"Voicings": "voicing", "Song Sets": "song", "Artist Sets": "artist", "Community": "community"}
VOICING_SET_NAMES = ["Voicing 1", "Voicing 2", "Voicing 3", "Voicing 4", "Voicing 5", "Voicing 6", "Voicing 7",
                     "6ths & 7ths", "7ths Inverted", "Minor 7ths & 9ths", "Octaves & 3rds", "Octaves & Inverted 3rds",
                     "Suspended 4ths, 7ths & 9ths", "Triads Inverted"]
TAGGING_KEYS = ["Type", "Name", "Sub Category", "Genre", "Style (Scale)", "Feel/Mood", "Key Feel", "Complexity",
                "Scale Mode", "Function", "Tempo", "TO DO (octave)", "FIELD13"]
CHORD_SET_ROWS = 916
TAGGING_ROWS = 1887
IRREGULAR_MOODS = "Chill, Smooth,Playful,, Driving, Animated, Happy, Lighthearted, Fun, Funky,"
C_MAJOR = {0, 2, 4, 5, 7, 9, 11}
FIRST_EXPLORE_UUID = "6a08de79-aa6c-457d-ba55-066d66442555"
COMMON_PROGRESSION_NAME = re.compile(r"^\w+ \d+ \((?P<progression>[^()]+)\)$")


def common_progression_keys():
    """The keys of the common-progressions menu, as the shared constants header lists them."""
    header = (REPO / "Source" / "Utilities" / "Constants.h").read_text(encoding="utf-8")
    block = header[header.index("COMMON_PROGRESSIONS_DESC"):]
    block = block[:block.index("};")]
    return re.findall(r'\{ "([^"]+)", "[^"]+" \}', block)


def named_pitch_class_sets():
    """Every pitch-class set, on every root, that a catalogue chord type is recognised under."""
    named = set()
    for entry in load("chords.json").values():
        intervals = [FORMULA_SEMITONES[item] for item in entry["formula"]]
        for variant in matching_intervals(intervals, entry["optional"]):
            for root in range(12):
                named.add(frozenset((root + v) % 12 for v in variant))
    return named


class ChordSetCatalogueTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.file = load("chordsets.json")
        cls.explore = load("explorechords.json")["Explore"]

    def entries(self, group):
        return self.file[group]

    def test_groups_entries_and_keys(self):
        self.assertEqual([(group, len(entries)) for group, entries in self.file.items()], GROUPS)
        for group, entries in self.file.items():
            for entry in entries:
                with self.subTest(group=group, name=entry["name"]):
                    expected = ENTRY_KEYS if group in TYPES else [k for k in ENTRY_KEYS if k != "type"]
                    self.assertEqual(list(entry), expected)
                    self.assertEqual(entry["folder"], group)
                    self.assertEqual(entry.get("type"), TYPES.get(group))
                    self.assertEqual(entry["source"], "Tonvia Music")
            names = [entry["name"] for entry in entries]
            self.assertEqual(len(names), len(set(names)), group)
        all_uuids = [e["uuid"] for entries in self.file.values() for e in entries] + [e["uuid"] for e in self.explore]
        assert_fixed_uuids(self, all_uuids)

    def test_voicings_are_named_chords_in_range(self):
        named = named_pitch_class_sets()
        for group, entries in self.file.items():
            for entry in entries:
                with self.subTest(group=group, name=entry["name"]):
                    if group in ("Song Sets", "Artist Sets"):
                        self.assertGreaterEqual(len(entry["voicings"]), 4)
                    for voicing in entry["voicings"]:
                        intervals = voicing["intervals"]
                        self.assertGreaterEqual(len(intervals), 2)
                        self.assertTrue(all(-24 <= v <= 36 for v in intervals), intervals)
                        self.assertIn(frozenset(v % 12 for v in intervals), named, intervals)

    def test_voicing_sets_are_diatonic_to_c_major_and_start_on_its_tonic(self):
        sets = self.entries("Voicings")
        self.assertEqual([entry["name"] for entry in sets], VOICING_SET_NAMES)
        for entry in sets:
            with self.subTest(name=entry["name"]):
                self.assertEqual(entry["subfolder"], "")
                pitch_classes = {v % 12 for voicing in entry["voicings"] for v in voicing["intervals"]}
                self.assertEqual(pitch_classes, C_MAJOR)
                self.assertIn(0, {v % 12 for v in entry["voicings"][0]["intervals"]})

    def test_song_artist_and_community_names(self):
        genres = {entry["subfolder"] for entry in self.entries("Song Sets")} - {"Common Progressions"}
        self.assertEqual(len(genres), 17)
        for entry in self.entries("Song Sets"):
            if entry["subfolder"] != "Common Progressions":
                self.assertRegex(entry["name"], "^" + re.escape(entry["subfolder"]) + r" [A-Z][a-z]+ \d\d$")
        profiles = Counter(entry["subfolder"] for entry in self.entries("Artist Sets"))
        self.assertEqual(sorted(profiles), [f"Profile {n:02d}" for n in range(1, 31)])
        communities = Counter(entry["subfolder"] for entry in self.entries("Community"))
        self.assertEqual(sorted(communities), [f"Community {n:02d}" for n in range(1, 11)])
        self.assertFalse(set(profiles) & set(communities))

    def test_common_and_uncommon_progressions(self):
        common = [entry for entry in self.entries("Song Sets") if entry["subfolder"] == "Common Progressions"]
        progressions = []
        for entry in common:
            match = COMMON_PROGRESSION_NAME.match(entry["name"])
            self.assertIsNotNone(match, entry["name"])
            progressions.append(match["progression"])
        self.assertEqual(sorted(set(progressions)), sorted(common_progression_keys()))
        self.assertEqual(len(common_progression_keys()), 16)
        others = [e["name"] for entries in self.file.values() for e in entries if e not in common]
        self.assertFalse([name for name in others if name.endswith(")")])
        for entry in self.entries("Uncommon"):
            self.assertTrue(entry["name"].startswith(entry["subfolder"] + " "), entry["name"])
            self.assertNotIn(" ", entry["name"][len(entry["subfolder"]) + 1:])
        self.assertIn("vi-I-bIII-bVII Simple", [entry["name"] for entry in self.entries("Uncommon")])

    def test_explore_sets(self):
        self.assertEqual(len(self.explore), 51)
        self.assertEqual(self.explore[0]["uuid"], FIRST_EXPLORE_UUID)
        genres = sorted({entry["subfolder"] for entry in self.entries("Song Sets")} - {"Common Progressions"})
        self.assertEqual([(e["category"], e["type"]) for e in self.explore],
                         [(genre, kind) for genre in genres for kind in ("bright", "dark", "neutral")])
        for entry in self.explore:
            with self.subTest(name=entry["name"]):
                self.assertEqual(list(entry), ENTRY_KEYS)
                self.assertEqual({entry["category"], entry["subfolder"], entry["source"]}, {entry["category"]})
                self.assertEqual(len(entry["voicings"]), 16)
                for voicing in entry["voicings"]:
                    self.assertGreaterEqual(len(voicing["intervals"]), 2)
                    self.assertTrue({v % 12 for v in voicing["intervals"]} <= C_MAJOR)


class TaggingTableTest(unittest.TestCase):
    def test_rows(self):
        # The chord-set rows lead the table; the phrase rows follow them.
        all_rows = load("tagging.json")
        self.assertEqual(len(all_rows), TAGGING_ROWS)
        rows = all_rows[:CHORD_SET_ROWS]
        self.assertFalse({row["Type"] for row in all_rows[CHORD_SET_ROWS:]} & {row["Type"] for row in rows})
        sets = load("chordsets.json")
        for row in all_rows:
            self.assertEqual(list(row), TAGGING_KEYS)
            self.assertTrue(all(value is None or isinstance(value, str) for value in row.values()))
        by_type = Counter(row["Type"] for row in rows)
        genre_sets = [e for e in sets["Song Sets"] if e["subfolder"] != "Common Progressions"]
        self.assertEqual(by_type, {"Song Sets": len(genre_sets), "Artist Sets": 298, "Community Sets": 30})
        self.assertEqual(sorted(row["Name"] for row in rows if row["Type"] == "Song Sets"),
                         sorted(e["name"] for e in genre_sets))
        self.assertEqual(sorted(row["Name"] for row in rows if row["Type"] == "Artist Sets"),
                         sorted(e["name"] for e in sets["Artist Sets"]))
        self.assertEqual([row["Feel/Mood"] for row in rows].count(IRREGULAR_MOODS), 1)


if __name__ == "__main__":
    unittest.main()
