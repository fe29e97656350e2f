"""The scale families: each parent scale and the modes of it that the catalogue offers.

A mode's number says on which note of the parent it starts (mode 2 starts on the second note).
"""

from dataclasses import dataclass


@dataclass(frozen=True)
class Mode:
    number: int
    name: str
    alt_names: tuple
    style: str
    priority: int
    # The catalogue label, where it differs from the name.
    label: str = ""
    # The name the identity was derived from, for a mode renamed since: stored scale ids stay valid.
    uuid_name: str = ""


@dataclass(frozen=True)
class Family:
    name: str
    parent: tuple
    modes: tuple


FAMILIES = (
    Family("MAJOR", ("1", "2", "3", "4", "5", "6", "7"), (
        Mode(1, "Major scale", ("Ionian mode",), "Happy, Light, Bright, Positive", 100),
        Mode(2, "Dorian mode", (), "Soulful, Jazzy, Mellow", 70),
        Mode(3, "Phrygian mode", (), "Dark, Spanish, Exotic", 60),
        Mode(4, "Lydian mode", (), "Dreamy, Floating, Magical", 60),
        Mode(5, "Mixolydian mode", ("Dominant scale",), "Bluesy, Rock, Groovy", 70),
        Mode(6, "Minor scale", ("Aeolian mode", "Natural Minor scale"), "Sad, Dark, Melancholic",
             100, label="Natural Minor scale"),
        Mode(7, "Locrian mode", (), "Unstable, Tense, Dark", 50),
    )),
    Family("HARMONIC MAJOR", ("1", "2", "3", "4", "5", "b6", "7"), (
        Mode(1, "Harmonic Major scale", ("Ionian b6 mode",), "Romantic, Bittersweet, Classical",
             75),
        Mode(2, "Dorian b5 mode", (), "Mysterious, Dark", 30),
        Mode(3, "Phrygian b4 mode", ("Altered Dominant natural 5",), "Exotic, Tense", 30),
        Mode(4, "Lydian b3 mode", ("Lydian Diminished mode",), "Mysterious, Dreamy", 30),
        Mode(5, "Mixolydian b2 mode", (), "Exotic, Ornate", 30),
        Mode(6, "Lydian Augmented #2 scale", (), "Strange, Otherworldly", 30,
             uuid_name="Lydian Augmented #2 mode"),
        Mode(7, "Locrian bb7 mode", (), "Dark, Tense, Unstable", 30),
    )),
    Family("HARMONIC MINOR", ("1", "2", "b3", "4", "5", "b6", "7"), (
        Mode(1, "Harmonic Minor scale", (), "Dramatic, Classical, Exotic", 75),
        Mode(2, "Locrian #6 mode", ("Locrian natural 6",), "Dark, Mysterious", 30),
        Mode(3, "Ionian #5 mode", ("Ionian Augmented mode",), "Bright, Strange", 30),
        Mode(4, "Dorian #4 mode", ("Ukrainian Dorian mode", "Romanian Minor scale"),
             "Exotic, Folk, Fiery", 30),
        Mode(5, "Phrygian Dominant mode", ("Spanish Gypsy scale", "Freygish scale"),
             "Spanish, Flamenco, Middle Eastern", 50),
        Mode(6, "Lydian #2 mode", (), "Exotic, Dreamy", 30),
        Mode(7, "Ultralocrian mode", ("Super Locrian bb7 mode", "Altered Diminished scale"),
             "Dark, Tense, Dissonant", 30),
    )),
    Family("MELODIC MINOR", ("1", "2", "b3", "4", "5", "6", "7"), (
        Mode(1, "Melodic Minor scale (asc)", ("Jazz Minor scale",), "Jazzy, Sophisticated, Smooth", 70,
             uuid_name="Melodic Minor scale"),
        Mode(2, "Dorian b2 mode", ("Phrygian #6 mode",), "Jazzy, Dark", 30),
        Mode(3, "Lydian Augmented mode", (), "Dreamy, Floating, Suspenseful", 40),
        Mode(4, "Lydian Dominant mode", ("Overtone scale", "Acoustic scale", "Mixolydian #4 mode"),
             "Jazzy, Bright, Fusion", 50),
        Mode(5, "Mixolydian b6 mode", ("Aeolian Dominant mode", "Hindu scale"),
             "Bittersweet, Cinematic", 40),
        Mode(6, "Locrian #2 mode", ("Half-diminished scale", "Aeolian b5 mode"),
             "Jazzy, Dark, Suspenseful", 30),
        Mode(7, "Altered scale", ("Super Locrian mode", "Diminished Whole-tone scale"),
             "Jazzy, Tense, Dissonant", 50),
    )),
    Family("NEAPOLITAN MAJOR", ("1", "b2", "b3", "4", "5", "6", "7"), (
        Mode(1, "Neapolitan Major scale", (), "Classical, Operatic, Mysterious", 40),
        Mode(2, "Leading Whole-tone mode", ("Lydian Augmented #6 mode",), "Floating, Strange", 30),
        Mode(3, "Lydian Augmented Dominant mode", ("Lydian Dominant #5 mode",),
             "Otherworldly, Tense", 30),
        Mode(4, "Lydian Minor mode", ("Lydian Dominant b6 mode",), "Mysterious, Cinematic", 30),
        Mode(5, "Major Locrian mode", ("Arabian scale",), "Arabic, Exotic", 30),
        Mode(6, "Half-diminished b4 mode", ("Locrian #2 b4 mode",), "Dark, Tense", 30),
        Mode(7, "Altered bb3 mode", ("Super Locrian bb3 mode",), "Dissonant, Tense", 30),
    )),
    Family("NEAPOLITAN MINOR", ("1", "b2", "b3", "4", "5", "b6", "7"), (
        Mode(1, "Neapolitan Minor scale", (), "Classical, Dramatic, Dark", 40),
        Mode(2, "Lydian #6 mode", (), "Dreamy, Strange", 30),
        Mode(3, "Mixolydian Augmented mode", ("Mixolydian #5 mode",), "Bluesy, Strange", 30),
        Mode(4, "Hungarian Gypsy mode", ("Aeolian #4 mode",), "Fiery, Folk, Passionate", 30),
        Mode(5, "Locrian Dominant mode", ("Locrian natural 3 mode",), "Exotic, Tense", 30),
        Mode(6, "Ionian #2 mode", (), "Bright, Exotic", 30),
        Mode(7, "Ultralocrian bb3 mode", (), "Dissonant, Dark", 30),
    )),
    Family("DOUBLE HARMONIC MAJOR", ("1", "b2", "3", "4", "5", "b6", "7"), (
        Mode(1, "Double Harmonic Major scale", ("Byzantine scale", "Arabic scale",
                                                 "Gypsy Major scale"),
             "Arabic, Exotic, Middle Eastern", 40),
        Mode(2, "Lydian #2 #6 mode", (), "Exotic, Dreamy", 30),
        Mode(3, "Ultraphrygian mode", (), "Dark, Exotic", 30),
        Mode(4, "Hungarian Minor scale", ("Double Harmonic Minor scale", "Gypsy Minor scale"),
             "Fiery, Dramatic, Passionate", 40),
        Mode(5, "Oriental mode", (), "Ornate, Exotic", 30),
        Mode(6, "Ionian #2 #5 mode", (), "Strange, Otherworldly", 30),
        Mode(7, "Locrian bb3 bb7 mode", (), "Dissonant, Dark", 30),
    )),
    Family("PERSIAN SCALE", ("1", "b2", "3", "4", "b5", "b6", "7"), (
        Mode(1, "Persian scale", (), "Persian, Exotic, Mystical", 40),
        Mode(2, "Ionian #2 #6 mode", (), "Exotic, Mystical", 20),
        Mode(3, "Phrygian bb3 b4 bb7 mode", (), "Dark, Mystical", 20),
        Mode(4, "Todi scale", ("Raga Todi",), "Meditative, Mystical", 20),
        Mode(5, "Lydian #3 #6 mode", (), "Strange, Mystical", 20),
        Mode(6, "Mixolydian #2 #5 mode", (), "Exotic, Strange", 20),
        Mode(7, "Locrian bb3 bb6 bb7 mode", (), "Dissonant, Mystical", 20),
    )),
    Family("MAJOR PENTATONIC", ("1", "2", "3", "5", "6"), (
        Mode(1, "Major Pentatonic scale", ("Gong mode",), "Joyful, Simple, Folk, Country", 70),
        Mode(2, "Egyptian scale", ("Suspended Pentatonic scale", "Shang mode"),
             "Ancient, Suspended", 30),
        Mode(3, "Man Gong scale", ("Blues Minor Pentatonic scale", "Jue mode"), "Bluesy, Dark",
             30),
        Mode(4, "Yo scale", ("Ritusen scale", "Zhi mode"), "Asian, Peaceful", 30),
        Mode(5, "Minor Pentatonic scale", ("Yu mode",), "Bluesy, Rock, Soulful", 70),
    )),
    Family("MAJOR BLUES HEXATONIC", ("1", "2", "b3", "3", "5", "6"), (
        Mode(1, "Major Blues scale", (), "Bluesy, Country, Joyful", 60),
        Mode(2, "Major Blues mode 2", (), "Bluesy, Suspended", 30),
        Mode(3, "Major Blues mode 3", (), "Bluesy, Strange", 30),
        Mode(4, "Major Blues mode 4", (), "Bluesy, Dark", 30),
        Mode(5, "Major Blues mode 5", (), "Bluesy, Bittersweet", 30),
        Mode(6, "Minor Blues scale", ("Blues scale",), "Bluesy, Gritty, Rock", 70),
    )),
    Family("HIRAJOSHI", ("1", "2", "b3", "5", "b6"), (
        Mode(1, "Hirajoshi scale", (), "Japanese, Calm, Mysterious", 40),
        Mode(2, "Iwato scale", (), "Japanese, Dark, Mystical", 30),
    )),
    Family("KUMOI", ("1", "b2", "4", "5", "b6"), (
        Mode(1, "Kumoi scale", ("Kumoijoshi scale", "In scale", "Miyako-bushi scale"),
             "Japanese, Melancholic", 40),
        Mode(2, "Kumoi mode 2", (), "Japanese, Bright", 30),
    )),
    Family("RITSU", ("1", "b2", "b3", "4", "b6", "b7"), (
        Mode(1, "Ritsu scale", (), "Japanese, Ancient, Ceremonial", 40),
        Mode(2, "Ritsu mode 2", (), "Japanese, Peaceful", 30),
    )),
    Family("RYO", ("1", "2", "3", "5", "6"), (
        Mode(1, "Ryo scale", (), "Japanese, Ceremonial, Bright", 40),
        Mode(3, "Ryo mode 3", (), "Japanese, Calm", 30),
        Mode(4, "Ryo mode 4", (), "Japanese, Peaceful", 30),
    )),
    Family("WHOLE", ("1", "2", "3", "#4", "#5", "b7"), (
        Mode(1, "Whole Tone scale", ("Whole-tone scale",),
             "Dreamy, Floating, Ambiguous, Impressionistic", 50),
    )),
)
