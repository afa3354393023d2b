#!/usr/bin/env python3
"""Draws bitmap 136, the 8 x 8 pattern of the temperature profile's sixth
layer brush (black grains on white), as a 24-bit BMP beside this script."""
import os
import struct

PATTERN = [
    "#.......",
    "....#...",
    "..#.....",
    "......#.",
    ".#......",
    ".....##.",
    "...#....",
    "........",
]


def main():
    width, height = 8, 8
    rows = []
    for line in reversed(PATTERN):  # bottom-up
        rows.append(b"".join(b"\x00\x00\x00" if c == "#" else b"\xff\xff\xff" for c in line))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile-pattern.bmp"), "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
