#!/usr/bin/env python3
"""Draws bitmap 136, the 8 x 8 pattern of the temperature profile's sixth
layer brush (black grains on white), as a 24-bit BMP beside this script."""
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from image_files import write_bmp  # noqa: E402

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
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "profile-pattern.bmp"), 8, 8,
              lambda x, y: (0, 0, 0) if PATTERN[y][x] == "#" else (255, 255, 255))


if __name__ == "__main__":
    main()
