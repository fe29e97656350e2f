"""The twelve pitch classes; their UUIDs are fixed identities that stored projects refer to."""

# pitch, display name, flat spelling, sharp spelling, uuid
NOTES = [
    (0, "C", "Dbb", "B#", "ad72b5cb-571e-401b-a882-a686c8bdaec6"),
    (1, "C#/Db", "Db", "C#", "d7e9a48f-e82d-4e19-93a4-5123578431ca"),
    (2, "D", "Ebb", "C##", "cea7d06c-355e-4089-8945-b2b5091824f8"),
    (3, "D#/Eb", "Eb", "D#", "43540aa4-26e7-4d4d-81e6-43405d2e4b28"),
    (4, "E", "Fb", "D##", "e9e30a0e-2d8b-43f0-8801-f8ac9e202093"),
    (5, "F", "Gbb", "E#", "2a1ee224-8319-4723-8f15-4e83eb21f3c4"),
    (6, "F#/Gb", "Gb", "F#", "992a4689-fcbe-4823-bc03-b011f4734aa9"),
    (7, "G", "Abb", "F##", "2e88c13b-77fd-4677-a5aa-ab3b891467ed"),
    (8, "G#/Ab", "Ab", "G#", "44ecbf63-c6de-405c-8386-b33b8eb6a115"),
    (9, "A", "Bbb", "G##", "86cbd097-5128-43eb-b077-6bb6bcc9c99d"),
    (10, "A#/Bb", "Bb", "A#", "3fc5a065-7e11-4800-ae45-124b141bccac"),
    (11, "B", "Cb", "A##", "dfd64d32-7927-44aa-8da1-f2a3858a3a1d"),
]


def catalogue() -> list:
    return [
        {
            "pitch": pitch,
            "isAccidental": "/" in name,
            "name": name,
            "flatName": flat_name,
            "sharpName": sharp_name,
            "uuid": uuid,
        }
        for pitch, name, flat_name, sharp_name, uuid in NOTES
    ]
