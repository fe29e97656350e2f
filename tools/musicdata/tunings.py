"""The fretboard tunings: guitar, baritone, bass, banjo and ukulele, lowest string first (-1: no string)."""

# id, name, category, open strings, uuid
TUNINGS = (
    (10, "Standard", "Standard", (40, 45, 50, 55, 59, 64), "942e4e08-d172-482f-89f7-44c03267316d"),
    (100, "Open C", "Custom", (36, 43, 48, 55, 60, 64), "46973fba-035b-4055-bdd6-e2beb4685328"),
    (200, "Open D", "Custom", (38, 45, 50, 54, 57, 62), "2d40e8c4-9df5-4f0e-b1c5-ab072d08ab30"),
    (300, "Open D Minor", "Custom", (38, 45, 50, 53, 57, 62), "b041cef4-4c30-4f5c-a3b9-0f3d1a4b1990"),
    (400, "Open G", "Custom", (38, 43, 50, 55, 59, 62), "01a9675b-174c-4986-99a0-e15b6d99b28d"),
    (500, "Open G Minor", "Custom", (38, 43, 50, 55, 58, 62), "a2b609d9-5c10-459e-99a0-34a5e346bd8e"),
    (600, "Open A", "Custom", (40, 45, 49, 52, 57, 64), "69ce199b-8a15-4ac7-86c3-cc7612a640de"),
    (700, "Modal D", "Custom", (38, 45, 50, 55, 57, 62), "e3a01ee8-db4f-4dbb-a24f-46df5da504b4"),
    (800, "Modal G", "Custom", (38, 43, 50, 55, 60, 62), "c7963a3b-aaf6-4c47-8833-5316b6473811"),
    (850, "Drop C", "Custom", (36, 43, 48, 53, 57, 62), "635988e1-879e-49e0-8ee3-602d51ed2e25"),
    (900, "Drop D", "Custom", (38, 45, 50, 55, 59, 64), "a9086a4e-ebae-41a3-8649-c6154b30cbdc"),
    (1000, "Eb", "Baritone", (39, 44, 49, 54, 58, 63), "395c360b-8e66-4d82-8637-a4db4fde54ed"),
    (2000, "D", "Baritone", (38, 43, 48, 53, 57, 62), "ac8e9dcd-d161-4420-872f-0d2776bc0ae1"),
    (3000, "Celtic", "Baritone", (36, 43, 50, 55, 57, 62), "955a3bf9-4703-40e2-b26c-5dc639e0647c"),
    (12000, "Minor Third", "Regular", (48, 51, 54, 57, 60, 63), "22fa20d1-a145-4591-aafa-8fd9f84481e3"),
    (13000, "Major Third", "Regular", (48, 52, 56, 60, 64, 68), "c348fc1e-2398-4246-8b65-9f13b0e5ec5e"),
    (14000, "All Fourths", "Regular", (40, 45, 50, 55, 60, 65), "46b3dac8-d889-4706-9bdc-b93630573525"),
    (15000, "All Fifths", "Regular", (36, 43, 50, 57, 64, 71), "83b8bf8c-25ce-4658-b185-d66b45ca6b9d"),
    (16000, "Augmented Fourths", "Regular", (36, 42, 48, 54, 60, 66), "67e0030a-a4b7-45e9-8b1f-e3b5c07a5c01"),
    (17000, "Minor Sixth", "Regular", (36, 44, 52, 60, 68, 76), "4175201f-ee02-44c2-accf-50ea7a26da43"),
    (18000, "Major Sixth", "Regular", (36, 45, 54, 63, 72, 81), "a4f7d4c3-98b4-42fe-bf76-2ae27fe38447"),
    (50000, "Standard 4 strings", "Bass", (-1, 28, 33, 38, 43, -1), "d6c39b71-6b3a-4107-b680-81fd43140ac9"),
    (51000, "Tenor 4 strings", "Bass", (-1, -1, 33, 38, 43, 48), "656972f0-3c37-43ed-b5a5-799e954e458f"),
    (52000, "Standard 5 strings", "Bass", (23, 28, 33, 38, 43, -1), "38312765-93e6-46f7-b0c0-ab037aa61b46"),
    (53000, "Tenor 5 strings", "Bass", (-1, 28, 33, 38, 43, 48), "063ab382-0623-436b-92f2-862ffe9c3eda"),
    (54000, "Standard 6 strings", "Bass", (23, 28, 33, 38, 43, 48), "5f515f14-ec55-4c77-9758-649d1d912e4c"),
    (60000, "Standard (B)", "Baritone", (35, 40, 45, 50, 54, 59), "22cfe83b-e910-4264-89de-78cde6ddf63d"),
    (61000, "Drop A", "Baritone", (33, 40, 45, 50, 54, 59), "65873e90-1ede-4cf4-b827-305bd7177873"),
    (62000, "Double Drop A", "Baritone", (33, 40, 45, 50, 54, 57), "d790f345-251b-4e05-80fc-5b6bdfdd67a5"),
    (63000, "A", "Baritone", (33, 38, 43, 48, 52, 57), "6232fa7b-7c9e-4e81-9aa1-0b809a17ba97"),
    (64000, "Baritone DADGAD", "Baritone", (33, 40, 45, 50, 52, 57), "a3b70298-5233-4a5c-b9c2-0c82c3a4bd92"),
    (65000, "Celtic", "Baritone", (31, 38, 45, 50, 52, 57), "e9ae8daa-dac9-46b0-b3b4-60fdd1fb6bed"),
    (100000, "Banjo", "Other", (-1, 67, 50, 55, 59, 62), "dc53bb21-6730-4a61-80c5-aabc9d635632"),
    (110000, "Ukulele", "Other", (-1, -1, 67, 60, 64, 69), "bd70f798-3246-456d-9823-cb56e021a9b5"),
)


def catalogue() -> list:
    return [{"name": name, "category": category, "uuid": uuid, "id": tuning_id,
             "openStringMIDIPitchs": list(strings)}
            for tuning_id, name, category, strings, uuid in TUNINGS]
