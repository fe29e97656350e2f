"""Style words, the progression families each form draws from, and how a genre colours its chords."""

from dataclasses import dataclass

# The keys of the common-progressions menu, in its order.
COMMON_PROGRESSIONS = (
    "I-ii-iii-IV-V", "I-iii7-vi-IV", "I-IV-I-V", "I-IV-ii-V", "I-IV-V-I", "I-IV-V-IV", "I-IV-vi-V",
    "i-V-i-iv", "I-V-vi-IV", "i-VI-III-VII", "I-vi-IV-V", "I-VII-I", "ii-V-I-vi", "ii7-V7-I7",
    "vi-IV-I-V", "vi-V-IV-V")

LOOPS = ("I-V-vi-IV", "vi-IV-I-V", "I-vi-IV-V", "I-IV-vi-V", "i-VI-III-VII", "i-iv-VI-V", "I-iii-vi-IV")
AUTHENTIC = ("I-IV-V-I", "ii-V-I-I", "I-vi-ii-V-I", "IV-V-I-I", "i-iv-V-i", "i-iio-V-i")
PLAGAL = ("I-IV-I-IV", "I-vi-IV-I", "IV-IV-I-I", "i-iv-i-iv")
DECEPTIVE = ("I-IV-V-vi", "ii-V-vi-IV", "IV-V-vi-V", "i-iv-V-VI")
HALF = ("I-vi-IV-V", "I-ii-IV-V", "vi-IV-ii-V", "i-VI-iv-V")
TURNAROUNDS = ("I-vi-ii-V", "iii-vi-ii-V", "I-VI7-ii-V7", "I-I7-IV-iv")
MODAL_VAMPS = ("i-IV-i-IV", "I-bVII-I-bVII", "i-bII-i-bII", "I-II-I-II", "i-bVII-bVI-bVII")


@dataclass(frozen=True)
class Form:
    word: str
    progressions: tuple
    lengths: tuple  # how many progressions a set strings together


FORMS = (Form("Loop", LOOPS, (1, 2)), Form("Cadence", AUTHENTIC + PLAGAL, (2,)),
         Form("Turnaround", TURNAROUNDS, (1, 2)), Form("Vamp", MODAL_VAMPS, (1, 2)),
         Form("Verse", DECEPTIVE + HALF, (2,)), Form("Chorus", LOOPS + DECEPTIVE, (1, 2)))
ARTIST_FORMS = (Form("Sketch", LOOPS + HALF, (2,)), Form("Theme", AUTHENTIC + DECEPTIVE, (1, 2)),
                Form("Riff", MODAL_VAMPS + PLAGAL, (2,)), Form("Hook", LOOPS + TURNAROUNDS, (1, 2)))
COMMUNITY_FORMS = (Form("Jam", LOOPS + MODAL_VAMPS, (2,)), Form("Idea", HALF + TURNAROUNDS, (2,)),
                   Form("Draft", AUTHENTIC + DECEPTIVE, (2,)))

# How a colour extends each basic quality; a list offers alternatives drawn per chord.
COLOURS = {
    "plain": {},
    "seventh": {"maj": ["maj7"], "min": ["min7"], "dim": ["min7(b5)"], "7": ["7"]},
    "ninth": {"maj": ["maj9", "maj7"], "min": ["min9", "min7"], "dim": ["min7(b5)"], "7": ["9", "13"],
              "min7": ["min9"]},
    "add": {"maj": ["maj add 9", "maj"], "min": ["min add 9", "min"]},
    "sixth": {"maj": ["6", "6 9"], "min": ["min7", "min6"]},
    "sus": {"maj": ["sus2", "sus4", "maj"], "7": ["7(sus4)", "7"]},
    "power": {"maj": ["5"], "min": ["5"]},
    "dominant": {"maj": ["7", "9"], "min": ["min7"], "min7": ["min7"]},
}


def colour(name, quality, rng):
    choices = COLOURS[name].get(quality)
    return rng.choice(choices) if choices else quality


@dataclass(frozen=True)
class Genre:
    name: str
    colours: tuple
    moods: tuple


GENRES = (
    Genre("Ambient", ("add", "sus", "ninth"), ("Calm", "Dreamy", "Floating", "Spacious", "Serene")),
    Genre("Ballad", ("plain", "add", "seventh"), ("Tender", "Longing", "Warm", "Hopeful", "Sad")),
    Genre("Blues", ("dominant", "seventh"), ("Gritty", "Soulful", "Weary", "Laid-back", "Raw")),
    Genre("Chillout", ("ninth", "seventh", "add"), ("Chill", "Smooth", "Mellow", "Relaxed", "Lighthearted")),
    Genre("Cinematic", ("plain", "add", "sus"), ("Epic", "Dramatic", "Mysterious", "Tense", "Majestic")),
    Genre("Dance", ("plain", "add", "sus"), ("Energetic", "Euphoric", "Driving", "Uplifting", "Fun")),
    Genre("Folk", ("plain", "sus", "add"), ("Earthy", "Nostalgic", "Honest", "Warm", "Wistful")),
    Genre("Funk", ("ninth", "dominant", "seventh"), ("Funky", "Groovy", "Playful", "Animated", "Bouncy")),
    Genre("Gospel", ("seventh", "ninth", "sixth"), ("Uplifting", "Joyful", "Blessed", "Soulful", "Powerful")),
    Genre("House", ("seventh", "ninth", "add"), ("Groovy", "Euphoric", "Driving", "Happy", "Hypnotic")),
    Genre("Jazz", ("ninth", "seventh", "sixth"), ("Sophisticated", "Smooth", "Reflective", "Mellow", "Romantic")),
    Genre("Latin", ("seventh", "sixth", "ninth"), ("Passionate", "Sunny", "Playful", "Romantic", "Lively")),
    Genre("Lo-Fi", ("seventh", "ninth", "add"), ("Chill", "Nostalgic", "Hazy", "Cozy", "Melancholic")),
    Genre("Pop", ("plain", "add", "sus"), ("Happy", "Catchy", "Uplifting", "Bright", "Fun")),
    Genre("Rock", ("plain", "power", "sus"), ("Driving", "Bold", "Rebellious", "Energetic", "Gritty")),
    Genre("Soul", ("seventh", "ninth", "sixth"), ("Soulful", "Warm", "Smooth", "Romantic", "Heartfelt")),
    Genre("Synthwave", ("plain", "add", "seventh"), ("Nostalgic", "Neon", "Dark", "Driving", "Dreamy")),
)


def genre_of_profile(number):
    """The style an invented artist profile writes in; neighbouring profiles differ."""
    return GENRES[(number * 7) % len(GENRES)]
