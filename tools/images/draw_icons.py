#!/usr/bin/env python3
"""Draws the editor's icons: simple geometric shapes written as SVG and rendered to PNG with
rsvg-convert (librsvg), plus one icon written directly as PNG (standard library only).

Images that views recolour are pure white. Images without a fixed size are drawn at twice the
size they are shown at."""
import math
import struct
import subprocess
import sys
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
IMAGES = REPO / "Source" / "Assets" / "Images"
SVG_SOURCES = Path(__file__).resolve().parent / "svg"


def png_bytes(width, height, pixel):
    """RGBA PNG from pixel(x, y) -> (r, g, b, a)."""
    rows = b"".join(
        b"\x00" + b"".join(struct.pack("4B", *pixel(x, y)) for x in range(width))
        for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def plus(size, thickness, colour):
    low, high = (size - thickness) // 2, (size + thickness) // 2
    margin = size // 6

    def pixel(x, y):
        inside = margin <= x < size - margin and margin <= y < size - margin
        on_bar = low <= x < high or low <= y < high
        return colour + (255,) if inside and on_bar else (0, 0, 0, 0)
    return pixel


PNG_ICONS = {
    "plus_icon.png": (24, plus(24, 4, (230, 230, 230))),
}


def svg(width, height, body, view_box=None):
    box = view_box or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{box}">\n{body}\n</svg>\n')


WHITE = "#FFFFFF"
OUTLINE = 'stroke="#000000" stroke-width="2" stroke-linejoin="round"'


def cut_cursor():
    return svg(65, 64, f"""<g fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round">
<line x1="20" y1="12" x2="44" y2="44"/><line x1="44" y1="12" x2="20" y2="44"/>
</g>
<circle cx="17" cy="50" r="6" fill="none" stroke="{WHITE}" stroke-width="4"/>
<circle cx="47" cy="50" r="6" fill="none" stroke="{WHITE}" stroke-width="4"/>""")


def glue_cursor():
    return svg(65, 64, f"""<rect x="24" y="6" width="18" height="30" rx="3" fill="{WHITE}" {OUTLINE}/>
<path d="M27 36 L39 36 L33 44 Z" fill="{WHITE}" {OUTLINE}/>""")


def pencil_cursor():
    return svg(65, 64, f"""<g transform="rotate(45 20 43)">
<rect x="14" y="3" width="12" height="30" fill="{WHITE}" {OUTLINE}/>
<path d="M14 33 L26 33 L20 43 Z" fill="{WHITE}" {OUTLINE}/>
</g>""")


def erase_cursor():
    return svg(89, 88, f"""<g transform="rotate(45 33 48)">
<rect x="23" y="8" width="20" height="40" rx="3" fill="{WHITE}" {OUTLINE}/>
<line x1="23" y1="36" x2="43" y2="36" stroke="#000000" stroke-width="2"/>
</g>""")


def selector_widget():
    return svg(159, 32, """<rect x="0.5" y="0.5" width="158" height="31" rx="15.5" fill="#2A2A2A" """
               """stroke="#FFFFFF" stroke-opacity="0.2"/>""")


def radio(on):
    dot = f'\n<circle cx="12" cy="12" r="4" fill="{WHITE}"/>' if on else ""
    return svg(24, 24, f'<circle cx="12" cy="12" r="7.5" fill="none" stroke="{WHITE}" stroke-width="1.5"/>{dot}')


def warning_icon():
    return svg(76, 61, """<path d="M38 3 L73 58 L3 58 Z" fill="#E0B040" stroke="#E0B040" stroke-width="4" """
               """stroke-linejoin="round"/>
<rect x="35" y="20" width="6" height="22" rx="3" fill="#262626"/>
<circle cx="38" cy="50" r="3.5" fill="#262626"/>""")


def check_icon():
    return svg(12, 9, f'<path d="M1 4.5 L4.5 8 L11 1" fill="none" stroke="{WHITE}" stroke-width="2" '
               'stroke-linecap="round" stroke-linejoin="round"/>')


def chevron(width, height, right, colour, opacity=1.0):
    inset = width * 2 / 7
    tip, back = (width - inset, inset) if right else (inset, width - inset)
    return (f'<path d="M{back:g} {inset:g} L{tip:g} {height / 2:g} L{back:g} {height - inset:g}" fill="none" '
            f'stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="{width * 2 / 7:g}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def arrow_right_select():
    return svg(7, 11, chevron(7, 11, True, WHITE))


def arrow(right, on):
    return svg(14, 22, chevron(14, 22, right, WHITE, 1.0 if on else 0.45))


def knob_base():
    return svg(80, 80, """<circle cx="40" cy="40" r="38" fill="#2E2E2E" stroke="#000000" stroke-width="2"/>
<circle cx="40" cy="40" r="33" fill="#383838"/>""")


def knob_indicator():
    return svg(80, 80, f'<rect x="38" y="9" width="4" height="16" rx="2" fill="{WHITE}"/>')


def text_slider_bg():
    return svg(128, 48, '<rect x="1" y="1" width="126" height="46" rx="23" fill="#000000" fill-opacity="0.25" '
               'stroke="#FFFFFF" stroke-opacity="0.2" stroke-width="2"/>')


def dest_combo_bg():
    # 194 x 31 shown: a dark pill with the combo's down chevron at the right end.
    return svg(384, 62, '<rect x="1" y="1" width="382" height="60" rx="30" fill="#000000" fill-opacity="0.25" '
               'stroke="#FFFFFF" stroke-opacity="0.2" stroke-width="2"/>'
               '<path d="M342 26 L352 36 L362 26" fill="none" stroke="#5EADB2" stroke-width="3" '
               'stroke-linecap="round" stroke-linejoin="round"/>')


def meter_slider_handle():
    return svg(24, 24, """<rect x="3" y="7" width="18" height="10" rx="3" fill="#D9D9D9" stroke="#000000" """
               """stroke-opacity="0.4"/>
<line x1="6" y1="12" x2="18" y2="12" stroke="#000000" stroke-width="1.5"/>""")


TAB_MARKS = {
    "browse": '<g stroke="{c}" stroke-width="4" stroke-linecap="round">'
              '<line x1="98" y1="22" x2="130" y2="22"/><line x1="98" y1="32" x2="130" y2="32"/>'
              '<line x1="98" y1="42" x2="130" y2="42"/></g>',
    "create": '<g stroke="{c}" stroke-width="4" stroke-linecap="round">'
              '<line x1="114" y1="16" x2="114" y2="48"/><line x1="98" y1="32" x2="130" y2="32"/></g>',
    "arrange": '<g fill="{c}"><rect x="94" y="18" width="22" height="10" rx="3"/>'
               '<rect x="112" y="36" width="22" height="10" rx="3"/></g>',
}


def tab(width, height, outline, mark, on):
    """A rounded tab, filled when on, with its mark in black on it or white off it."""
    fill = 'fill="#5EADB2"' if on else 'fill="#000000" fill-opacity="0.25"'
    return svg(width, height, f'<rect {outline} {fill} stroke="#FFFFFF" '
               f'stroke-opacity="0.2" stroke-width="2"/>\n{mark.format(c="#000000" if on else "#FFFFFF")}')


def page_tab(page, on):
    # One 58 x 43 segment of the page selector at twice its size, with 7-pixel side margins at the
    # shown size, so neighbouring tabs interlock; the marks are drawn about (114, 32).
    mark = '<g transform="translate(-56 11)">' + TAB_MARKS[page] + '</g>'
    return tab(116, 86, 'x="15" y="1" width="86" height="84" rx="24"', mark, on)


LOWER_PANE_MARKS = {
    "midi_editor": '<g fill="{c}"><rect x="62" y="70" width="36" height="12" rx="3"/>'
                   '<rect x="104" y="94" width="44" height="12" rx="3"/>'
                   '<rect x="80" y="118" width="30" height="12" rx="3"/></g>',
    "mixer": '<g stroke="{c}" stroke-width="4" stroke-linecap="round">'
             '<line x1="78" y1="66" x2="78" y2="136"/><line x1="104" y1="66" x2="104" y2="136"/>'
             '<line x1="130" y1="66" x2="130" y2="136"/></g>'
             '<g fill="{c}"><rect x="70" y="110" width="16" height="10" rx="2"/>'
             '<rect x="96" y="78" width="16" height="10" rx="2"/><rect x="122" y="96" width="16" height="10" rx="2"/></g>',
}


def search_icon():
    # A magnifying glass in the dimmed label colour, drawn at twice the size the field shows it.
    return svg(48, 49, """<g fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round">
<circle cx="20" cy="20" r="11"/><line x1="28.5" y1="28.5" x2="38" y2="38"/>
</g>""")


def highlight_combo_bg(fill_opacity):
    # The Create views' teal pill, 180 x 32 shown.
    return svg(360, 64, f'<rect x="1" y="1" width="358" height="62" rx="31" fill="#5EADB2" fill-opacity="{fill_opacity:g}" '
               'stroke="#5EADB2" stroke-opacity="0.6" stroke-width="2"/>')


def dial_icon(on):
    # The instrument editor's knob, 24 x 27 shown.
    opacity = 1 if on else 0.45
    return svg(48, 54, f'<g fill="none" stroke="{WHITE}" stroke-opacity="{opacity:g}" stroke-width="3" stroke-linecap="round">'
               '<circle cx="24" cy="27" r="13"/><line x1="24" y1="27" x2="24" y2="17"/></g>')


def power_icon(on):
    # A slot's power switch, 12 x 12 shown: teal when on.
    colour, opacity = ("#5EADB2", 1) if on else (WHITE, 0.45)
    return svg(24, 24, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="2.5" stroke-linecap="round">'
               '<path d="M7.5 6.8 A8 8 0 1 0 16.5 6.8"/><line x1="12" y1="3" x2="12" y2="11"/></g>')


def missing_plugin_icon():
    # Over a slot whose plug-in is gone, 16 x 16 shown.
    return svg(32, 32, """<circle cx="16" cy="16" r="14" fill="#E0B040"/>
<rect x="14" y="7" width="4" height="12" rx="2" fill="#262626"/>
<circle cx="16" cy="24" r="2.5" fill="#262626"/>""")


def lower_pane_tab(view, on):
    # The lower pane's column of view tabs, 104 x 101 pixels shown.
    return tab(208, 202, 'x="14" y="14" width="180" height="174" rx="24"', LOWER_PANE_MARKS[view], on)


# The kit's buttons, toggles, headers and Create menus.
TEAL = "#5EADB2"
DIM = 'fill-opacity="0.45"'


def glyph_state(on):
    """Off glyphs are dimmed white, on glyphs full white."""
    return 'fill-opacity="1"' if on else DIM


def close_icon(on):
    opacity = 1.0 if on else 0.45
    return svg(32, 32, f'<g stroke="{WHITE}" stroke-opacity="{opacity:g}" stroke-width="3" stroke-linecap="round">'
               '<line x1="9" y1="9" x2="23" y2="23"/><line x1="23" y1="9" x2="9" y2="23"/></g>')


def clear_icon(on):
    return svg(40, 40, f'<circle cx="20" cy="20" r="14" fill="{WHITE}" {glyph_state(on)}/>'
               '<g stroke="#1F1F1F" stroke-width="3" stroke-linecap="round">'
               '<line x1="14" y1="14" x2="26" y2="26"/><line x1="26" y1="14" x2="14" y2="26"/></g>')


def clear_filters_frame():
    return svg(264, 48, '<rect x="1" y="1" width="262" height="46" rx="23" fill="#000000" fill-opacity="0.25" '
               'stroke="#FFFFFF" stroke-opacity="0.2" stroke-width="2"/>')


def radio_icon(on):
    dot = f'\n<circle cx="24" cy="24" r="8" fill="{WHITE}"/>' if on else ""
    return svg(48, 48, f'<circle cx="24" cy="24" r="15" fill="none" stroke="{WHITE}" stroke-width="3"/>{dot}')


def link_icon(on):
    # Two chain links across a round pad, teal when the zone is bound.
    pad = f'fill="{TEAL}"' if on else 'fill="#000000" fill-opacity="0.25" stroke="#FFFFFF" stroke-opacity="0.2" stroke-width="2"'
    colour = "#000000" if on else WHITE
    opacity = 0.9 if on else 0.45
    return svg(88, 88, f'<circle cx="44" cy="44" r="40" {pad}/>\n'
               f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="5" transform="rotate(-45 44 44)">'
               '<rect x="20" y="36" width="28" height="16" rx="8"/><rect x="40" y="36" width="28" height="16" rx="8"/></g>')


STAR = "M6 0.8 L7.5 4.3 L11.3 4.6 L8.4 7.1 L9.3 10.8 L6 8.8 L2.7 10.8 L3.6 7.1 L0.7 4.6 L4.5 4.3 Z"


def favourites_icon(on):
    paint = f'fill="{WHITE}"' if on else f'fill="none" stroke="{WHITE}" stroke-width="1" stroke-linejoin="round"'
    return svg(12, 12, f'<path d="{STAR}" {paint}/>')


def play_icon(width, height, on):
    inset = width / 4
    fill = f'fill="{TEAL}"' if on else f'fill="{WHITE}" {DIM}'
    return svg(width, height, f'<path d="M{inset:g} {inset:g} L{width - inset / 2:g} {height / 2:g} '
               f'L{inset:g} {height - inset:g} Z" {fill} stroke-linejoin="round"/>')


def magnifying_glass():
    return svg(14, 14, f'<g fill="none" stroke="{WHITE}" stroke-opacity="0.45" stroke-width="1.5" stroke-linecap="round">'
               '<circle cx="6" cy="6" r="4.25"/><line x1="9.2" y1="9.2" x2="12.5" y2="12.5"/></g>')


def small_save_icon(on):
    return svg(22, 22, f'<g fill="none" stroke="{WHITE}" stroke-opacity="{1 if on else 0.45:g}" stroke-width="2.5" '
               'stroke-linecap="round" stroke-linejoin="round">'
               '<line x1="11" y1="3" x2="11" y2="14"/><path d="M6 9.5 L11 14.5 L16 9.5"/><line x1="4" y1="19" x2="18" y2="19"/></g>')


def header_combo_bg(outline):
    return svg(360, 64, f'<rect x="1" y="1" width="358" height="62" rx="31" fill="#000000" fill-opacity="0.25" '
               f'stroke="{outline}" stroke-opacity="0.3" stroke-width="2"/>')


def browse_header():
    # 1292 x 81 shown: the letter's tile and the play toggle's pad sit where the header places them.
    return svg(2584, 162, '<rect width="2584" height="162" fill="#1C1C1C"/>'
               '<rect y="0" width="2584" height="2" fill="#FFFFFF" fill-opacity="0.06"/>'
               '<rect y="160" width="2584" height="2" fill="#000000" fill-opacity="0.8"/>'
               '<rect x="16" y="40" width="72" height="72" rx="16" fill="#000000" fill-opacity="0.3"/>'
               '<circle cx="806" cy="76" r="38" fill="#000000" fill-opacity="0.3"/>'
               '<rect x="2300" y="52" width="140" height="48" rx="24" fill="#000000" fill-opacity="0.3"/>')


def create_mod_menu_bg():
    lines = "".join(f'<rect x="{478 * i - 1}" y="24" width="2" height="40" fill="#FFFFFF" fill-opacity="0.1"/>'
                    for i in range(1, 5))
    # Transparent: the menu's highlight shows through under the selected tab.
    return svg(2392, 102, f'<rect y="86" width="2392" height="2" fill="#FFFFFF" fill-opacity="0.1"/>{lines}')


def create_menu_bg():
    lines = "".join(f'<rect x="24" y="{204 * i - 1}" width="134" height="2" fill="#FFFFFF" fill-opacity="0.08"/>'
                    for i in range(1, 5))
    return svg(206, 1216, '<rect width="192" height="1216" fill="#1C1C1C"/>'
               f'<rect x="190" width="2" height="1216" fill="#000000" fill-opacity="0.8"/>{lines}')


CREATE_GLYPHS = {
    "circle": '<circle cx="96" cy="102" r="46" fill="none" stroke="{c}" stroke-width="6"/>'
              + "".join(f'<circle cx="{96 + 46 * math.sin(i * math.pi / 6):.2f}" '
                        f'cy="{102 - 46 * math.cos(i * math.pi / 6):.2f}" r="7" fill="{{c}}"/>'
                        for i in range(12)),
    "mod": '<g fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round">'
           '<path d="M50 80 L136 80 M116 60 L136 80 L116 100"/><path d="M142 128 L56 128 M76 108 L56 128 L76 148"/></g>',
    "colour": '<g fill="{c}" fill-opacity="0.7"><circle cx="78" cy="86" r="32"/><circle cx="114" cy="86" r="32"/>'
              '<circle cx="96" cy="118" r="32"/></g>',
    "sketch": '<g fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round">'
              '<path d="M48 140 C70 60 96 150 118 90 S140 70 148 64"/><line x1="48" y1="156" x2="148" y2="156"/></g>',
    "explore": '<g fill="none" stroke="{c}" stroke-width="6" stroke-linejoin="round">'
               '<circle cx="96" cy="68" r="44"/><path d="M96 34 L108 68 L96 102 L84 68 Z" fill="{c}"/></g>',
}


def create_icon(kind, on):
    """A Create view's entry: the glyph on a teal tile when chosen, dimmed white otherwise."""
    height = 136 if kind == "explore" else 204
    tile = (f'<rect x="14" y="14" width="164" height="{height - 28}" rx="24" fill="{TEAL}"/>\n' if on else "")
    glyph = CREATE_GLYPHS[kind].replace("{c}", "#000000" if on else WHITE)
    return svg(192, height, f'{tile}<g opacity="{0.9 if on else 0.45:g}">{glyph}</g>')


KIT_RENDERED = {
    **{f"close_{state}_icon": close_icon(state == "on") for state in ("off", "on")},
    **{f"clear_{state}_icon": clear_icon(state == "on") for state in ("off", "on")},
    "clear_filters_frame": clear_filters_frame(),
    **{f"radio_{state}_icon": radio_icon(state == "on") for state in ("off", "on")},
    **{f"link_{state}_icon": link_icon(state == "on") for state in ("off", "on")},
    **{f"sec_play_{state}_icon": play_icon(32, 38, state == "on") for state in ("off", "on")},
    **{f"main_play_{state}_icon": play_icon(30, 40, state == "on") for state in ("off", "on")},
    "magnifying-glass": magnifying_glass(),
    **{f"small_save_{state}_icon": small_save_icon(state == "on") for state in ("off", "on")},
    "header_combo_bg": header_combo_bg(WHITE),
    "header_alt_combo_bg": header_combo_bg("#7CB4FF"),
    "browse_header": browse_header(),
    "create_mod_menu_bg": create_mod_menu_bg(),
    "create_menu_bg": create_menu_bg(),
    **{f"{kind}_{state}_icon": create_icon(kind, state == "on") for kind in CREATE_GLYPHS for state in ("off", "on")},
}

KIT_VECTOR = {f"favourites_{state}_icon.svg": favourites_icon(state == "on") for state in ("off", "on")}


def export_track_icon():
    """The track drag button: a lane of clips with an arrow leaving it, shown at 44 x 44."""
    return svg(44, 44, f'<g fill="none" stroke="{WHITE}" stroke-opacity="0.6" stroke-width="1.5" stroke-linecap="round" '
               'stroke-linejoin="round"><rect x="9" y="15" width="18" height="14" rx="2"/>'
               '<path d="M22 22 L35 22 M30 17 L35 22 L30 27"/></g>')


def drag_on_icon():
    """What follows the mouse while a whole lane is dragged, drawn at twice its size."""
    return svg(48, 48, f'<rect x="4" y="10" width="40" height="28" rx="6" fill="{TEAL}" fill-opacity="0.85"/>'
               '<g fill="#000000" fill-opacity="0.6"><rect x="10" y="18" width="8" height="12" rx="2"/>'
               '<rect x="20" y="18" width="8" height="12" rx="2"/><rect x="30" y="18" width="8" height="12" rx="2"/></g>')


def playhead_icon():
    """The playhead's head, pure white so that it can be recoloured; drawn at 8 x 7."""
    return svg(8, 7, f'<path d="M0 0 L8 0 L8 3 L4 7 L0 3 Z" fill="{WHITE}"/>')


LANE_RENDERED = {"export_track": export_track_icon(), "drag_on_icon": drag_on_icon()}


def chord_close_icon(on):
    """The cross of a chord tile's close corner, drawn at 7 x 7; brighter while pressed."""
    opacity = 1.0 if on else 0.7
    return svg(14, 14, f'<g stroke="{WHITE}" stroke-opacity="{opacity:g}" stroke-width="2" stroke-linecap="round">'
               '<line x1="3" y1="3" x2="11" y2="11"/><line x1="11" y1="3" x2="3" y2="11"/></g>')


VIEWS_RENDERED = {f"chord_close_{state}_icon": chord_close_icon(state == "on") for state in ("off", "on")}


def chord_step_icon(right, on):
    """The secondary-scale cells' previous or next step, 44 x 44: a chevron in a ring, dimmed
    white while off, teal while pressed."""
    colour, opacity = (TEAL, 1.0) if on else (WHITE, 0.45)
    tip, back = (25, 19) if right else (19, 25)
    return svg(44, 44, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="2" '
               'stroke-linecap="round" stroke-linejoin="round">'
               '<circle cx="22" cy="22" r="12"/>'
               f'<path d="M{back} 16 L{tip} 22 L{back} 28"/></g>')


def modal_radio_frame():
    """The well behind the Modal Interchange chord-type buttons, 96 x 136."""
    return svg(96, 136, '<rect x="1" y="1" width="94" height="134" rx="8" fill="#000000" fill-opacity="0.25" '
               'stroke="#FFFFFF" stroke-opacity="0.08" stroke-width="1"/>')


MODULATION_RENDERED = {
    **{f"{side}_chord_{state}_icon": chord_step_icon(side == "next", state == "on")
       for side in ("prev", "next") for state in ("off", "on")},
    "modal_radio_frame": modal_radio_frame(),
}

LANE_VECTOR = {"playhead_icon.svg": playhead_icon()}


def top_bar_glyph(width, height, body, on):
    """A top-bar or detect-panel glyph in a width x height box (twice its drawn size): white lines,
    dimmed while off, teal while on."""
    colour, opacity = (TEAL, 1.0) if on else (WHITE, 0.6)
    return svg(width, height, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="{width / 14:g}" '
               f'stroke-linecap="round" stroke-linejoin="round">{body}</g>')


SHELL_GLYPHS = {
    # name: (width, height, body in that box)
    "rewind": (20, 26, '<path d="M4 4 L4 22"/><path d="M17 4 L7 13 L17 22 Z"/>'),
    "rec": (32, 32, '<circle cx="16" cy="16" r="11"/><circle cx="16" cy="16" r="5"/>'),
    "loop": (56, 56, '<path d="M14 22 A10 10 0 0 1 24 14 L40 14 M34 8 L40 14 L34 20"/>'
                     '<path d="M42 34 A10 10 0 0 1 32 42 L16 42 M22 36 L16 42 L22 48"/>'),
    "panic": (56, 56, '<path d="M28 8 L50 46 L6 46 Z"/><path d="M28 22 L28 34"/><path d="M28 40 L28 40.5"/>'),
    "export": (56, 56, '<path d="M14 30 L14 46 L42 46 L42 30"/><path d="M28 36 L28 8 M19 17 L28 8 L37 17"/>'),
    "undo": (32, 32, '<path d="M10 6 L4 12 L10 18"/><path d="M4 12 L20 12 A8 8 0 0 1 20 28 L12 28"/>'),
    "redo": (32, 32, '<path d="M22 6 L28 12 L22 18"/><path d="M28 12 L12 12 A8 8 0 0 0 12 28 L20 28"/>'),
    "burger": (28, 24, '<path d="M4 5 L24 5 M4 12 L24 12 M4 19 L24 19"/>'),
    "solo": (60, 60, '<circle cx="30" cy="30" r="22"/><path d="M36 21 A8 5 0 1 0 30 29 A8 5 0 1 1 24 38"/>'),
    "rec_drag": (56, 56, '<rect x="8" y="18" width="26" height="20" rx="3"/><path d="M28 28 L48 28 M42 22 L48 28 L42 34"/>'),
    "rec_save": (56, 56, '<path d="M12 10 L38 10 L46 18 L46 46 L12 46 Z"/><path d="M20 10 L20 22 L36 22 L36 10"/>'
                         '<rect x="19" y="32" width="20" height="14"/>'),
    "rec_trash": (56, 56, '<path d="M10 14 L46 14 M22 14 L22 8 L34 8 L34 14"/><path d="M14 14 L17 48 L39 48 L42 14"/>'
                          '<path d="M24 22 L24 40 M32 22 L32 40"/>'),
    "rec_folder": (56, 56, '<path d="M8 14 L22 14 L26 19 L48 19 L48 44 L8 44 Z"/>'),
    "rec_close": (56, 56, '<path d="M18 18 L38 38 M38 18 L18 38"/>'),
    "maintain": (88, 88, '<rect x="26" y="40" width="36" height="28" rx="4"/><path d="M33 40 L33 31 A11 11 0 0 1 55 31 L55 40"/>'),
    "colours": (88, 88, '<circle cx="44" cy="32" r="13"/><circle cx="34" cy="52" r="13"/><circle cx="54" cy="52" r="13"/>'),
}


def tonvia_logo():
    """The word mark, 110 x 25 shown, drawn at twice that: a chord of three stacked bars and the name."""
    bars = "".join(f'<rect x="4" y="{10 + 11 * i}" width="{30 - 6 * i}" height="7" rx="3.5" fill="{TEAL}"/>'
                   for i in range(3))
    return svg(220, 50, f'{bars}<text x="44" y="36" font-family="Inter, DejaVu Sans, sans-serif" font-size="30" '
               f'font-weight="600" fill="{WHITE}">Tonvia 3</text>')


def letter_icon(letter):
    """The letter that names a header's panel, 28 x 28 shown."""
    return svg(56, 56, f'<rect x="2" y="2" width="52" height="52" rx="12" fill="{TEAL}"/>'
               f'<text x="28" y="39" text-anchor="middle" font-family="Inter, DejaVu Sans, sans-serif" font-size="32" '
               f'font-weight="600" fill="#1C1C1C">{letter}</text>')


def browse_sec_header():
    # The scale panel's header: the chord-set header's shape a shade lighter.
    return browse_header().replace('fill="#1C1C1C"', 'fill="#222222"', 1)


SHELL_RENDERED = {
    **{f"{name}_{state}_icon": top_bar_glyph(w, h, body, state == "on")
       for name, (w, h, body) in SHELL_GLYPHS.items() for state in ("off", "on")},
    "tonvia_logo": tonvia_logo(),
    "a_icon": letter_icon("A"),
    "b_icon": letter_icon("B"),
    "browse_sec_header": browse_sec_header(),
}


# The instrument panel's top row and guitar column, and the Main Track strip.
def keyboard_header():
    """1292 x 61 shown: the 48-pixel row with separators between its groups, then a shadow that
    falls over the top of the keys."""
    separators = "".join(f'<rect x="{2 * x - 1}" y="20" width="2" height="56" fill="#FFFFFF" fill-opacity="0.08"/>'
                         for x in (110, 365, 655, 880, 1155))
    return svg(2584, 122, '<defs><linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">'
               '<stop offset="0" stop-color="#000000" stop-opacity="0.55"/>'
               '<stop offset="1" stop-color="#000000" stop-opacity="0"/></linearGradient></defs>'
               '<rect width="2584" height="96" fill="#1C1C1C"/>'
               '<rect y="0" width="2584" height="2" fill="#FFFFFF" fill-opacity="0.06"/>'
               f'<rect y="96" width="2584" height="4" fill="#000000" fill-opacity="0.8"/>{separators}'
               '<rect y="100" width="2584" height="22" fill="url(#shade)"/>')


def lit(on):
    """The panel's view and guitar icons: teal when on, dimmed white when off."""
    return (TEAL, 1) if on else (WHITE, 0.45)


def keyboard_icon(on):
    """Three white keys with two black ones between them, 18 x 16."""
    colour, opacity = lit(on)
    return svg(18, 16, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.2">'
               '<rect x="1.5" y="1.5" width="15" height="13" rx="1.5"/>'
               '<line x1="6.5" y1="8" x2="6.5" y2="14.5"/><line x1="11.5" y1="8" x2="11.5" y2="14.5"/></g>'
               f'<g fill="{colour}" fill-opacity="{opacity:g}"><rect x="5" y="1.5" width="3" height="6.5"/>'
               '<rect x="10" y="1.5" width="3" height="6.5"/></g>')


def instrument_icon(on):
    """A guitar neck: four strings across three frets, 16 x 16."""
    colour, opacity = lit(on)
    strings = "".join(f'<line x1="1" y1="{y}" x2="15" y2="{y}"/>' for y in (3.5, 6.5, 9.5, 12.5))
    frets = "".join(f'<line x1="{x}" y1="2" x2="{x}" y2="14" stroke-width="1.6"/>' for x in (4, 8.5, 13))
    return svg(16, 16, f'<g stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1">{strings}{frets}</g>')


def step_icon(plus_sign, on):
    """The semitone buttons, 24 x 24: a sign in a round pad that lights while pressed."""
    pad = f'fill="{TEAL}"' if on else 'fill="#000000" fill-opacity="0.25" stroke="#FFFFFF" stroke-opacity="0.2"'
    colour = "#000000" if on else WHITE
    vertical = '<line x1="12" y1="7.5" x2="12" y2="16.5"/>' if plus_sign else ""
    return svg(24, 24, f'<circle cx="12" cy="12" r="10.5" {pad}/>'
               f'<g stroke="{colour}" stroke-opacity="{0.9 if on else 0.7:g}" stroke-width="2" stroke-linecap="round">'
               f'<line x1="7.5" y1="12" x2="16.5" y2="12"/>{vertical}</g>')


def instrument_sett_bg():
    """The guitar column, 58 x 94 shown: a dark tile with a line between its two buttons."""
    return svg(116, 188, '<rect width="116" height="188" fill="#1C1C1C"/>'
               '<rect x="112" width="4" height="188" fill="#000000" fill-opacity="0.8"/>'
               '<rect x="20" y="93" width="72" height="2" fill="#FFFFFF" fill-opacity="0.08"/>')


def guittabs_icon(on):
    """A chord chart: a grid of strings and frets with two dots, 14 x 16."""
    colour, opacity = lit(on)
    return svg(14, 16, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1">'
               '<rect x="1.5" y="2.5" width="11" height="12"/><line x1="1.5" y1="6.5" x2="12.5" y2="6.5"/>'
               '<line x1="1.5" y1="10.5" x2="12.5" y2="10.5"/><line x1="5.2" y1="2.5" x2="5.2" y2="14.5"/>'
               '<line x1="8.8" y1="2.5" x2="8.8" y2="14.5"/></g>'
               f'<g fill="{colour}" fill-opacity="{opacity:g}"><circle cx="5.2" cy="4.5" r="1.6"/>'
               '<circle cx="8.8" cy="8.5" r="1.6"/></g>')


def guitsett_icon(on):
    """Fretboard tools: three sliders, 16 x 16."""
    colour, opacity = lit(on)
    return svg(16, 16, f'<g stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.2" stroke-linecap="round">'
               '<line x1="2" y1="3.5" x2="14" y2="3.5"/><line x1="2" y1="8" x2="14" y2="8"/>'
               '<line x1="2" y1="12.5" x2="14" y2="12.5"/></g>'
               f'<g fill="{colour}" fill-opacity="{opacity:g}"><circle cx="5" cy="3.5" r="2"/><circle cx="11" cy="8" r="2"/>'
               '<circle cx="7" cy="12.5" r="2"/></g>')


def browse_footer():
    """The Main Track strip, 1292 x 76 shown: the header's look with the letter's tile and the
    play toggle's pad where the header places them, and a well behind the timeline."""
    return svg(2584, 152, '<rect width="2584" height="152" fill="#1C1C1C"/>'
               '<rect y="0" width="2584" height="2" fill="#FFFFFF" fill-opacity="0.06"/>'
               '<rect y="150" width="2584" height="2" fill="#000000" fill-opacity="0.8"/>'
               '<rect x="16" y="40" width="72" height="72" rx="16" fill="#000000" fill-opacity="0.3"/>'
               '<circle cx="806" cy="76" r="38" fill="#000000" fill-opacity="0.3"/>'
               '<rect x="880" y="12" width="1408" height="128" rx="8" fill="#000000" fill-opacity="0.3"/>')


def letter_icon(letter):
    """A panel's letter in teal, 28 x 28."""
    return svg(28, 28, f'<text x="14" y="21" font-family="Inter, DejaVu Sans, sans-serif" font-size="20" '
               f'font-weight="600" text-anchor="middle" fill="{TEAL}">{letter}</text>')


def suggestion_icon():
    """The suggestion box's lamp, 20 x 16."""
    return svg(20, 16, f'<g fill="none" stroke="{TEAL}" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round">'
                       '<path d="M7 10.5 C5 9 4.8 7.5 4.8 6.3 A5.2 5.2 0 0 1 15.2 6.3 C15.2 7.5 15 9 13 10.5 Z"/>'
                       '<line x1="7.8" y1="13" x2="12.2" y2="13"/><line x1="8.8" y1="15" x2="11.2" y2="15"/></g>')


def suggestion_arrow_icon():
    """The hint's arrow pointing back at the box, 19 x 14."""
    return svg(19, 14, f'<g fill="none" stroke="{WHITE}" stroke-opacity="0.7" stroke-width="1.5" stroke-linecap="round" '
                       'stroke-linejoin="round"><path d="M18 7 L2 7 M7 2 L2 7 L7 12"/></g>')


def loop_handle():
    """A loop point's marker, 11 x 7: a downward wedge."""
    return svg(11, 7, f'<path d="M0 0 L11 0 L5.5 7 Z" fill="{TEAL}"/>')


PANEL_RENDERED = {
    "keyboard_header": keyboard_header(),
    **{f"keyboard_{state}_icon": keyboard_icon(state == "on") for state in ("off", "on")},
    **{f"instrument_{state}_icon": instrument_icon(state == "on") for state in ("off", "on")},
    **{f"{sign}_{state}_icon": step_icon(sign == "plus", state == "on") for sign in ("minus", "plus") for state in ("off", "on")},
    "instrument_sett_bg": instrument_sett_bg(),
    **{f"guittabs_{state}_icon": guittabs_icon(state == "on") for state in ("off", "on")},
    **{f"guitsett_{state}_icon": guitsett_icon(state == "on") for state in ("off", "on")},
    "browse_footer": browse_footer(),
    "c_icon": letter_icon("C"),
    "suggestion_icon": suggestion_icon(),
    "suggestion_arrow_icon": suggestion_arrow_icon(),
    "loop_handle": loop_handle(),
}


# The Arrange page: its header strips and the lower pane's columns, at twice their drawn size, and
# its tools and track buttons (glyphs in boxes twice their drawn size).
def arrange_strip(height, shadow):
    """A page-wide strip 1292 pixels wide shown: the header's look, with a dark line at its foot."""
    body = f'<rect width="2584" height="{2 * height}" fill="#1C1C1C"/>' \
           '<rect width="2584" height="2" fill="#FFFFFF" fill-opacity="0.06"/>'
    if shadow:
        body += f'<rect y="{2 * height - 2}" width="2584" height="2" fill="#000000" fill-opacity="0.8"/>'
    return svg(2584, 2 * height, body)


def master_track_header():
    """The master row's background, 1292 x 74 shown: a raised band with rounded top corners."""
    return svg(2584, 148, '<rect x="0" y="0" width="2584" height="148" rx="24" fill="#2A2A2A"/>'
               '<rect x="0" y="2" width="376" height="134" fill="#000000" fill-opacity="0.15"/>'
               '<rect x="0" y="134" width="2584" height="2" fill="#000000" fill-opacity="0.8"/>')


def lower_pane_column(width, fill_opacity):
    """A column of the lower pane, width x 757 shown."""
    return svg(2 * width, 1514, f'<rect width="{2 * width}" height="1514" fill="#000000" fill-opacity="{fill_opacity:g}"/>'
               f'<rect x="{2 * width - 2}" width="2" height="1514" fill="#000000" fill-opacity="0.8"/>')


ARRANGE_GLYPHS = {
    # name: (width, height, body in that box)
    "add_track": (88, 88, '<rect x="14" y="14" width="60" height="60" rx="14"/><path d="M44 30 L44 58 M30 44 L58 44"/>'),
    "scissors": (64, 64, '<circle cx="20" cy="46" r="7"/><circle cx="44" cy="46" r="7"/>'
                         '<path d="M25 41 L44 12 M39 41 L20 12"/>'),
    "pointer": (64, 64, '<path d="M22 12 L22 48 L30 40 L36 52 L42 49 L36 37 L47 37 Z"/>'),
    "erase": (64, 64, '<path d="M14 40 L36 18 L50 32 L32 50 L22 50 Z"/><path d="M25 29 L39 43"/><path d="M32 50 L52 50"/>'),
    "draw": (64, 64, '<path d="M14 50 L18 38 L42 14 L50 22 L26 46 Z"/><path d="M36 20 L44 28"/>'),
    "cut": (64, 64, '<path d="M32 10 L32 54"/><path d="M14 24 L24 32 L14 40 M50 24 L40 32 L50 40"/>'),
    "mute": (60, 60, '<circle cx="30" cy="30" r="22"/><path d="M21 39 L21 21 L30 32 L39 21 L39 39"/>'),
    "menu": (60, 60, '<path d="M30 20 L30 20.5 M30 30 L30 30.5 M30 40 L30 40.5"/>'),
}

ARRANGE_RENDERED = {
    "arrange_header": arrange_strip(55, True),
    "track_header": arrange_strip(53, True),
    "track_header2": arrange_strip(53, False),
    "arrange_master_track_header": master_track_header(),
    "arrange_sidebar_bg": lower_pane_column(194, 0.2),
    "arrange_edi_mix_menu_bg": lower_pane_column(104, 0.35),
    **{f"{name}_{state}_icon": top_bar_glyph(w, h, body, state == "on")
       for name, (w, h, body) in ARRANGE_GLYPHS.items() for state in ("off", "on")
       if not (state == "on" and name in ("erase", "draw", "cut"))},
}


# The keyboard's key marks, drawn at the size they are shown at: dark on white keys, light on black keys.
KEY_MARK_COLOURS = {"wh": ("#000000", 0.45), "bk": ("#FFFFFF", 0.6)}


def key_lock_icon(colour, opacity):
    return svg(9, 10, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.2">'
               '<path d="M2.6 4.5 V3.2 A1.9 1.9 0 0 1 6.4 3.2 V4.5"/></g>'
               f'<rect x="1" y="4.5" width="7" height="5" rx="1" fill="{colour}" fill-opacity="{opacity:g}"/>')


def key_x_icon(colour, opacity):
    return svg(8, 8, f'<g stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.5" stroke-linecap="round">'
               '<line x1="1.5" y1="1.5" x2="6.5" y2="6.5"/><line x1="6.5" y1="1.5" x2="1.5" y2="6.5"/></g>')


def key_bind_icon(colour, opacity):
    # Two chain links side by side.
    return svg(12, 9, f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.3">'
               '<rect x="0.9" y="2.2" width="6" height="4.6" rx="2.3"/><rect x="5.1" y="2.2" width="6" height="4.6" rx="2.3"/></g>')


KEY_MARKS = {
    **{f"{key}_key_lock_icon": key_lock_icon(*KEY_MARK_COLOURS[key]) for key in ("wh", "bk")},
    **{f"{key}_key_x_icon": key_x_icon(*KEY_MARK_COLOURS[key]) for key in ("wh", "bk")},
    "wh_key_bind_icon": key_bind_icon(*KEY_MARK_COLOURS["wh"]),
}


def sound_icon(on):
    """The audition toggle, 32 x 32: a speaker, with sound waves and teal while on."""
    colour, opacity = (TEAL, 1) if on else (WHITE, 0.45)
    waves = ('<path d="M20 11.5 A6 6 0 0 1 20 20.5"/><path d="M23 8 A11 11 0 0 1 23 24"/>' if on
             else '<path d="M20.5 12.5 L27 19.5 M27 12.5 L20.5 19.5"/>')
    return svg(32, 32, f'<path d="M5 12.5 L10 12.5 L16 7 L16 25 L10 19.5 L5 19.5 Z" fill="{colour}" fill-opacity="{opacity:g}"/>'
               f'<g fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="1.8" stroke-linecap="round">{waves}</g>')


def explore_lines():
    """The bracket between the Explore circle and its lock row, 10 x 244."""
    return svg(10, 244, '<g fill="none" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="1">'
               '<path d="M0.5 0.5 L5.5 0.5 L5.5 243.5 L0.5 243.5"/><path d="M5.5 122 L10 122"/></g>')


def lock_icon(on):
    """The Explore scale lock, 50 x 50: a padlock, closed and teal while on, open and dimmed while off."""
    colour, opacity = (TEAL, 1) if on else (WHITE, 0.45)
    shackle = "M18 23 L18 17 A7 7 0 0 1 32 17 L32 23" if on else "M18 23 L18 15 A7 7 0 0 1 32 15 L32 17"
    return svg(50, 50, f'<path d="{shackle}" fill="none" stroke="{colour}" stroke-opacity="{opacity:g}" stroke-width="2.5"/>'
               f'<rect x="14" y="23" width="22" height="16" rx="3" fill="{colour}" fill-opacity="{opacity:g}"/>')


def prog_arrow_mod():
    """From the Main Track row down to the pathway row, 18 x 86."""
    return svg(18, 86, '<g fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1.5" stroke-linecap="round" '
               'stroke-linejoin="round"><path d="M9 2 L9 82 M3 76 L9 82 L15 76"/></g>')


def prog_arrow_dest():
    """From the pathway row down to the destination, 48 x 43."""
    return svg(48, 43, '<g fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1.5" stroke-linecap="round" '
               'stroke-linejoin="round"><path d="M46 2 L46 14 A8 8 0 0 1 38 22 L4 22 M10 16 L4 22 L10 28"/></g>')


CREATE_RENDERED = {
    **{f"sound_{state}_icon": sound_icon(state == "on") for state in ("off", "on")},
    "explore_lines": explore_lines(),
    **{f"lock_{state}_icon": lock_icon(state == "on") for state in ("off", "on")},
    "prog_arrow_mod": prog_arrow_mod(),
    "prog_arrow_dest": prog_arrow_dest(),
}
def export_page_bg(rows):
    """An export page, 568 x 456 shown: a faint panel behind its label and combo rows (30 high,
    15 apart, centred above the button strip) with a line between the rows, and a faint well
    where the button strip lies."""
    top = 30 + (336 - (30 * rows + 15 * (rows - 1))) // 2
    panel_h = 30 * rows + 15 * (rows - 1) + 30
    lines = "".join(f'<rect x="60" y="{2 * (top + 45 * i) - 16}" width="1016" height="2" fill="#FFFFFF" fill-opacity="0.05"/>'
                    for i in range(1, rows))
    return svg(1136, 912, f'<rect x="40" y="{2 * top - 30}" width="1056" height="{2 * panel_h}" rx="24" '
               'fill="#000000" fill-opacity="0.18"/>' + lines
               + '<rect x="40" y="732" width="1056" height="120" rx="24" fill="#000000" fill-opacity="0.12"/>')


POPUP_RENDERED = {"export_audio_bg": export_page_bg(4), "export_midi_bg": export_page_bg(2)}
def tonvia_logo_credits():
    """The About page's word mark, 198 x 47 as shown: the logo's bars and name, and a credits line."""
    bars = "".join(f'<rect x="2" y="{6 + 8 * i}" width="{24 - 5 * i}" height="5" rx="2.5" fill="{TEAL}"/>'
                   for i in range(3))
    return svg(198, 47, f'{bars}<text x="36" y="24" font-family="Inter, DejaVu Sans, sans-serif" font-size="22" '
               f'font-weight="600" fill="{WHITE}">Tonvia 3</text>'
               f'<text x="36" y="42" font-family="Inter, DejaVu Sans, sans-serif" font-size="11" '
               f'fill="{WHITE}" fill-opacity="0.6">by Tonvia Music</text>')


ABOUT_RENDERED = {"tonvia_logo_credits": tonvia_logo_credits()}


# Rendered to PNG; the SVG source is kept under tools/images/svg.
RENDERED = {
    "cut_on_icon": cut_cursor(),
    "glue_on_icon": glue_cursor(),
    "draw_on_icon": pencil_cursor(),
    "erase_on_icon": erase_cursor(),
    "selector_widget": selector_widget(),
    "radiobtn_off": radio(False),
    "radiobtn_on": radio(True),
    "warning_icon": warning_icon(),
    "knob_base": knob_base(),
    "knob_indicator": knob_indicator(),
    "text_slider_bg": text_slider_bg(),
    "dest_combo_bg": dest_combo_bg(),
    "arrow_left_off_icon": arrow(False, False),
    "arrow_left_on_icon": arrow(False, True),
    "arrow_right_off_icon": arrow(True, False),
    "arrow_right_on_icon": arrow(True, True),
    "meter_slider_handle": meter_slider_handle(),
    "search_icon": search_icon(),
    "highlight_combo_bg": highlight_combo_bg(0.12),
    "highlight_alt_combo_bg": highlight_combo_bg(0.3),
    "dial_off_icon": dial_icon(False),
    "dial_on_icon": dial_icon(True),
    "power_off_icon": power_icon(False),
    "power_on_icon": power_icon(True),
    "missing_plugin_icon": missing_plugin_icon(),
    **{f"{page}_tab_{state}": page_tab(page, state == "on")
       for page in TAB_MARKS for state in ("off", "on")},
    **{f"{view}_{state}_icon": lower_pane_tab(view, state == "on")
       for view in LOWER_PANE_MARKS for state in ("off", "on")},
    **KIT_RENDERED,
    **KEY_MARKS,
    **LANE_RENDERED,
    **SHELL_RENDERED,
    **PANEL_RENDERED,
    **VIEWS_RENDERED,
    **POPUP_RENDERED,
    **ARRANGE_RENDERED,
    **CREATE_RENDERED,
    **ABOUT_RENDERED,
    **MODULATION_RENDERED,
}

# Embedded as SVG.
VECTOR = {
    "check_icon.svg": check_icon(),
    "arrow_right_select.svg": arrow_right_select(),
    **KIT_VECTOR,
    **LANE_VECTOR,
}


def render(svg_file, png_file):
    subprocess.run(["rsvg-convert", "--format=png", "--output", str(png_file), str(svg_file)], check=True)


def main(images=IMAGES, sources=SVG_SOURCES):
    images, sources = Path(images), Path(sources)
    images.mkdir(parents=True, exist_ok=True)
    sources.mkdir(parents=True, exist_ok=True)
    for name, (size, pixel) in PNG_ICONS.items():
        (images / name).write_bytes(png_bytes(size, size, pixel))
    for name, text in VECTOR.items():
        (images / name).write_text(text, encoding="utf-8")
    for name, text in RENDERED.items():
        source = sources / f"{name}.svg"
        source.write_text(text, encoding="utf-8")
        render(source, images / f"{name}.png")


if __name__ == "__main__":
    if len(sys.argv) == 3:
        main(sys.argv[1], sys.argv[2])
    else:
        main()
