#!/usr/bin/env python3
"""Draws the editor's icons: simple geometric shapes written as SVG and rendered to PNG with
rsvg-convert (librsvg), plus one icon written directly as PNG (standard library only).

Images that views recolour are pure white. Images without a fixed size are drawn at twice the
size they are shown at."""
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
    # 7-pixel side margins at the drawn size, so neighbouring tabs interlock.
    return tab(228, 64, 'x="15" y="1" width="198" height="62" rx="31"', TAB_MARKS[page], on)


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


def lower_pane_tab(view, on):
    # The lower pane's column of view tabs, 104 x 101 pixels shown.
    return tab(208, 202, 'x="14" y="14" width="180" height="174" rx="24"', LOWER_PANE_MARKS[view], on)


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
    "arrow_left_off_icon": arrow(False, False),
    "arrow_left_on_icon": arrow(False, True),
    "arrow_right_off_icon": arrow(True, False),
    "arrow_right_on_icon": arrow(True, True),
    "meter_slider_handle": meter_slider_handle(),
    "search_icon": search_icon(),
    **{f"{page}_tab_{state}": page_tab(page, state == "on")
       for page in TAB_MARKS for state in ("off", "on")},
    **{f"{view}_{state}_icon": lower_pane_tab(view, state == "on")
       for view in LOWER_PANE_MARKS for state in ("off", "on")},
}

# Embedded as SVG.
VECTOR = {
    "check_icon.svg": check_icon(),
    "arrow_right_select.svg": arrow_right_select(),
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
