"""The built-in sounds: what sounds.json lists and how render.py makes their samples from the General MIDI
sound font. One row per sound; the figures that are not given fall back to the defaults of its kind."""

NOTES = ["C", "D#", "F#", "A"]
EXTENSION = ".flac"
PRIORITY = 1000
SAMPLE_RATE = 44100

# Loop [start, end, crossfade] of every file of a looped kind, in frames.
SUSTAINED_LOOP = [44100, 121275, 22050]
GUITAR_LOOP = [132300, 242550, 22050]

# Envelope and level of each kind: attack (s), release (s), gain, crossfade mode.
KINDS = {
    "piano": (0.0, 0.3, 1.0, 1),
    "guitar": (0.0, 0.3, 1.0, 1),
    "bass": (0.0, 0.15, 1.0, 1),
    "mallet": (0.0, 0.4, 1.0, 1),
    "pluck": (0.0, 0.25, 1.0, 1),
    "staccato": (0.0, 0.2, 1.0, 1),
    "pad": (0.1, 0.8, 1.0, 2),
    "ensemble": (0.08, 0.6, 1.0, 2),
}

# id, name, group, kind, seconds per file, layers as (bank, program) or program, options.
# Options: "velocity" (100), "hold" (note held the whole file), "loop" (none), "octaves" ((0, 5)),
# "maxSampleLength" (the file length), "pack" ("extra"), and envelope overrides.
ROWS = [
    (11, "Dusty Nostalgia", "Synth", "pad", 3, [90], {"loop": SUSTAINED_LOOP, "pack": "essential"}),
    (12, "Heavy Hitter", "Synth", "pad", 3, [62], {"loop": SUSTAINED_LOOP}),
    (13, "Square Saw", "Synth", "pad", 3, [80, 81], {"loop": SUSTAINED_LOOP, "pack": "essential", "attack": 0.01}),
    (14, "Dream On", "Synth", "pad", 3, [88], {"loop": SUSTAINED_LOOP, "attack": 0.2, "release": 1.2}),
    (16, "Wide Pad", "Synth", "pad", 3, [89], {"loop": SUSTAINED_LOOP, "attack": 0.3, "release": 1.2}),
    (20, "Substantial", "Synth", "pad", 3, [63], {"loop": SUSTAINED_LOOP, "attack": 0.02}),
    (21, "Old Swells", "Synth", "pad", 3, [95], {"loop": SUSTAINED_LOOP, "attack": 0.3, "release": 1.5}),
    (23, "Housey", "Synth", "pad", 3, [16], {"loop": SUSTAINED_LOOP, "attack": 0.01, "release": 0.3}),
    (24, "Ethereal Wonders", "Synth", "pad", 3, [91], {"loop": SUSTAINED_LOOP, "attack": 0.3, "release": 1.5}),
    (25, "Digital Piano", "Piano", "piano", 6, [2], {"pack": "essential"}),
    (26, "Distance", "Synth", "pluck", 6, [99], {"release": 0.8}),
    (27, "Marimba", "Orchestra", "mallet", 3, [12], {}),
    (28, "Celestial Existence", "Synth", "pad", 3, [94], {"loop": SUSTAINED_LOOP, "attack": 0.2, "release": 1.2}),
    (29, "Six Strings", "Guitar", "guitar", 5, [24], {"pack": "essential"}),
    (30, "Alternative Guitar", "Guitar", "guitar", 5, [29], {}),
    (31, "Wood Ensemble", "Orchestra", "ensemble", 3, [73, 71, 68], {"loop": SUSTAINED_LOOP}),
    (32, "Soft Piano", "Piano", "piano", 6, [1], {"velocity": 60}),
    (33, "Grand Piano", "Piano", "piano", 6, [0],
     {"maxSampleLength": 13, "pack": "essential", "attack": 0.0, "release": 0.23, "gain": 1.3, "crossfadeMode": 2}),
    (34, "Brass Ensemble", "Orchestra", "ensemble", 3, [61], {"loop": SUSTAINED_LOOP, "attack": 0.03}),
    (35, "Electric Piano", "Piano", "piano", 6, [4], {}),
    (36, "String Ensemble", "Orchestra", "ensemble", 3, [48], {"loop": SUSTAINED_LOOP, "pack": "essential"}),
    (37, "Hybrid Orchestra", "Hybrid", "ensemble", 3, [48, 50], {"loop": SUSTAINED_LOOP}),
    (38, "Super Saw", "Synth", "pad", 3, [81], {"loop": SUSTAINED_LOOP, "pack": "essential", "attack": 0.01, "release": 0.4}),
    (39, "Simple FM", "Synth", "pluck", 4, [98], {"release": 0.5}),
    (40, "Simple Pulse", "Synth", "pad", 3, [80], {"loop": SUSTAINED_LOOP, "attack": 0.01, "release": 0.3}),
    (41, "Felt Piano", "Piano", "piano", 6, [0],
     {"velocity": 40, "maxSampleLength": 13, "pack": "essential", "attack": 0.03, "release": 0.75, "gain": 2.4,
      "crossfadeMode": 1}),
    (42, "Staccato Strings", "Orchestra", "staccato", 2, [48], {"hold": 0.25}),
    (43, "Hybrid Staccato", "Hybrid", "staccato", 2, [48, 81], {"hold": 0.25}),
    (44, "Acoustic Guitar", "Guitar", "guitar", 5, [25], {"pack": "essential"}),
    (45, "Detroit", "Synth", "pad", 3, [50], {"loop": SUSTAINED_LOOP, "attack": 0.05}),
    (46, "Hybrid Keys", "Hybrid", "piano", 6, [0, 89], {"release": 0.6}),
    (47, "Sine", "Synth", "pad", 3, [(8, 80)], {"loop": SUSTAINED_LOOP, "attack": 0.01, "release": 0.3}),
    (48, "Choir", "Synth", "pad", 3, [52], {"loop": SUSTAINED_LOOP, "attack": 0.15}),
    (49, "Bass Guitar", "Bass", "bass", 3, [33], {"octaves": (0, 4), "pack": "essential"}),
    (50, "FM Bass", "Bass", "bass", 3, [39], {}),
    (52, "Saw Bass", "Bass", "bass", 3, [38], {}),
    (53, "Tight Bass", "Bass", "bass", 3, [34], {"octaves": (0, 4)}),
    (54, "Retro Bass", "Bass", "bass", 3, [(8, 38)], {}),
    (55, "Chorus Bass", "Bass", "bass", 3, [35], {"octaves": (0, 4)}),
    (56, "Jazz Bass", "Bass", "bass", 3, [32], {}),
    (57, "Wide Pluck", "Synth", "pluck", 3, [46], {}),
    (58, "Pluckity", "Synth", "pluck", 3, [108], {}),
    (59, "Electric Guitar", "Guitar", "guitar", 6, [27],
     {"loop": GUITAR_LOOP, "octaves": (-1, 5), "maxSampleLength": 28, "crossfadeMode": 1}),
    (60, "Steel Acoustic", "Guitar", "guitar", 5, [(8, 25)], {}),
    (61, "Vintage Keys", "Piano", "piano", 6, [5], {}),
    (62, "Retro Electric", "Guitar", "guitar", 5, [26], {}),
    (63, "808 Bass", "Bass", "bass", 3, [(8, 39)], {"release": 0.3}),
    (64, "Orchestral Bass", "Bass", "ensemble", 3, [43], {"loop": SUSTAINED_LOOP, "octaves": (0, 2), "attack": 0.03}),
    (65, "Lofi", "Synth", "piano", 5, [(8, 4)], {"release": 0.4}),
    (66, "Slap Bass", "Bass", "bass", 3, [36], {"octaves": (0, 4)}),
]


def sounds():
    """The rows with every default filled in, in id order."""
    result = []
    for uid, name, group, kind, seconds, layers, options in sorted(ROWS):
        attack, release, gain, crossfade_mode = KINDS[kind]
        low, high = options.get("octaves", (0, 5))
        result.append({
            "id": uid,
            "name": name,
            "group": group,
            "pack": options.get("pack", "extra"),
            "attack": options.get("attack", attack),
            "release": options.get("release", release),
            "gain": options.get("gain", gain),
            "crossfadeMode": options.get("crossfadeMode", crossfade_mode),
            "maxSampleLength": options.get("maxSampleLength", seconds),
            "seconds": seconds,
            "octaves": (low, high),
            "loop": options.get("loop"),
            "layers": [layer if isinstance(layer, tuple) else (0, layer) for layer in layers],
            "velocity": options.get("velocity", 100),
            "hold": options.get("hold", seconds),
        })
    return result


def folder_of(sound):
    return sound["name"].replace(" ", "")


def files_of(sound):
    """(note, octave, file name) of every sample file, in the list's file order."""
    low, high = sound["octaves"]
    prefix = folder_of(sound) + "-"
    return [(note, octave, f"{prefix}{note}{octave}{EXTENSION}")
            for octave in range(low, high + 1) for note in NOTES]
