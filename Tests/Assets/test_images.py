#!/usr/bin/env python3
"""ImageSanity: the shipped icons are what tools/images/draw_icons.py draws: SVG text byte for
byte, PNG sizes exactly and PNG pixels within a small tolerance (a librsvg update may move
anti-aliased edges by a little)."""

import importlib.util
import struct
import tempfile
import unittest
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
IMAGES = REPO / "Source" / "Assets" / "Images"
TOOL = REPO / "tools" / "images" / "draw_icons.py"
TOLERANCE = 24

spec = importlib.util.spec_from_file_location("draw_icons", TOOL)
draw_icons = importlib.util.module_from_spec(spec)
spec.loader.exec_module(draw_icons)

SIZES = {
    "cut_on_icon": (65, 64), "glue_on_icon": (65, 64), "draw_on_icon": (65, 64), "erase_on_icon": (89, 88),
    "selector_widget": (159, 32), "radiobtn_off": (24, 24), "radiobtn_on": (24, 24), "warning_icon": (76, 61),
    "meter_slider_handle": (24, 24), "search_icon": (48, 49),
    "highlight_combo_bg": (360, 64), "highlight_alt_combo_bg": (360, 64), "missing_plugin_icon": (32, 32),
    **{f"dial_{state}_icon": (48, 54) for state in ("off", "on")}, **{f"power_{state}_icon": (24, 24) for state in ("off", "on")},
    "dest_combo_bg": (384, 62),
    **{f"arrow_{side}_{state}_icon": (14, 22) for side in ("left", "right") for state in ("off", "on")},
    # The kit's icons at twice their drawing size; the header, the menus and their icons as placed.
    **{f"{name}_{state}_icon": size for name, size in (("close", (32, 32)), ("clear", (40, 40)), ("sec_play", (32, 38)),
                                                       ("main_play", (30, 40)), ("small_save", (22, 22)))
       for state in ("off", "on")},
    "browse_header": (2584, 162), "create_mod_menu_bg": (2392, 102), "create_menu_bg": (206, 1216),
    **{f"{kind}_{state}_icon": (192, 204) for kind in ("circle", "mod", "colour", "sketch") for state in ("off", "on")},
    **{f"explore_{state}_icon": (192, 136) for state in ("off", "on")},
    # The keyboard's key marks, at the size the keys show them.
    **{f"{key}_key_lock_icon": (9, 10) for key in ("wh", "bk")}, **{f"{key}_key_x_icon": (8, 8) for key in ("wh", "bk")},
    "wh_key_bind_icon": (12, 9),
    "export_track": (44, 44), "drag_on_icon": (48, 48),
    # The top bar, the detect panel and the headers, at twice their drawing size.
    **{f"{name}_{state}_icon": (w, h) for name, (w, h, _) in draw_icons.SHELL_GLYPHS.items() for state in ("off", "on")},
    "tonvia_logo": (220, 50), "a_icon": (56, 56), "b_icon": (56, 56), "browse_sec_header": (2584, 162),
    # The instrument panel and the Main Track strip: icons as placed, backgrounds at twice their size.
    "keyboard_header": (2584, 122), "instrument_sett_bg": (116, 188), "browse_footer": (2584, 152),
    **{f"{name}_{state}_icon": size for name, size in (("keyboard", (18, 16)), ("instrument", (16, 16)), ("minus", (24, 24)),
                                                       ("plus", (24, 24)), ("guittabs", (14, 16)), ("guitsett", (16, 16)))
       for state in ("off", "on")},
    "c_icon": (28, 28), "suggestion_icon": (20, 16), "suggestion_arrow_icon": (19, 14), "loop_handle": (11, 7),
    **{f"chord_close_{state}_icon": (14, 14) for state in ("off", "on")},
    # The export pages' backgrounds, at twice their drawing size.
    "export_audio_bg": (1136, 912), "export_midi_bg": (1136, 912),
    # The Arrange page: strips and columns at twice their drawn size, glyphs in twice-size boxes.
    "arrange_header": (2584, 110), "track_header": (2584, 106), "track_header2": (2584, 106),
    "arrange_master_track_header": (2584, 148), "arrange_sidebar_bg": (388, 1514), "arrange_edi_mix_menu_bg": (208, 1514),
    **{f"{name}_{state}_icon": (w, h) for name, (w, h, _) in draw_icons.ARRANGE_GLYPHS.items() for state in ("off", "on")
       if not (state == "on" and name in ("erase", "draw", "cut"))},
    # The Create page's icons as placed.
    **{f"sound_{state}_icon": (32, 32) for state in ("off", "on")}, "explore_lines": (10, 244),
    **{f"lock_{state}_icon": (50, 50) for state in ("off", "on")}, "prog_arrow_mod": (18, 86), "prog_arrow_dest": (48, 43),
    "tonvia_logo_credits": (198, 47),
    **{f"{side}_chord_{state}_icon": (44, 44) for side in ("prev", "next") for state in ("off", "on")},
    "modal_radio_frame": (96, 136),
    # The page selector's segments at twice their shown 58 x 43.
    **{f"{page}_tab_{state}": (116, 86) for page in ("browse", "create", "arrange") for state in ("off", "on")},
}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG without interlacing."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
        elif kind == b"IDAT":
            idat += body
        pos += length + 12
    channels = 4 if colour == 6 else 3
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(bytes(line) if channels == 4 else bytes(
            b for x in range(width) for b in (*line[x * 3:x * 3 + 3], 255)))
        previous = line
    return width, height, rows


class ImageSanity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.images, cls.sources = Path(cls.scratch.name) / "images", Path(cls.scratch.name) / "svg"
        draw_icons.main(cls.images, cls.sources)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_svg_text_regenerates_byte_for_byte(self):
        for name in draw_icons.VECTOR:
            self.assertEqual((self.images / name).read_bytes(), (IMAGES / name).read_bytes(), name)
        for name in draw_icons.RENDERED:
            self.assertEqual((self.sources / f"{name}.svg").read_bytes(),
                             (draw_icons.SVG_SOURCES / f"{name}.svg").read_bytes(), name)

    def test_png_pixels_regenerate_within_tolerance(self):
        for name in [*draw_icons.RENDERED, *(n.removesuffix(".png") for n in draw_icons.PNG_ICONS)]:
            fresh, shipped = read_png(self.images / f"{name}.png"), read_png(IMAGES / f"{name}.png")
            self.assertEqual(fresh[:2], shipped[:2], name)
            worst = max(abs(a - b) for f, s in zip(fresh[2], shipped[2]) for a, b in zip(f, s))
            self.assertLessEqual(worst, TOLERANCE, name)

    def test_sizes_the_views_rely_on(self):
        for name, size in SIZES.items():
            self.assertEqual(read_png(IMAGES / f"{name}.png")[:2], size, name)
        tabs = [read_png(IMAGES / f"{page}_tab_{state}.png")[:2] for page in ("browse", "create", "arrange")
                for state in ("off", "on")]
        self.assertEqual(len(set(tabs)), 1)
        self.assertEqual(read_png(IMAGES / "knob_base.png")[:2], read_png(IMAGES / "knob_indicator.png")[:2])

    def test_view_boxes_of_the_vector_icons(self):
        self.assertIn('viewBox="0 0 12 9"', (IMAGES / "check_icon.svg").read_text())
        self.assertIn('viewBox="0 0 7 11"', (IMAGES / "arrow_right_select.svg").read_text())
        for state in ("off", "on"):
            self.assertIn('viewBox="0 0 12 12"', (IMAGES / f"favourites_{state}_icon.svg").read_text())

    def test_tab_margins_are_transparent(self):
        # Neighbouring tabs overlap by their 7-pixel margins (14 at the drawn size).
        _, _, rows = read_png(IMAGES / "browse_tab_on.png")
        for row in rows:
            self.assertTrue(all(row[x * 4 + 3] == 0 for x in (*range(14), *range(len(row) // 4 - 14, len(row) // 4))))


if __name__ == "__main__":
    unittest.main()
