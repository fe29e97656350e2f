#!/usr/bin/env python3
"""Draws the simple geometric icons of the editor as PNG files (standard library only)."""
import struct
import sys
import zlib
from pathlib import Path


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


ICONS = {
    "plus_icon.png": (24, plus(24, 4, (230, 230, 230))),
}


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name, (size, pixel) in ICONS.items():
        (out / name).write_bytes(png_bytes(size, size, pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "Source/Assets/Images")
