#!/usr/bin/env python3
"""SoundListSanity: the shipped sounds.json lists the 50 built-in sounds in the form the sampler reads, and
tools/sounds reproduces it byte for byte; the renderer's MIDI files play what the table asks."""

import json
import struct
import subprocess
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SOUNDS_JSON = REPO / "Source" / "Assets" / "MusicData" / "sounds.json"
TOOLS = REPO / "tools" / "sounds"
sys.path.insert(0, str(TOOLS))

import render  # noqa: E402  (needs the tools folder on the path)
import table  # noqa: E402

NAMES = {
    11: "Dusty Nostalgia", 12: "Heavy Hitter", 13: "Square Saw", 14: "Dream On", 16: "Wide Pad", 20: "Substantial",
    21: "Old Swells", 23: "Housey", 24: "Ethereal Wonders", 25: "Digital Piano", 26: "Distance", 27: "Marimba",
    28: "Celestial Existence", 29: "Six Strings", 30: "Alternative Guitar", 31: "Wood Ensemble", 32: "Soft Piano",
    33: "Grand Piano", 34: "Brass Ensemble", 35: "Electric Piano", 36: "String Ensemble", 37: "Hybrid Orchestra",
    38: "Super Saw", 39: "Simple FM", 40: "Simple Pulse", 41: "Felt Piano", 42: "Staccato Strings",
    43: "Hybrid Staccato", 44: "Acoustic Guitar", 45: "Detroit", 46: "Hybrid Keys", 47: "Sine", 48: "Choir",
    49: "Bass Guitar", 50: "FM Bass", 52: "Saw Bass", 53: "Tight Bass", 54: "Retro Bass", 55: "Chorus Bass",
    56: "Jazz Bass", 57: "Wide Pluck", 58: "Pluckity", 59: "Electric Guitar", 60: "Steel Acoustic",
    61: "Vintage Keys", 62: "Retro Electric", 63: "808 Bass", 64: "Orchestral Bass", 65: "Lofi", 66: "Slap Bass",
}
KEYS = ["id", "name", "folder", "filename", "extension", "group", "priority", "pack", "params", "notes",
        "octaveRange", "loopPoints", "reverb"]
PARAM_KEYS = ["attack", "release", "maxSampleLength", "gain", "crossfadeMode"]
SUSTAINED = {11, 12, 13, 14, 16, 20, 21, 23, 24, 28, 31, 34, 36, 37, 38, 40, 45, 47, 48, 64}


def load():
    return json.loads(SOUNDS_JSON.read_text(encoding="ascii"))


class SoundListTest(unittest.TestCase):
    def setUp(self):
        self.sounds = load()
        self.by_id = {s["id"]: s for s in self.sounds}

    def test_generator_reproduces_the_committed_list(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, str(TOOLS / "generate.py"), "--out", out], check=True)
            self.assertEqual((Path(out) / "sounds.json").read_bytes(), SOUNDS_JSON.read_bytes())

    def test_fifty_sounds_with_their_ids_names_and_keys_in_order(self):
        self.assertEqual({s["id"]: s["name"] for s in self.sounds}, NAMES)
        self.assertEqual([s["id"] for s in self.sounds], sorted(NAMES))
        for sound in self.sounds:
            self.assertEqual(list(sound), KEYS)
            self.assertEqual(list(sound["params"]), PARAM_KEYS)

    def test_groups_and_the_fixed_fields(self):
        self.assertEqual(Counter(s["group"] for s in self.sounds),
                         {"Synth": 20, "Bass": 10, "Piano": 6, "Guitar": 6, "Orchestra": 5, "Hybrid": 3})
        for sound in self.sounds:
            folder = sound["name"].replace(" ", "")
            self.assertEqual((sound["folder"], sound["filename"]), (folder, folder + "-"))
            self.assertEqual((sound["extension"], sound["priority"], sound["reverb"]), (".flac", 1000, {}))
            self.assertEqual(sound["notes"], ["C", "D#", "F#", "A"])
            self.assertIn(sound["pack"], ("essential", "extra"))

    def test_telling_rows(self):
        felt, grand, guitar = self.by_id[41], self.by_id[33], self.by_id[59]
        self.assertEqual((felt["group"], felt["pack"], felt["octaveRange"]), ("Piano", "essential", [0, 5]))
        self.assertEqual(felt["params"], {"attack": 0.03, "release": 0.75, "maxSampleLength": 13, "gain": 2.4,
                                          "crossfadeMode": 1})
        self.assertEqual(grand["params"], {"attack": 0.0, "release": 0.23, "maxSampleLength": 13, "gain": 1.3,
                                           "crossfadeMode": 2})
        self.assertEqual((guitar["octaveRange"], len(guitar["loopPoints"])), ([-1, 5], 28))
        self.assertEqual((guitar["params"]["maxSampleLength"], guitar["params"]["crossfadeMode"]), (28, 1))
        self.assertEqual(guitar["loopPoints"][0], [132300, 242550, 22050])

    def test_octaves_loops_and_lengths_fit_the_files(self):
        octaves = {49: [0, 4], 53: [0, 4], 55: [0, 4], 66: [0, 4], 64: [0, 2], 59: [-1, 5]}
        seconds = {s["id"]: s["seconds"] for s in table.sounds()}
        total = 0
        for sound in self.sounds:
            uid = sound["id"]
            low, high = sound["octaveRange"]
            files = 4 * (high - low + 1)
            total += files
            self.assertEqual([low, high], octaves.get(uid, [0, 5]), uid)
            if uid in SUSTAINED:
                self.assertEqual(sound["loopPoints"], [[44100, 121275, 22050]] * files, uid)
                self.assertEqual((sound["params"]["crossfadeMode"], seconds[uid]), (2, 3), uid)
            elif uid != 59:
                self.assertEqual(sound["loopPoints"], [], uid)
            for start, end, crossfade in sound["loopPoints"]:
                self.assertLessEqual(crossfade, start)
                self.assertLess(start, end)
                self.assertLessEqual(end, seconds[uid] * table.SAMPLE_RATE)
            if uid not in (33, 41, 59):
                self.assertEqual(sound["params"]["maxSampleLength"], seconds[uid], uid)
        self.assertEqual(total, 1176)


def midi_events(data):
    """(tick, event bytes) of a one-track standard MIDI file without running status."""
    header, length = data[:14], struct.unpack(">I", data[18:22])[0]
    assert header[:4] == b"MThd" and data[14:18] == b"MTrk"
    track, position, tick, events = data[22:22 + length], 0, 0, []
    while position < len(track):
        delta = 0
        while True:
            byte = track[position]
            position += 1
            delta = (delta << 7) | (byte & 0x7F)
            if byte < 0x80:
                break
        tick += delta
        size = 3 if track[position] in (0xFF,) or track[position] >> 4 in (0x8, 0x9, 0xB) else 2
        events.append((tick, track[position:position + size]))
        position += size
    return events


class RenderTest(unittest.TestCase):
    def test_files_are_named_octave_by_octave(self):
        guitar = next(s for s in table.sounds() if s["id"] == 59)
        names = [name for _, _, name in table.files_of(guitar)]
        self.assertEqual(names[:5], ["ElectricGuitar-C-1.flac", "ElectricGuitar-D#-1.flac", "ElectricGuitar-F#-1.flac",
                                     "ElectricGuitar-A-1.flac", "ElectricGuitar-C0.flac"])

    def test_a_layered_held_note_selects_its_banks_and_programs(self):
        staccato = next(s for s in table.sounds() if s["id"] == 43)
        events = midi_events(render.midi_file(staccato, 60))
        self.assertEqual(events[:4], [(0, bytes([0xC0, 48])), (0, bytes([0xC1, 81])),
                                      (0, bytes([0x90, 60, 100])), (0, bytes([0x91, 60, 100]))])
        self.assertEqual(events[4:6], [(240, bytes([0x80, 60, 0])), (240, bytes([0x81, 60, 0]))])
        self.assertEqual(events[-1], (round(2.5 * 960), b"\xFF\x2F\x00"))

        sine = next(s for s in table.sounds() if s["id"] == 47)
        self.assertEqual(midi_events(render.midi_file(sine, 24))[:3],
                         [(0, bytes([0xB0, 0, 8])), (0, bytes([0xC0, 80])), (0, bytes([0x90, 24, 100]))])

    def test_soft_notes_keep_their_velocity(self):
        felt = next(s for s in table.sounds() if s["id"] == 41)
        self.assertIn((0, bytes([0x90, 93, 40])), midi_events(render.midi_file(felt, 93)))


if __name__ == "__main__":
    unittest.main()
